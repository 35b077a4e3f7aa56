/*
 * Passes a change of language on to the virtual retranslate() before QDialog handles it, and
 * switches size grip and window helper together.
 */
#include "framework/oxdialog.h"

#include "framework/oxwidgethelper.h"

#include <QEvent>

OxDialog::OxDialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_helper(new OxWidgetHelper(this))
{}

void OxDialog::setSizingEnabled(bool enabled)
{
    setSizeGripEnabled(enabled);
    m_helper->setSizingEnabled(enabled);
}

void OxDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
