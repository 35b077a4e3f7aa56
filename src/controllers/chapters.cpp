/*
 * Passes a stored chapter display setting to the titles of DVD roots, restores the details of
 * discs in drives, and tells whether a converting task's source lies on a disc. The first two walk
 * the task tree whatever is selected.
 */
#include "controllers/editcontroller.h"

#include "framework/oxdisc.h"
#include "framework/oxpref.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

void EditController::showChapters(bool show)
{
    OxPref::setValue(PrefKey::ChapterMode, show, false);
    const OxmTaskItem *root = m_model->rootItem();
    for (int row = 0; row < root->childCount(); ++row) {
        OxmTaskItem *disc = root->child(row);
        if (!disc->isDVDRootNode())
            continue;
        const QModelIndex discIndex = m_model->indexOf(disc);
        for (int titleRow = 0; titleRow < disc->childCount(); ++titleRow) {
            // Children of other types are passed over.
            if (OxmTaskItem *title = disc->child(titleRow); title->itemType() == ItemDefines::Title)
                title->showChapters(show, discIndex, false);
        }
    }
}

int EditController::restoreAllDVDInfo()
{
    // Only a disc in a drive was looked up in the disc database; folders and images keep what they show.
    QList<OxmTaskItem *> discs;
    forEachTask([&](OxmTaskItem *item) {
        if (item->itemType() == ItemDefines::DvdDisc)
            discs.append(item);
        return true;
    });
    // Discs are restored only after the walk has ended, so restoreDVDInfo never runs inside
    // forEachTask.
    for (OxmTaskItem *disc : std::as_const(discs))
        disc->restoreDVDInfo(true);
    emit updateDvdInfoWindow();
    // Counts selected rows, not restored discs.
    return int(selectedRows().size());
}

bool EditController::itemInDiscWillPlay(const OxmTaskItem *item) const
{
    // Membership is tested before the pointer is followed, so a task already gone from the model
    // yields false.
    if (!item || !m_model->contains(item)) {
        OXM_LOG_POINT();
        return false;
    }
    QString discRoot;
    // The root found is dropped; only the yes or no is used.
    return item->isConverting(true) && isInDiscSafe(OxmConvertTaskUtils::decodeUrl(item->url()), discRoot);
}

bool isInDiscSafe(const QString &path, QString &out)
{
    return Ox::isInDisc(path, out);
}
