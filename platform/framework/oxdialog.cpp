#include "framework/oxdialog.h"

#include "framework/oxwidgethelper.h"

#include <QEvent>
#include <QLayout>

OxDialog::OxDialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_helper(new OxWidgetHelper(this))
{}

void OxDialog::setSizingEnabled(bool enabled)
{
    setSizeGripEnabled(enabled);
    if (layout())
        layout()->setSizeConstraint(enabled ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
}

void OxDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
