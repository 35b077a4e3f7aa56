#pragma once

#include "framework/oxdialog.h"
#include "handler/dvdsettingform.h"

#include <QPointer>

class OxmDVDSetting;
class OxmTaskItem;

// The DVD reader options of one task: seven of them in widgets named by their keys, loaded from the task's
// properties over the defaults, written back whole on OK. "Normalize..." scans the volume into the volume box;
// Cancel and closing write nothing.
//
// The task is guarded: should it be removed while the dialog is open, OK writes nothing.
//
// Defined in handler/oxmdvdsettingdialog.cpp, with its form.
class OxmDVDSettingDialog : public OxDialog
{
    Q_OBJECT

public:
    // The title is "DVD Settings-" and the task's shown name.
    OxmDVDSettingDialog(OxmTaskItem *item, QWidget *parent = nullptr);
    ~OxmDVDSettingDialog() override;

protected slots:
    // Runs the scan with this dialog's parent as the scan's parent; a saved measurement fills the volume box.
    void slotNomalize();

public slots:
    // Every option of the set into the task's properties (check boxes as the ints 1 and 0), then closes with 1.
    void accept() override;

private:
    // Option widgets by key: check box, combo box, line edit, double spin box, the first kind that matches.
    void loadOptions(const OxmDVDSetting &setting);
    void storeOptions(OxmDVDSetting &setting) const;

    QPointer<OxmTaskItem> m_item;
    Ui_oxmdvdsettingdialog ui;
};
