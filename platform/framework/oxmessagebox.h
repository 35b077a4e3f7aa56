#pragma once

#include "framework/oxdialog.h"

#include <QDialogButtonBox>

#include <functional>

class QLabel;
class QVBoxLayout;

// A message with standard buttons. Its layout "verticalLayout" holds the text at position 0 and the buttons last,
// so that a caller can insert a widget of its own at position 1. Escape answers Cancel, No or the default button,
// never Yes.
class OxMessageBox : public OxDialog
{
    Q_OBJECT

public:
    enum MsgType { Warning = 0, Information = 1, Question = 2, Critical = 3 };
    Q_ENUM(MsgType)

    using StandardButton = QDialogButtonBox::StandardButton;
    using StandardButtons = QDialogButtonBox::StandardButtons;

    // The texts are shown as they stand, line feeds included: they often carry file names. selectableText lets the
    // person select and copy them.
    OxMessageBox(MsgType type, const QString &text, const QString &title, StandardButtons buttons,
                 QWidget *parent = nullptr, StandardButton defaultButton = QDialogButtonBox::NoButton,
                 bool selectableText = false);
    ~OxMessageBox() override;

    MsgType type() const { return m_type; }
    QString text() const;
    // A second text below the first; hidden while empty.
    void setInformativeText(const QString &text);
    // The button that closed the box; NoButton while it is open, or when it was closed otherwise.
    StandardButton clickedButton() const { return m_clicked; }

    // Runs the box modally and returns the button that closed it. Under a test's answer hook the box is not shown.
    int exec() override;

    // A modal question; returns the pressed button.
    static StandardButton question(const QString &text, const QString &informativeText, StandardButtons buttons,
                                   QWidget *parent = nullptr, StandardButton defaultButton = QDialogButtonBox::NoButton,
                                   bool selectableText = false);
    // A modal notice with an OK button.
    static void info(const QString &text, const QString &title, QWidget *parent = nullptr, bool selectableText = false);

    // While set, every box that is run is answered by the hook instead of the user: for tests.
    using AnswerHook = std::function<StandardButton(const OxMessageBox &box)>;
    static void setAnswerHook(AnswerHook hook);

public slots:
    void retranslate() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    StandardButton escapeButton() const;
    void fitToTexts();

    MsgType m_type;
    StandardButton m_clicked = QDialogButtonBox::NoButton;
    StandardButton m_default;
    QVBoxLayout *m_layout;
    QLabel *m_icon;
    QLabel *m_text;
    QLabel *m_informative;
    QDialogButtonBox *m_buttons;
};
