/*
 * Sizes and places a window on its first show and stores its geometry when it hides. An event
 * filter on the window drives this: the first Show event leads to restoreGeometry(), a Hide event
 * to saveGeometry(), and a change of the close button property to new window flags. The restore
 * flags therefore have to be set before the first show to have an effect on it.
 */
#include "framework/oxwidgethelper.h"

#include "framework/oxpref.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

constexpr QLatin1StringView GeometryGroup{"window_geometry/"};

QScreen *screenOf(const QWidget *window)
{
    QScreen *screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The rectangle moved, and shrunk where it must, so that it lies on one of the screens.
QRect keptOnScreen(QRect rect)
{
    const QScreen *screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return rect;
    const QRect available = screen->availableGeometry();
    // Shrinking comes first: std::clamp needs a lower bound that is not above the upper one, which
    // a rectangle wider than the screen would break. On a screen from 0 to 1919, a window 800 wide
    // may start at 1919 - 800 + 1 = 1120 at most, so a left edge of 1500 becomes 1120.
    rect.setSize(rect.size().boundedTo(available.size()));
    rect.moveLeft(std::clamp(rect.left(), available.left(), available.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), available.top(), available.bottom() - rect.height() + 1));
    return rect;
}

} // namespace

OxWidgetHelper::OxWidgetHelper(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

QWidget *OxWidgetHelper::window() const
{
    return m_window;
}

void OxWidgetHelper::setDefaultSize(const QSize &size)
{
    m_defaultSize = size;
    if (m_window && !m_shownOnce)
        m_window->resize(size);
}

void OxWidgetHelper::setSizingEnabled(bool enabled)
{
    if (!m_window)
        return;
    // SetFixedSize ties the window to its layout's size hint, so it still follows its contents;
    // without a layout the present size is pinned.
    if (QLayout *layout = m_window->layout())
        layout->setSizeConstraint(enabled ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
    else if (!enabled)
        m_window->setFixedSize(m_window->size());
}

void OxWidgetHelper::setAllWindowTitle(const QString &title)
{
    if (m_window)
        m_window->setWindowTitle(title);
}

void OxWidgetHelper::enableRestoreFrameGeometry(bool restorePosition, bool restoreSize, bool keepOnScreen)
{
    m_restore = true;
    m_restorePosition = restorePosition;
    m_restoreSize = restoreSize;
    m_keepOnScreen = keepOnScreen;
}

bool OxWidgetHelper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Later shows keep the geometry the window has by then.
        if (!m_shownOnce) {
            m_shownOnce = true;
            restoreGeometry();
        }
        break;
    case QEvent::Hide:
        saveGeometry();
        break;
    case QEvent::DynamicPropertyChange:
        if (static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == SingleCloseButtonProperty)
            applySingleCloseButton();
        break;
    default:
        break;
    }
    // False passes the event on, so the window still handles it.
    return false;
}

QString OxWidgetHelper::settingsKey() const
{
    // Callers test m_window first. Windows of one class without object names share one entry, such
    // as "window_geometry/OxWidget".
    QString name = m_window->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(m_window->metaObject()->className());
    return GeometryGroup + name;
}

void OxWidgetHelper::restoreGeometry()
{
    // The geometry of an embedded widget is relative to its parent and belongs to the parent's
    // layout.
    if (!m_window || !m_window->isWindow())
        return;
    const QRect stored = m_restore ? OxPref::value(settingsKey()).toRect() : QRect();
    QRect rect = m_window->geometry();
    // The limits may have changed since the size was stored, so it is fitted to the present
    // minimum and maximum.
    if (stored.isValid() && m_restoreSize)
        rect.setSize(stored.size().expandedTo(m_window->minimumSize()).boundedTo(m_window->maximumSize()));
    else if (m_defaultSize.isValid())
        rect.setSize(m_defaultSize);
    if (stored.isValid() && m_restorePosition)
        rect.moveTopLeft(stored.topLeft());
    if (m_restore && m_keepOnScreen)
        rect = keptOnScreen(rect);
    m_window->setGeometry(rect);
}

void OxWidgetHelper::saveGeometry() const
{
    if (m_restore && m_window && m_window->isWindow())
        OxPref::setValue(settingsKey(), m_window->geometry());
}

void OxWidgetHelper::applySingleCloseButton()
{
    if (!m_window || !m_window->property(SingleCloseButtonProperty).toBool())
        return;
    const bool visible = m_window->isVisible();
    m_window->setWindowFlags((m_window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
                             & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Changing the flags hides a window.
    if (visible)
        m_window->show();
}

namespace Ox {

void moveCenter(QWidget *window)
{
    if (!window)
        return;
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QRect area;
    if (parent && parent != window)
        area = parent->frameGeometry();
    else if (const QScreen *screen = screenOf(window))
        area = screen->availableGeometry();
    // The window's own centre is taken off the area's centre: for 800 x 600 on a 1920 x 1080 area
    // at 0,0 that is (959, 539) - (399, 299) = (560, 240).
    if (area.isValid())
        window->move(area.center() - window->rect().center());
}

} // namespace Ox
