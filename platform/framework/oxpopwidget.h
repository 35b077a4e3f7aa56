#pragma once

#include <QFrame>

class QLabel;

// A small notice at the corner of the screen that closes by itself. It shows plain text.
class OxPopWidget : public QFrame
{
    Q_OBJECT

public:
    // How long a notice stays, in milliseconds.
    static int s_delayCloseMs;

    // Shows a notice with a title and a text; with autoClose it closes after s_delayCloseMs. Returns the notice,
    // which deletes itself when it closes.
    static OxPopWidget *showText(const QString &title, const QString &text, bool autoClose = true,
                                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    QString title() const;
    QString text() const;

protected:
    // A click dismisses the notice at once.
    void mousePressEvent(QMouseEvent *event) override;

private:
    OxPopWidget(const QString &title, const QString &text, Qt::Alignment alignment);

    QLabel *m_title;
    QLabel *m_text;
};
