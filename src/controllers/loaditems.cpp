/*
 * Turns what a media loader finds into rows of the task list: media files and Blu-ray titles
 * become top-level tasks, while DVD titles and pictures go below a root made for them first. A
 * root slot writes a number back through its pointer, and later records bring that number to
 * runRoot to find their parent again. A media or title slot fills the profile and the media
 * information, then applies the queue state decided for the import, and ends with ipFinished.
 * Picture groups differ: when they are to join a running queue they stay idle until
 * joinWaitingGroups releases them at the run's end.
 */
#include "controllers/loadcontroller.h"

#include "conversion/convertcontroller.h"
#include "itemdata/itemcdroot.h"
#include "itemdata/itemdvdroot.h"
#include "itemdata/itemimage.h"
#include "itemdata/itemjointimages.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

#include "framework/oxdisc.h"
#include "loader/medialoader.h"
#include "media/recordkeys.h"
#include "profiles/profilekeys.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// A Blu-ray title shorter than this is a menu or a trailer to a disc ripper.
constexpr qint64 ShortestRippedTitleMs = 30'000;

bool hasAudioStream(const QVector<QVariantMap> &streams, QLatin1StringView type)
{
    return std::any_of(streams.cbegin(), streams.cend(),
                       [type](const QVariantMap &stream) { return stream.value(Key::Type).toString() == type; });
}

// Whether a Blu-ray title becomes a task: in the ripper's mode only a title with streams and of at least the
// minimum length.
bool willAdd(const QVariantMap &props, const QVector<QVariantMap> &streams, qint64 minimumMs)
{
    if (!ConvertTaskProductInfo::instance()->isBDRipper())
        return true;
    if (streams.isEmpty())
        return false;
    // The limit itself passes: with 30000, a title of 30000 is taken and one of 29999 is left out.
    return OxmConvertTaskUtils::timeValue(props.value(Key::Duration).toString()) >= minimumMs;
}

// The kind of DVD root a path makes.
ItemDefines::ITEM_TYPE dvdRootKind(const QString &url)
{
    // The suffixes are tested before the disc, so an .IFO file that lies on a disc counts as
    // DvdIfoFile and not as DvdDisc.
    if (url.endsWith(QLatin1StringView(".ifo"), Qt::CaseInsensitive))
        return ItemDefines::DvdIfoFile;
    if (url.endsWith(QLatin1StringView(".iso"), Qt::CaseInsensitive))
        return ItemDefines::DvdImage;
    QString discRoot;
    return Ox::isInDisc(url + u'/', discRoot) ? ItemDefines::DvdDisc : ItemDefines::DvdFolder;
}

} // namespace

// --- Join-queue state of a new task ---

void LoadController::applyJoinQueueState(OxmTaskItem *item)
{
    // Keeping out only unchecks the task and leaves its status alone; the other two decisions set
    // the status and leave the check mark alone.
    switch (ConvertController::instance()->needAddConverttingQueue()) {
    case ConvertController::KeepOutOfQueue:
        item->setCheckState(Qt::Unchecked);
        break;
    case ConvertController::JoinRunningQueue:
        item->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        break;
    case ConvertController::NoDecision:
        item->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        break;
    }
}

// A picture group waits only once all of its pictures are in, or a free slot would convert part of it; one that
// the person unchecked meanwhile stays out, as a waiting task does when it is unchecked.
void LoadController::joinWaitingGroups(Run &run)
{
    if (ConvertController::instance()->needAddConverttingQueue() != ConvertController::JoinRunningQueue)
        return;
    // The guarded pointer is null once a group is deleted; contains also rules out one that still
    // exists but is no longer in the tree.
    for (const QPointer<OxmTaskItem> &group : std::as_const(run.waitingGroups)) {
        if (group && m_model->contains(group) && group->checkState() != Qt::Unchecked)
            group->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
    }
    run.waitingGroups.clear();
}

// --- Media files and unreadable paths ---

void LoadController::slotAddAVFile(const QString &url, IMediaInfoWithChapters *info)
{
    // These copies share their data with the record until one side changes, so they cost little
    // and the loader's record stays as it was.
    QVariantMap props = info->props;
    QVector<QVariantMap> streams = info->streams;
    QVector<QVariantMap> chapters = info->chapters;
    const bool audio = hasAudioStream(streams, StreamType::Audio);

    OxmTaskItem *item = m_model->appendItem(OxmTaskItemAssist::guessType(url, streams, chapters), QModelIndex());
    if (!item) {
        OXM_LOG_POINT();
        return;
    }
    // The fill must be closed by endRowFill, so the one early return stands before it and
    // ipFinished comes after it.
    m_model->beginRowFill(item);
    item->setUrl(url);
    // The streams reach the item only with setAVInfo below, so whether there is audio is worked
    // out from the record and passed in.
    m_model->fillProfileData(item, true, audio ? OxmTaskItemModel::AudioKnown : OxmTaskItemModel::NoAudioKnown);
    item->setAVInfo(url, props, streams, chapters);
    applyJoinQueueState(item);
    item->setEffectSupportMultiAudio();
    m_model->endRowFill();
    emit ipFinished(item);
}

// An unreadable path still gets a row, marked as failed, but no profile, no queue state and no
// ipFinished.
void LoadController::slotAddInvalidItem(const QString &url)
{
    OxmTaskItem *item = m_model->appendItem(ItemDefines::UnknownFile, QModelIndex());
    if (!item) {
        OXM_LOG_POINT();
        return;
    }
    item->setUrl(url);
    item->setStatus(int(Oxm::InfoFailed), Oxm::StatusResultRole);
}

// --- DVDs ---

void LoadController::slotAddDVDRoot(const QString &url, int *rootIndex)
{
    int row = -1;
    OxmTaskItem *root = m_model->appendItem(dvdRootKind(url), row);
    if (!root) {
        OXM_LOG_POINT();
        return;
    }
    *rootIndex = noteRunRoot(row, root);
    root->setUrl(url);
    // Expanded while still empty, so that its titles show as they come in.
    m_model->setExpanded(m_model->index(row, 0));
    emit DVDRootAdded();
}

void LoadController::slotAddDVDTitle(TitleInfo *titleProps, int rootIndex)
{
    // The result is null when the root has left the tree, and also when the number belongs to a
    // root of another kind, such as a picture group; the title is then dropped.
    auto *root = qobject_cast<ItemDVDRoot *>(runRoot(rootIndex));
    if (!root)
        return;
    const QModelIndex rootModelIndex = m_model->indexOf(root);
    OxmTaskItem *title = m_model->appendItem(ItemDefines::Title, rootModelIndex);
    if (!title) {
        OXM_LOG_POINT();
        return;
    }
    m_model->fillProfileData(title, true, OxmTaskItemModel::AskTheTask);
    title->setDVDTitleInfo(*titleProps, rootModelIndex);
    // The title is already appended and filled here, so a count of 1 means it is the root's only
    // one, and the disc information is set up with a title in place. Titles that follow while
    // others remain skip this.
    if (root->childCount() == 1)
        root->initDiscInfo();
    applyJoinQueueState(title);
    title->setEffectSupportMultiAudio();
    emit ipFinished(title);
}

// --- Audio CDs ---

void LoadController::slotAddCD(const QString &url, IMediaInfoWithChapters *info, int *row)
{
    QVariantMap props = info->props;
    QVector<QVariantMap> streams = info->streams;
    QVector<QVariantMap> chapters = info->chapters;
    int newRow = -1;
    auto *root = qobject_cast<ItemCDRoot *>(m_model->appendItem(ItemDefines::AudioCdRoot, newRow));
    if (!root) {
        OXM_LOG_POINT();
        return;
    }
    *row = noteRunRoot(newRow, root);
    root->setUrl(url);
    root->setCDInfo(url, props, streams, chapters);
    emit ipFinished(root);
    // expandRow passes over a row without children, so it has to follow setCDInfo.
    expandRow(m_model->indexOf(root));
}

// --- Pictures ---

void LoadController::slotAddPicturesRoot(int *rootId)
{
    // The counter moves on before the row exists, so a failed append uses up its number: with the
    // counter at 3, this group is named from 3 and the next from 4 either way.
    const int number = m_model->pictureJointItemsIndex();
    m_model->setpictureJointItemsIndex(number + 1);
    const QString name = ItemJointImages::defaultName(number);

    int row = -1;
    OxmTaskItem *root = m_model->appendItem(ItemDefines::JointPictures, row);
    if (!root) {
        OXM_LOG_POINT();
        return;
    }
    *rootId = noteRunRoot(row, root);
    root->setUrl(name);
    root->itemData()->setName(name);
    root->setItemType(ItemDefines::JointPictures);
    m_model->fillProfileData(root, true, OxmTaskItemModel::AskTheTask);
    if (ConvertController::instance()->needAddConverttingQueue() == ConvertController::JoinRunningQueue) {
        root->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
        // currentRun goes by the signal's sender, so the group is noted with the run that made it
        // and is released when that same run ends.
        if (Run *run = currentRun())
            run->waitingGroups.append(root);
    } else {
        applyJoinQueueState(root);
    }
    root->itemData()->profile().setMediaType(MediaKind::Pictures);
    root->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    emit ipFinished(root);
}

// The root and its index are looked up afresh for each picture, because rows may have moved or
// gone since the last one. Expanding follows the insertion, as an empty group would be passed
// over; a group folded during the import opens again with its next picture.
void LoadController::slotAddPicture(IPictureInfo *info, int rootId)
{
    OxmTaskItem *root = runRoot(rootId);
    if (!root)
        return;
    const QModelIndex rootIndex = m_model->indexOf(root);
    addPicture(rootIndex, info->path, info->format, info->fileSize, info->size, info->orientation);
    expandRow(rootIndex);
}

void LoadController::addPicture(const QModelIndex &parent, const QString &path, const QString &format, qint64 fileSize,
                                QSize size, int orientation)
{
    auto *picture = qobject_cast<ItemImage *>(m_model->insertItem(ItemDefines::Picture, -1, parent));
    if (!picture) {
        OXM_LOG_POINT();
        return;
    }
    // A QObject handles its events in the thread it belongs to, so an item that lives elsewhere is
    // handed to the application's thread.
    if (QThread *main = QCoreApplication::instance()->thread(); picture->thread() != main)
        picture->moveToThread(main);
    picture->setUrl(QDir::fromNativeSeparators(path));
    // Each picture of a group but the last carries a transition to the next.
    const OxmTaskItem *group = m_model->getItem(parent);
    // The new picture is already counted and must be the last child for this to hit the one before
    // it: the third picture makes the count 3 and gives child 1 its transition, while the first
    // finds a count of 1 and adds none.
    if (group->isJointRootNode() && group->itemType() == ItemDefines::JointPictures && group->childCount() >= 2)
        group->child(group->childCount() - 2)->addRandomTransition();
    picture->setPicture(format, fileSize, size, orientation);
}

// --- Blu-ray discs ---

void LoadController::slotAddBDRoot(const QString &, int *)
{
    // No root row is made and no number is handed back; the disc's titles become top-level tasks,
    // which is why slotAddBDTitle ignores its root number.
    emit DVDRootAdded();
}

void LoadController::slotAddBDTitle(const QString &url, IMediaInfo *info, int)
{
    QVariantMap props = info->props;
    QVector<QVariantMap> streams = info->streams;
    // Tested before anything is appended, so a title that is passed over leaves no row behind.
    if (!willAdd(props, streams, ShortestRippedTitleMs))
        return;
    OxmTaskItem *item = m_model->appendItem(OxmTaskItemAssist::guessType(streams), QModelIndex());
    if (!item) {
        OXM_LOG_POINT();
        return;
    }
    item->setUrl(url);
    m_model->fillProfileData(item, true, OxmTaskItemModel::AskTheTask);
    item->setBDFileInfo(url, props, streams);
    // Kept out of the queue, a title that makes no output of its own is only made idle.
    if (ConvertController::instance()->needAddConverttingQueue() == ConvertController::KeepOutOfQueue
        && !item->isConvertable())
        item->setStatus(int(Oxm::Idle), Oxm::StatusStatusRole);
    else
        applyJoinQueueState(item);
    emit ipFinished(item);
}
