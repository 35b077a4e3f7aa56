// Whether a task can begin its run, and the files of its output.

#include "items/oxmtaskitem.h"

#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmconverttaskutils.h"
#include "items/writelog.h"
#include "output/targetrules.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// Deletes one output together with the side files that OutputName::companionFiles names for it. A
// file that is missing or cannot be removed does not stop the others from being tried.
void removeWithCompanions(const QString &output)
{
    QFile::remove(output);
    for (const QString &companion : OutputName::companionFiles(output, false))
        QFile::remove(companion);
}

// Deletes the numbered files from first on, up to the first that does not exist; a name that repeats ends the walk
// too, since a pattern without a number would otherwise be tried for ever.
void removeNumbered(int first, const std::function<QString(int)> &nameOf)
{
    // Starts empty, so an empty first name ends the walk before anything is removed. With files 0,
    // 1 and 3 on disk and first = 0, files 0 and 1 go and 3 stays, because 2 does not exist.
    QString previous;
    for (int n = first;; ++n) {
        const QString name = nameOf(n);
        if (name == previous || !QFileInfo::exists(name))
            return;
        removeWithCompanions(name);
        previous = name;
    }
}

} // namespace

// A missing source, an unconnected device or a folder that cannot be made ends the check at once;
// the tests after these all run. Only a missing source fills tip. The folder test is mkpath, so a
// passed check leaves the target folder on disk.
bool OxmTaskItem::canBeginConvert(int &reason, QString &tip)
{
    reason = CanBegin;
    QString missing;
    if (!isSourceFileExist(missing)) {
        reason = SourceMissing;
        tip = missing;
        return false;
    }
    const bool toDevice = isOutputToDevice(m_targetUrl);
    // The receiver answers through connected, which starts true: without an answer the device
    // counts as present.
    if (toDevice) {
        bool connected = true;
        emit isDeviceConnected(m_targetUrl, connected);
        if (!connected) {
            reason = DeviceNotConnected;
            return false;
        }
    } else if (!QDir().mkpath(realTargetPath())) {
        reason = OutputFolderMissing;
        return false;
    }
    bool canBegin = true;
    // Keeps the first reason only: with no room at the target and none in the temporary folder,
    // the caller gets NoRoomAtTarget.
    const auto fail = [&](PreRunReason why) {
        canBegin = false;
        if (reason == CanBegin)
            reason = why;
    };
    if (!isFreeSpaceEnough(true))
        fail(NoRoomAtTarget);
    if (toDevice && !isFreeSpaceEnough(false))
        fail(NoRoomInTempFolder);
    if (toDevice && OxmConvertTaskUtils::isItunesStarted()) {
        const bool libraryDevice = m_targetUrl.contains(QLatin1StringView("ipod"))
                                   || m_targetUrl.contains(QLatin1StringView("iphone"))
                                   || m_targetUrl.contains(QLatin1StringView("ipad"));
        if (libraryDevice)
            fail(MusicLibraryRunning);
    }
    return canBegin;
}

// atTarget matters only for a device, where false asks about the temporary folder. An unknown free
// space counts as not enough.
bool OxmTaskItem::isFreeSpaceEnough(bool atTarget) const
{
    QString place = realTargetPath();
    if (place.startsWith(QLatin1StringView("itunes://")))
        return true;
    // A device's output is made in the temporary folder before the transfer.
    if (isOutputToDevice(place) && !atTarget)
        place = Ox::tempPath();
    if (place.isEmpty()) {
        OXM_LOG_POINT("no place to check for free space");
        return false;
    }
    qint64 total = 0;
    qint64 free = 0;
    if (!OxmTaskItemAssist::freeTotalSpace(place, total, free))
        return false;
    // Strictly less: an output exactly as large as the free space does not fit.
    return outputSize(0) < free;
}

QString OxmTaskItem::getFirstOutPutFile() const
{
    // Split outputs are numbered from 0 and picture patterns from 1, the same starts that
    // removeOutputFile uses.
    QString name = targetFileName();
    if (!name.isEmpty()) {
        if (isSplitOut())
            name = OxmTaskItemAssist::getFileNameForSplit(name, 0);
        else if (name.contains(u'%'))
            name = OxmTaskItemAssist::getFileNameForImageProfile(name, 1);
    }
    // For "a.swf" the answer is "a.html" if that page exists, else the .swf itself.
    if (name.endsWith(QLatin1StringView(".swf"))) {
        const QString page = name.chopped(4) + QLatin1StringView(".html");
        if (QFileInfo::exists(page))
            return page;
    }
    return name;
}

void OxmTaskItem::removeOutputFile()
{
    // The split test comes first, so a split output is walked from 0 whatever its profile is. A
    // gif is a single file although its profile is of the picture kind, so it takes the last
    // branch.
    const QString target = m_data->targetPath();
    if (isSplitOut()) {
        removeNumbered(0, [&target](int n) { return OxmTaskItemAssist::getFileNameForSplit(target, n); });
        return;
    }
    OxProfileManager *profiles = OxProfileManager::instance(nullptr, false);
    const QString profile = templateUrl();
    if (profiles->profileType(profile) == int(Ox::ProfileKind::Picture)
        && profiles->templateTagValue(profile, QStringLiteral("format")) != QLatin1StringView("gif")) {
        removeNumbered(1, [&target](int n) { return OxmTaskItemAssist::getFileNameForImageProfile(target, n); });
        return;
    }
    removeWithCompanions(target);
}
