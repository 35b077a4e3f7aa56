// The chapters of a DVD title as child tasks, and the values that chapters and the tracks of disc roots share with
// the title or disc they belong to.

#include "conversion/convertcontroller.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/columnmanager.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

namespace {

// Set on the model while the outputs of a title move into their new profile folder.
constexpr const char *SkipRefreshChildrenProperty = "skip_refreshChildren";

bool isChapter(const OxmTaskItem *item)
{
    return item->itemType() == ItemDefines::Chapter;
}

// Which chapter record a child stands for, counted from 1: a CD track by its "track" ("3" or "3/12"), any other
// child by its "index". 0 when the text is no number.
int chapterNumber(const OxmTaskItem *child, bool audioCd)
{
    const OxmTaskItemData *data = child->itemData();
    if (!audioCd)
        return data->propValue(Key::Index).toInt();
    const QString track = data->propValue(Key::Track).toString();
    const qsizetype slash = track.indexOf(u'/');
    return slash >= 1 ? track.left(slash).toInt() : data->propValue(Key::Track).toInt();
}

} // namespace

QVector<QMap<QString, QVariant>> &OxmTaskItem::chapters()
{
    return m_data->chapters();
}

void OxmTaskItem::showChapters(bool showFlag, const QModelIndex &titleParent, bool)
{
    const QModelIndex titleIndex = m_model ? m_model->findMediaItem(this, titleParent) : QModelIndex();
    if (!titleIndex.isValid()) {
        OXM_LOG_POINT();
        return;
    }

    if (!showFlag) {
        if (m_childItems.isEmpty()) {
            OXM_LOG_POINT();
            return;
        }
        // Only the chapters go: the outputs and their folder stay with the title. Runs of chapter rows go together,
        // from the bottom, so that the rows above keep their numbers.
        int row = childCount();
        while (row > 0) {
            if (!isChapter(m_childItems.at(--row)))
                continue;
            const int last = row;
            while (row > 0 && isChapter(m_childItems.at(row - 1)))
                --row;
            m_model->removeRows(row, last - row + 1, titleIndex);
        }
        return;
    }

    // Shown already: a second set would only double them.
    if (std::any_of(m_childItems.cbegin(), m_childItems.cend(), isChapter))
        return;

    if (!m_childItems.isEmpty()) {
        const int firstKind = m_childItems.first()->itemType();
        if (firstKind == ItemDefines::OutputProfile)
            gatherOutputsInFolder(titleIndex);
        else if (firstKind != ItemDefines::ProfileFolder)
            OXM_LOG_POINT();
    }

    const int firstChapterRow = childCount();
    for (int i = 0; i < m_data->chapterCount(); ++i) {
        OxmTaskItem *chapter = m_model->appendItem(ItemDefines::Chapter, titleIndex);
        if (!chapter) {
            OXM_LOG_POINT();
            break;
        }
        chapter->m_data->setProps(*m_data->chapter(i));
        chapter->m_data->profile() = m_data->profile();
        chapter->setUrl(m_url);
        chapter->m_data->setAngles(m_data->angles());
        chapter->initDvdParams(this);
        setChapterProperties(chapter, m_model->index(firstChapterRow + i, 0, titleIndex));
    }
    emit chapterShown(titleIndex);
}

// The title's outputs move, running or not, into a new profile folder in row 0, which stands for the title among
// its chapters.
void OxmTaskItem::gatherOutputsInFolder(const QModelIndex &titleIndex)
{
    const int outputs = childCount();
    OxmTaskItem *folder = m_model->insertItem(ItemDefines::ProfileFolder, 0, titleIndex);
    if (!folder) {
        OXM_LOG_POINT();
        return;
    }
    folder->assign(this);
    const QModelIndex folderIndex = m_model->index(0, 0, titleIndex);
    m_model->setProperty(SkipRefreshChildrenProperty, true);
    m_model->moveChildRows(titleIndex, 1, outputs, folderIndex, 0);
    m_model->setProperty(SkipRefreshChildrenProperty, false);
    folder->m_data->setProfileFolderChildCount(folder->childCount());
    emit chapterShown(folderIndex);
}

void OxmTaskItem::setChapterProperties(OxmTaskItem *chapterItem, const QModelIndex &chapterIndex)
{
    if (!chapterItem) {
        OXM_LOG_POINT();
        return;
    }
    OxmTaskItemData *chapter = chapterItem->m_data;
    inheritPropsInto(chapter);
    chapter->setStreams(m_data->streams());
    chapterItem->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    chapterItem->m_checkState = m_checkState;
    chapter->profile().setParam(Param::FileName, chapter->displayName());
    chapterItem->initVideoQualityData();
    copyEffectDataTo(chapterItem);
    chapterItem->setEffectSupportMultiAudio();

    switch (ConvertController::instance()->needAddConverttingQueue()) {
    case ConvertController::NoDecision:
        break;
    case ConvertController::KeepOutOfQueue:
        chapterItem->m_checkState = Qt::Unchecked;
        if (m_model)
            m_model->emitDataChanged(chapterIndex);
        break;
    default:
        chapterItem->setStatus(int(Oxm::Waiting), Oxm::StatusStatusRole);
        break;
    }
}

void OxmTaskItem::inheritPropsInto(OxmTaskItemData *child) const
{
    for (const QString &key : inheritedProps()) {
        const QVariant own = m_data->propValue(key);
        if (OxmTaskItemData::isNullValue(child->propValue(key)) && !OxmTaskItemData::isNullValue(own))
            child->setPropValue(key, own);
    }
}

void OxmTaskItem::refreshChapters()
{
    const bool audioCd = isAudioCD();
    const int nameColumn = m_model ? ColumnManager::instance(m_model)->keyColumn(ColumnKey::Name) : -1;
    for (OxmTaskItem *child : std::as_const(m_childItems)) {
        if (child->itemType() == ItemDefines::ProfileFolder)
            continue;
        const int k = chapterNumber(child, audioCd) - 1;
        if (k < 0 || k >= m_data->chapterCount()) {
            OXM_LOG_POINT();
            continue;
        }
        const QMap<QString, QVariant> record = *m_data->chapter(k);
        OxmTaskItemData *data = child->m_data;
        for (auto it = record.cbegin(); it != record.cend(); ++it) {
            data->setPropValue(it.key(), it.value());
            // Tags reach the output file through the profile; a CD track's cover does too.
            if (OxmTaskItemData::isMetadata(it.key()) || (audioCd && it.key() == Tag::Cover))
                data->profile().setParam(it.key(), it.value().toString());
        }
        inheritPropsInto(data);
        if (m_model && nameColumn >= 0)
            m_model->emitDataChanged(child->modelIndex(nameColumn));
    }
}
