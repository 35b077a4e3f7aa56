#pragma once

#include "framework/oxdialog.h"

#include <QPointer>

class OxmTaskItem;
class OxmTaskItemModel;

Q_MOC_INCLUDE("items/oxmtaskitem.h")

// The list of tasks that could not start and why; rows whose task went away or can start now leave it on the
// minute's re-check.
class OxmDestErrorDialog : public OxDialog
{
    Q_OBJECT

public:
    OxmDestErrorDialog(OxmTaskItemModel *model, QWidget *parent);
    ~OxmDestErrorDialog() override;

    void clearItems();

public slots:
    void addItem(OxmTaskItem *mi, int reason, QString tip);
    // The task is going away: its row goes with it.
    void removeItem(OxmTaskItem *mi);
};
