// Keeping the tasks' profiles in step with the profile library: a replaced profile and a change of the graphics
// card's encoding move the tasks to the new url; the panel's settings are saved as custom profiles.

#include "controllers/editcontroller.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "profiles/oxprofilemanager.h"
#include "view/oxmtaskitemview.h"

#include <QItemSelectionModel>

namespace {

OxProfileManager *profiles()
{
    return OxProfileManager::instance(nullptr, false);
}

// Tasks whose run is queued, paused or on its way to a device keep the profile their run was set up with.
bool keepsProfileOnSwitch(const OxmTaskItem *item)
{
    const int status = item->status(Oxm::StatusStatusRole).toInt();
    return status == Oxm::Waiting || status == Oxm::Paused || status == Oxm::Transferring;
}

} // namespace

// The task takes the preset values of its new profile; what it had set belonged to the old one.
void EditController::slotProfileReplaced(const QString &srcUrl, const QString &repUrl, const QString &repGroup)
{
    forEachTask([&](OxmTaskItem *item) {
        OxmProfileData &profile = item->itemData()->profile();
        if (profile.url() == srcUrl) {
            profile.setUrl(repUrl);
            profile.setGroup(repGroup);
            profile.m_params.clear();
            m_model->fillProfileData(item, false, OxmTaskItemModel::AskTheTask);
        }
        return true;
    });
}

void EditController::slotGPUAccelerationStateChanged()
{
    OxProfileManager *manager = profiles();
    forEachTask([&](OxmTaskItem *item) {
        OxmProfileData &profile = item->itemData()->profile();
        const QString replacement = manager->replaceProfileUrl(profile.url());
        if (replacement != profile.url() && !keepsProfileOnSwitch(item)) {
            profile.setUrl(replacement);
            profile.m_params.clear();
            m_model->fillProfileData(item, false, OxmTaskItemModel::AskTheTask);
        }
        return true;
    });
}

void EditController::getProfileData(OxmTaskItem *item)
{
    emit getProfileData(item->itemData()->profile(), false);
}

void EditController::saveItemProfile(const QString &url, const QString &group)
{
    if (const std::optional<OxmProfileData> profile = profileToSave(url, group))
        profiles()->saveCustomProfile(*profile);
}

QString EditController::saveAsItemProfile(const QString &name, const QString &url, const QString &group)
{
    if (const std::optional<OxmProfileData> profile = profileToSave(url, group))
        return profiles()->saveasCustomProfile(name, *profile);
    return {};
}

// Without a selection the panel's settings are saved under the given url and group; with one task selected they
// are its own profile, which keeps what the panel wrote. Cells of several rows, or of one row without its first
// column, save nothing.
std::optional<OxmProfileData> EditController::profileToSave(const QString &url, const QString &group)
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    const QModelIndexList cells = selection ? selection->selectedIndexes() : QModelIndexList();
    QSet<QModelIndex> rows;
    bool firstColumn = false;
    for (const QModelIndex &cell : cells) {
        rows.insert(cell.siblingAtColumn(0));
        firstColumn = firstColumn || cell.column() == 0;
    }

    if (rows.isEmpty()) {
        OxmProfileData fromPanel(url, group);
        emit getProfileData(fromPanel, false);
        return fromPanel;
    }
    if (rows.size() != 1)
        return std::nullopt;
    if (!firstColumn) {
        OXM_LOG_POINT();
        return std::nullopt;
    }
    OxmTaskItem *item = m_model->getItem(*rows.cbegin());
    getProfileData(item);
    return item->itemData()->profile();
}
