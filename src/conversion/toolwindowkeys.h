#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QString>

namespace Oxm {

// The object name of the log and information windows' button box, by which style sheets and tests find it.
inline constexpr QLatin1StringView ToolWindowButtonsName{"closebutton"};

// Escape and the keypad's Enter close the log and information windows; Return does not.
inline bool isToolWindowCloseKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Escape || key == Qt::Key_Enter;
}

} // namespace Oxm
