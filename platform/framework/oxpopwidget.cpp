/*
 * Shows a notice as a frameless window without a parent, at the bottom right of the primary
 * screen. showText() builds, sizes, places and shows it; the timer or a click closes it, and
 * closing deletes it, so a returned pointer may not outlive that moment.
 */
#include "framework/oxpopwidget.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

int OxPopWidget::s_delayCloseMs = 5000;

namespace {

// Room between the notice and the corner of the screen.
constexpr int ScreenMargin = 16;
constexpr int NoticeWidth = 320;

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

} // namespace

OxPopWidget::OxPopWidget(const QString &title, const QString &text, Qt::Alignment alignment)
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_title(plainLabel(title, this)), m_text(plainLabel(text, this))
{
    setObjectName(QStringLiteral("popWidget"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Leaves the keyboard focus in the window where the person is working.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFixedWidth(NoticeWidth);

    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text->setAlignment(alignment);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
}

OxPopWidget *OxPopWidget::showText(const QString &title, const QString &text, bool autoClose, Qt::Alignment alignment)
{
    auto *notice = new OxPopWidget(title, text, alignment);
    // The size must be settled before the move, which counts back from the far corner.
    notice->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a free area 1920 wide from 0, right() is 1919, so the left edge lands at 1919 - 320 -
        // 16 = 1583.
        notice->move(area.right() - notice->width() - ScreenMargin, area.bottom() - notice->height() - ScreenMargin);
    }
    notice->show();
    // With the notice as its context, the timer does nothing once a click has deleted the notice.
    if (autoClose)
        QTimer::singleShot(s_delayCloseMs, notice, &QWidget::close);
    return notice;
}

QString OxPopWidget::title() const
{
    return m_title->text();
}

QString OxPopWidget::text() const
{
    return m_text->text();
}

void OxPopWidget::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    // The deletion waits for the event loop, so the object is still valid while this handler
    // returns.
    close();
}
