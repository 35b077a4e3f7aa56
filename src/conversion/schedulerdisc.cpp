// Two rules over the engines of all tasks: an optical disc is read by one run at a time, and every engine runs at
// the priority level the host chose.

#include "conversion/convertcontroller.h"

#include "conversion/schedulertasks_p.h"
#include "framework/oxdisc.h"
#include "items/writelog.h"

namespace {

// A task holds its disc while it works, once the filler has sent it through the decode check, and, when asked,
// while its engine is starting.
bool holdsItsDisc(OxmTaskItem *item, bool startingEngineHolds)
{
    if (SchedulerTasks::statusOf(item) == Oxm::Working || item->isDecodeDetermined())
        return true;
    return startingEngineHolds && SchedulerTasks::hasStartingEngine(item);
}

// The disc's root is compared as text, after upper-casing both sides.
bool someoneReads(const QString &root, const QSet<QString> &busyPaths)
{
    const QString upperRoot = root.toUpper();
    return std::any_of(busyPaths.cbegin(), busyPaths.cend(),
                       [&](const QString &path) { return path.toUpper().startsWith(upperRoot); });
}

} // namespace

QSet<QString> ConvertController::busyDiscPaths(bool startingEngineHolds) const
{
    QSet<QString> paths;
    forEachTask([&](OxmTaskItem *item) {
        if (holdsItsDisc(item, startingEngineHolds))
            paths.unite(item->sourceUrls());
        return true;
    });
    return paths;
}

bool ConvertController::hasConvertingItemInDisc(const OxmTaskItem *item)
{
    if (!item)
        return false;
    const QSet<QString> sources = item->sourceUrls();
    std::optional<QSet<QString>> busyNow;
    for (const QString &source : sources) {
        QString root;
        if (!Ox::isInDisc(source, root))
            continue;
        // During a fill the paths were gathered once, and each task started since has been added.
        if (!m_busyDiscPaths && !busyNow)
            busyNow = busyDiscPaths(true);
        if (someoneReads(root, m_busyDiscPaths ? *m_busyDiscPaths : *busyNow))
            return true;
    }
    return false;
}

bool ConvertController::hasConvertingItemInDisc(const QString &path)
{
    QString root;
    if (!Ox::isInDisc(path, root)) {
        OXM_LOG_POINT("the path is not on a disc");
        return false;
    }
    return someoneReads(root, busyDiscPaths(false));
}

void ConvertController::beginDiscFill()
{
    m_busyDiscPaths = busyDiscPaths(true);
}

void ConvertController::noteDiscTaskStarted(const OxmTaskItem *item)
{
    if (m_busyDiscPaths && item)
        m_busyDiscPaths->unite(item->sourceUrls());
}

void ConvertController::endDiscFill()
{
    m_busyDiscPaths.reset();
}

void ConvertController::setProcessPriority(int level)
{
    if (level != m_processPriority) {
        forEachTask([level](OxmTaskItem *item) {
            if (item->getTp())
                item->setReferProcessPriority(level);
            return true;
        });
    }
    m_processPriority = level;
}

void ConvertController::setTaskItemPriority(OxmTaskItem *item)
{
    if (m_processPriority != 0 && item && item->getTp())
        item->setReferProcessPriority(m_processPriority);
}
