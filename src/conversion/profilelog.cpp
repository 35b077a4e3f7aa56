// The engine profile log: one marker naming the profile template of every engine run, while the host wants it.

#include "conversion/convertcontroller.h"

#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilemanager.h"

#include <QAbstractItemView>
#include <QFile>
#include <QItemSelectionModel>
#include <QTextStream>

namespace {

QString profileLogPath()
{
    return Ox::tempPath() + QStringLiteral("/enc.exe.txt");
}

} // namespace

void ConvertController::beforeTpStart(OxmTaskItem *item)
{
    if (!m_logFileEnabled || !item || !item->itemData())
        return;
    // A log that cannot be written costs the run nothing.
    QFile file(profileLogPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString name = OxProfileManager::instance(nullptr, false)->templateName(item->itemData()->profile().url());
    {
        QTextStream stream(&file);
        stream.setEncoding(QStringConverter::System);
        // Entries follow each other without a separator: readers split at the markers.
        stream << "<<" << name << ">>";
    }
    file.flush();
    file.close();
}

void ConvertController::on_beforeTpStart(OxmTaskItem *ti)
{
    beforeTpStart(ti);
}

void ConvertController::slotBeforeTpStart(OxmTaskItem *ti)
{
    if (!ti || !m_model || !m_view || !m_view->selectionModel() || !ti->itemData())
        return;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows(0);
    for (const QModelIndex &row : rows) {
        if (m_model->getItem(row) == ti)
            emit getProfileData(ti->itemData()->profile(), false);
    }
}
