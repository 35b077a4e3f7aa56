// Joined items: one output made of several sources played one after the other. A component is a new item holding a
// copy of its task; the tasks themselves stay where they are, untouched.

#include "conversion/convertcontroller.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"

namespace {

// The picture that stands for a video part is also its first picture.
void takeThumbnail(OxmTaskItem *component, const OxmTaskItem *task)
{
    const QString thumbnail = task->itemData()->propValue(Prop::ThumbPath).toString();
    if (thumbnail.isEmpty())
        return;
    component->itemData()->setPropValue(Prop::ThumbPath, thumbnail);
    component->itemData()->setPropValue(Prop::FirstImage, thumbnail);
}

// A part cut from a disc is named after its title or chapter with the names above it, and remembers what it came
// from: a part of a part keeps the first one's kind.
void nameVideoPart(OxmTaskItem *component, const OxmTaskItem *task)
{
    const int kind = task->itemType();
    if (kind == ItemDefines::Chapter || kind == ItemDefines::Title)
        component->itemData()->setName(task->fullDisplayName());
    component->setDVDType(kind == ItemDefines::VideoComponent ? task->itemDVDType() : task->itemType());
}

// A picture that brought no transition of its own gets one drawn from the table.
void drawTransition(OxmTaskItem *component)
{
    if (!component->itemData()->props().contains(Prop::TransPattern))
        component->addRandomTransition();
}

} // namespace

void OxmTaskItemModel::insertJointComponents(ItemDefines::ITEM_TYPE kind, const QModelIndex &parent,
                                             const QList<OxmTaskItem *> &items, int row)
{
    QModelIndex rootIndex = sourceIndex(parent);
    if (rootIndex.isValid())
        rootIndex = rootIndex.siblingAtColumn(0);
    else
        OXM_LOG_POINT();
    const OxmTaskItem *root = getItem(rootIndex);
    int place = row == -1 ? root->childCount() : row;

    for (const OxmTaskItem *task : items) {
        if (!task) {
            OXM_LOG_POINT();
            continue;
        }
        OxmTaskItem *component = insertItem(kind, place, rootIndex);
        if (!component) {
            OXM_LOG_POINT();
            break;
        }
        component->setUrl(task->url());
        *component->itemData() = *task->itemData();
        if (kind == ItemDefines::VideoComponent)
            takeThumbnail(component, task);
        else if (kind == ItemDefines::Picture)
            drawTransition(component);
        // The root is what runs; its parts are only shown.
        component->setStatus(int(Oxm::Hidden), Oxm::StatusStatusRole);
        if (kind == ItemDefines::VideoComponent)
            nameVideoPart(component, task);
        ++place;
    }
    emit childrenChanged(parent);
}

void OxmTaskItemModel::addJointVideos(const QModelIndex &parent, const QList<OxmTaskItem *> &items, int row)
{
    insertJointComponents(ItemDefines::VideoComponent, parent, items, row);
}

void OxmTaskItemModel::addJointImages(const QModelIndex &parent, const QList<OxmTaskItem *> &items, int row)
{
    insertJointComponents(ItemDefines::Picture, parent, items, row);
}

void OxmTaskItemModel::addJointAudios(const QModelIndex &parent, const QList<OxmTaskItem *> &items, int row)
{
    insertJointComponents(ItemDefines::AudioComponent, parent, items, row);
}

QModelIndex OxmTaskItemModel::addJointRootWithItems(const QString &name, const QList<OxmTaskItem *> &items,
                                                    ItemDefines::ITEM_TYPE kind)
{
    const ConvertController *scheduler = ConvertController::instance();
    const bool sessionWorks = scheduler->hasSomeWorking();
    int row = 0;
    OxmTaskItem *root = appendItem(kind, row);
    if (!root) {
        OXM_LOG_POINT();
        return {};
    }
    const QModelIndex answer = index(row, 0);
    root->setStatus(int(Oxm::InfoRead), Oxm::StatusResultRole);
    root->setUrl(name);
    root->itemData()->setName(name);
    fillProfileData(root, true, AskTheTask);
    if (scheduler->needAddConverttingQueue() == ConvertController::KeepOutOfQueue)
        root->setCheckState(Qt::Unchecked);

    switch (kind) {
    case ItemDefines::JointVideo:
        addJointVideos(answer, items, -1);
        root->setJointMetadata();
        root->itemData()->setPropValue(Prop::AutoJointAudio, true);
        break;
    case ItemDefines::JointAudio:
        addJointAudios(answer, items, -1);
        root->computeJointLyrics();
        root->setJointMetadata();
        // Straight into the profile: the cover is derived, no edit of the task.
        root->itemData()->profile().setParam(Tag::Cover, root->getID3CoverFromProfileForJoint());
        break;
    case ItemDefines::JointPictures:
        addJointImages(answer, items, -1);
        break;
    default:
        break;
    }
    root->initVideoQualityData();
    if (sessionWorks)
        root->setCheckState(Qt::Unchecked);
    return answer;
}
