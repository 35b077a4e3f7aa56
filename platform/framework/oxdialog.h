#pragma once

#include <QDialog>

class OxWidgetHelper;

// The base of the program's dialogs: the desktop's own frame, a window helper, and retranslate() on every change
// of the interface language (never from this constructor: a derived class calls it once it has built its form).
class OxDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OxDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    OxWidgetHelper *helper() const { return m_helper; }
    // Whether the user may resize the dialog.
    void setSizingEnabled(bool enabled);

public slots:
    virtual void updateUiState() {}
    virtual void retranslate() {}

protected:
    void changeEvent(QEvent *event) override;

private:
    OxWidgetHelper *m_helper;
};
