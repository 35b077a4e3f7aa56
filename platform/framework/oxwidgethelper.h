#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QWidget;

// The window helper that every framework dialog and tool window holds: its title, its first size and whether it
// comes back where the user left it.
class OxWidgetHelper : public QObject
{
    Q_OBJECT

public:
    explicit OxWidgetHelper(QWidget *window);

    // The window's dynamic property that, set to true, leaves the frame with a close button alone.
    static constexpr char SingleCloseButtonProperty[] = "single_system_close_btn";

    // The window that the helper serves.
    QWidget *window() const;

    // The size the window takes when it is first shown and nothing was stored.
    void setDefaultSize(const QSize &size);
    // Whether the user may resize the window; without, it keeps the size its layout asks for (or has now).
    void setSizingEnabled(bool enabled);
    // Sets the title of the window and of everything that shows it.
    void setAllWindowTitle(const QString &title);
    // Stores the window's geometry under its object name when it hides and restores it when it shows. The flags
    // choose what is restored: the position, the size, and whether a stored geometry is kept on the screen.
    void enableRestoreFrameGeometry(bool restorePosition, bool restoreSize, bool keepOnScreen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString settingsKey() const;
    void restoreGeometry();
    void saveGeometry() const;
    void applySingleCloseButton();

    QPointer<QWidget> m_window;
    QSize m_defaultSize;
    bool m_restore = false;
    bool m_restorePosition = false;
    bool m_restoreSize = false;
    bool m_keepOnScreen = false;
    bool m_shownOnce = false;
};

namespace Ox {

// Centres a window on the screen it is on, or on its parent's window when it has one.
void moveCenter(QWidget *window);

} // namespace Ox
