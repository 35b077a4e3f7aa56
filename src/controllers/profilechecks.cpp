// What the host may do with the output profiles of the tasks it passes: whether they are all pictures, whether
// they share one profile, whether their profile may change now and whether one may get another output profile.

#include "controllers/editcontroller.h"

#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"

#include <algorithm>

namespace {

int statusOf(const OxmTaskItem *item)
{
    return item->status(Oxm::StatusStatusRole).toInt();
}

bool isQueuedOrRunning(int status)
{
    return status == Oxm::Waiting || status == Oxm::Pending || status == Oxm::Working || status == Oxm::Paused;
}

} // namespace

bool EditController::isAllImageItem(const QList<OxmTaskItem *> &items) const
{
    return !items.isEmpty() && std::all_of(items.cbegin(), items.cend(), [](const OxmTaskItem *item) {
        return item->itemType() == ItemDefines::Picture;
    });
}

// Only urls decide; a first convertible task without a url leaves the choice to the next one.
bool EditController::isSameProfile(const QList<OxmTaskItem *> &items, QString &url, QString &group) const
{
    url.clear();
    group.clear();
    for (const OxmTaskItem *item : items) {
        if (!item->isConvertable())
            continue;
        const OxmProfileData &profile = item->itemData()->profile();
        if (url.isEmpty()) {
            url = profile.url();
            group = profile.group();
        } else if (profile.url() != url) {
            return false;
        }
    }
    return true;
}

bool EditController::canModifyProfile(const QList<OxmTaskItem *> &items) const
{
    return std::all_of(items.cbegin(), items.cend(), [](const OxmTaskItem *item) {
        const int status = statusOf(item);
        return item->isConvertable() && (status == Oxm::Idle || status == Oxm::Hidden);
    });
}

// An output profile may get a sibling while it runs: the new one waits for its own turn.
bool EditController::selectedItemsCanAddProfile(const QList<OxmTaskItem *> &items) const
{
    if (items.size() != 1 || !items.first())
        return false;
    const OxmTaskItem *item = items.first();
    const bool mayChange = !isQueuedOrRunning(statusOf(item)) || item->itemType() == ItemDefines::OutputProfile;
    const bool holdsOutputs = item->isConvertable() || item->typeMark().testFlag(OxmTaskItem::HasOutputProfiles);
    return mayChange && holdsOutputs;
}
