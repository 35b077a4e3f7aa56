/*
 * Looks up disc information for the DVDs and audio CDs among the top-level rows and writes the
 * answers into their root items. getDVDInfo() and getCDInfo() check that a fitting disc is listed
 * and ask before overwriting, then retrieveDB() hands the discs to a new loader run. The answers
 * come back through slotDVDDBLoaded() and slotCDDBLoaded(), which find the root again by the row
 * number it had when the run began. The last function is separate from the lookup and sets the
 * check marks of a DVD's titles.
 */
#include "controllers/loadcontroller.h"

#include "itemdata/itemcdroot.h"
#include "itemdata/itemdvdroot.h"
#include "items/columnmanager.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxtaskcolumn.h"
#include "items/writelog.h"

#include "framework/oxmessagebox.h"
#include "loader/medialoader.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace {

// The DVD roots whose disc information can be looked up: a disc in a drive and a DVD folder.
bool isDvdWithDiscInfo(const OxmTaskItem *item)
{
    const int kind = item->itemType();
    return kind == ItemDefines::DvdDisc || kind == ItemDefines::DvdFolder;
}

bool anyTopLevel(const OxmTaskItemModel *model, bool (*match)(const OxmTaskItem *))
{
    const OxmTaskItem *root = model->rootItem();
    for (int row = 0; row < root->childCount(); ++row) {
        if (match(root->child(row)))
            return true;
    }
    return false;
}

// Wraps the member function, because anyTopLevel() takes a plain function pointer.
bool isAudioCd(const OxmTaskItem *item)
{
    return item->isAudioCD();
}

// Asks before the disc information shown is overwritten.
bool confirmOverwrite(const QString &text, QWidget *view)
{
    // Only Yes lets the lookup go on; any other result counts as a refusal.
    return OxMessageBox::question(text, QString(), QDialogButtonBox::Yes | QDialogButtonBox::No,
                                  OxmConvertTaskUtils::msgBoxParent(view), QDialogButtonBox::No, true)
           == QDialogButtonBox::Yes;
}

} // namespace

// A lookup adds no rows, but it ends like an import: the selection is cleared and loadingFinished() follows.
void LoadController::retrieveDB()
{
    // discs and rows grow together, so equal positions describe the same disc. With a DVD in row
    // 0, a file in row 1 and an audio CD in row 2, rows is {0, 2}. The QPointer in roots becomes
    // null if its item is destroyed while the lookup is under way.
    QList<MediaLoader::Disc> discs;
    QList<int> rows;
    QHash<int, QPointer<OxmTaskItem>> roots;
    const OxmTaskItem *top = m_model->rootItem();
    for (int row = 0; row < top->childCount(); ++row) {
        OxmTaskItem *item = top->child(row);
        const bool dvd = isDvdWithDiscInfo(item);
        if (!dvd && !item->isAudioCD())
            continue;
        discs.append({item->url(), item->discName(), dvd ? MediaLoader::Disc::Dvd : MediaLoader::Disc::AudioCd});
        rows.append(row);
        roots.insert(row, item);
    }
    MediaLoader *loader = newRun(CdDbRecords | DvdDbRecords);
    // The roots are stored before the loader starts, so that they are in place for its first
    // answer.
    m_runs[loader].roots = roots;
    loader->startRetrieveDB(discs, rows);
}

void LoadController::slotDVDDBLoaded(IDVDDBInfo *info, int rootIndex)
{
    // The cast gives null for a missing root as well as for one of another kind, and the answer is
    // then dropped.
    if (auto *root = qobject_cast<ItemDVDRoot *>(runRoot(rootIndex))) {
        QVariantMap disc = info->props;
        root->setDVDDB(disc, info->titles);
    }
}

void LoadController::slotCDDBLoaded(int theIndex, IMediaInfo *theMediaInfo)
{
    if (auto *root = qobject_cast<ItemCDRoot *>(runRoot(theIndex))) {
        // Both values are copied, so setCDDB() works on the locals and leaves the loader's record
        // as it was.
        QVariantMap disc = theMediaInfo->props;
        QVector<QVariantMap> tracks = theMediaInfo->streams;
        root->setCDDB(disc, tracks);
    }
}

bool LoadController::hasDVD() const
{
    return anyTopLevel(m_model, isDvdWithDiscInfo);
}

bool LoadController::hasCD() const
{
    return anyTopLevel(m_model, isAudioCd);
}

bool LoadController::getDVDInfo()
{
    if (!hasDVD()) {
        OXM_LOG_POINT();
        return false;
    }
    if (!confirmOverwrite(tr("The operation will overwrite the original DVD disc info. Do you want to continue?"),
                          m_view))
        return false;
    retrieveDB();
    // The answer tells of the information before this lookup, which answers later.
    bool retrieved = false;
    // Only a single selected row that is itself a DVD root can make the answer true; a selected
    // title or several rows leave it false.
    if (const QItemSelectionModel *selection = m_view->selectionModel()) {
        const QModelIndexList rows = selection->selectedRows();
        if (rows.size() == 1) {
            auto *root = qobject_cast<ItemDVDRoot *>(m_model->getItem(rows.first()));
            retrieved = root && root->dbInfoRetrieved();
        }
    }
    // Emitted whenever a lookup was started, also when the answer is false.
    emit updateDvdInfoWindow();
    return retrieved;
}

void LoadController::getCDInfo()
{
    if (!hasCD()) {
        OXM_LOG_POINT();
        return;
    }
    if (confirmOverwrite(tr("The operation will overwrite the original CD disc info. Do you want to continue?"),
                         m_view))
        retrieveDB();
}

// Leaves only the first title checked in the DVD at the top of the list, and does nothing when the
// first row is not a DVD root.
void LoadController::changeDVDTitleCheckStatusForAutoLoading()
{
    auto *root = qobject_cast<ItemDVDRoot *>(m_model->getItem(m_model->index(0, 0)));
    if (!root)
        return;
    const QList<OxmTaskItem *> below = root->getAllChildren();
    // A disc without titles has none to keep.
    if (below.isEmpty())
        return;
    const int checkColumn = ColumnManager::instance(m_model)->keyColumn(ColumnKey::Checkbox);
    auto setCheck = [&](OxmTaskItem *item, Qt::CheckState state) {
        item->setCheckState(state);
        // Without a checkbox column the state is still set; only the report to the views is
        // skipped.
        if (checkColumn >= 0)
            m_model->emitDataChanged(item->modelIndex(checkColumn));
    };
    // The first title is among those unchecked here, so it has to be checked afterwards; the other
    // order would leave none checked.
    for (OxmTaskItem *item : below)
        setCheck(item, Qt::Unchecked);
    setCheck(below.first(), Qt::Checked);
}
