/*
 * Keeps the profile panel in step with the rows selected in the view. A selection change hands the
 * panel the selected tasks' profiles, or the current preset when there are none to show, and then
 * says whether the settings are locked. That state is cached in m_panelReadOnly, so that a later
 * refresh signals only a change. Adding an output goes through the model first, then looks up the
 * new row in the view and makes it current.
 */
#include "controllers/editcontroller.h"
#include "controllers/profilecontroller.h"
#include "controllers/profilerules.h"
#include "controllers/viewrows.h"

#include "framework/oxescape.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilemanager.h"
#include "view/oxmtaskitemview.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>

QString ProfileRules::panelFileName(const QString &name)
{
    return Ox::escapeFileName(name);
}

void ProfileController::on_selectionNotified()
{
    // Pointers into the tasks' own data, not copies: what a receiver writes through them changes
    // the tasks. Rows with an empty profile url are left out.
    QList<OxmProfileData *> profiles;
    for (const QModelIndex &row : m_view->selectionModel()->selectedRows(0)) {
        OxmTaskItemData *data = m_model->getItem(row)->itemData();
        if (data && !data->profile().url().isEmpty())
            profiles.append(&data->profile());
    }
    // The panel edits the name as the file name that the output is written under.
    for (OxmProfileData *profile : std::as_const(profiles))
        profile->setParam(Param::FileName, ProfileRules::panelFileName(profile->paramText(Param::FileName)));

    if (!profiles.isEmpty()) {
        emit putProfileData(profiles);
    } else if (m_profileManager) {
        QString url;
        QString group;
        m_model->getCurrentProfile(url, group);
        if (url.isEmpty()) {
            OXM_LOG_POINT();
        } else {
            // What new tasks will get, for the panel to show until a task is selected.
            OxmProfileData current(url, group);
            m_profileManager->getPresetData(current, 0);
            // The pointer leads to a local object, so a receiver must finish with it during the
            // emit and not keep it.
            emit putProfileData({&current});
            announceCurrentProfile(url, group);
        }
    }

    // The panel was filled anew: it hears its state whether or not that changed.
    m_panelReadOnly = selectionSettingsInUse();
    emit panelReadOnlyChanged(m_panelReadOnly);

    // The flag is set only while the view's signal runs; the rollback then restores its earlier
    // value.
    const QScopedValueRollback ignore(m_ignoreProfileChange, true);
    m_view->emitSelectionChanged();
}

bool ProfileController::selectionSettingsInUse() const
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedRows(0) : QModelIndexList();
    return std::any_of(rows.cbegin(), rows.cend(), [this](const QModelIndex &row) {
        return EditController::settingsInUse(*m_model->getItem(row));
    });
}

void ProfileController::refreshPanelReadOnly()
{
    const bool readOnly = selectionSettingsInUse();
    if (readOnly == m_panelReadOnly)
        return;
    m_panelReadOnly = readOnly;
    emit panelReadOnlyChanged(readOnly);
}

// Both out parameters are written only on success; on false they stay as the caller passed them.
bool ProfileController::addProfile(OxmProfileData &data, QString &url)
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return false;
    // The task that owns the outputs: above an output and above its folder.
    OxmTaskItem *source = m_model->getItem(current);
    // An output in a folder climbs two levels, one directly under its task climbs one; any other
    // row is its own source.
    if (source->itemType() == ItemDefines::OutputProfile && source->parent()) {
        source = source->parent();
        if (source->itemType() == ItemDefines::ProfileFolder && source->parent())
            source = source->parent();
    }
    m_model->addProfile(m_model->indexOf(source, 1));
    if (source->childCount() == 0)
        return false;

    const OxmTaskItem *outputs = source->child(0)->itemType() == ItemDefines::ProfileFolder ? source->child(0) : source;
    const QModelIndex shownParent = ViewRows::toView(*m_view, m_model->indexOf(outputs));
    const QAbstractItemModel *shown = m_view->model();
    const int rows = shown->rowCount(shownParent);
    if (!shownParent.isValid() || rows == 0) {
        OXM_LOG_POINT();
        return false;
    }
    // The last shown row is taken as the new output: with three rows, row 2.
    const QModelIndex newest = shown->index(rows - 1, 0, shownParent);
    m_view->setCurrentIndex(newest);
    const OxmTaskItem *added = m_model->getItem(newest);
    if (!added->itemData())
        return false;
    data = added->itemData()->profile();
    url = added->url();
    return true;
}
