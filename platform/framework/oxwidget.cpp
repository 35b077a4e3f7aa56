/*
 * Builds a top-level frame with the buttons the caller chooses, gives it a window helper that Qt
 * deletes with it, and turns a language change into a call of retranslate().
 */
#include "framework/oxwidget.h"

#include "framework/oxwidgethelper.h"

#include <QEvent>

namespace {

Qt::WindowFlags frameFlags(Qt::WindowFlags flags, bool minimizable, bool maximizable)
{
    // Qt::CustomizeWindowHint switches off the default title bar hints, so the wanted ones are
    // named here.
    flags |= Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
             | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimizable);
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximizable);
    return flags;
}

} // namespace

OxWidget::OxWidget(QWidget *parent, Qt::WindowFlags flags, bool minimizable, bool maximizable)
    : QFrame(parent, frameFlags(flags, minimizable, maximizable)), m_helper(new OxWidgetHelper(this))
{}

void OxWidget::setSizingEnabled(bool enabled)
{
    m_helper->setSizingEnabled(enabled);
}

void OxWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
