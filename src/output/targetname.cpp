// Where a task writes its output: the output folder, the folders and base name of disc tracks and picture
// sequences, and a full output path that no file on the disk, no companion or numbered part of one and no other
// task's output already uses.

#include "items/oxmtaskitem.h"

#include "framework/oxescape.h"
#include "framework/oxfolders.h"
#include "itemdata/oxmtaskitemassist.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "output/targetrules.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace ItemDefines;

namespace {

// Stands in a task's target for "beside the source". It is compared whole and with its case; any
// other value is taken as the folder itself.
const QLatin1StringView SameFolder("SAMEFOLDER");
const QLatin1StringView CdTrackQuery("?cdda");
const QLatin1StringView ThumbnailSuffix(".THM");
constexpr QChar NameReplacement = u'_';

// A name that the disk holds: a link that leads nowhere counts too, for writing through it would make a file in
// the folder it names.
bool onDisk(const QString &path)
{
    const QFileInfo entry(path);
    // exists() follows a link and says no when its end is missing, so the link itself has to be
    // asked about separately.
    return entry.exists() || entry.isSymLink();
}

// Names go through here one at a time and the '/' between folders is added outside, so escaping
// cannot touch the separators.
QString esc(const QString &name)
{
    return Ox::escapeFileName(name, NameReplacement);
}

OxProfileManager *profiles()
{
    return OxProfileManager::instance(nullptr, false);
}

// A sequence of numbered pictures; a GIF is one file like any other output.
bool makesPictures(const OxmTaskItem &item)
{
    const QString profile = item.templateUrl();
    return profiles()->profileType(profile) == int(Ox::ProfileKind::Picture)
           && profiles()->templateTagValue(profile, TemplateTag::Format) != QLatin1StringView("gif");
}

// The thumbnail stage writes a ".THM" picture beside each output of these.
bool makesThumbnails(const OxmTaskItem &item)
{
    // The answer widens the search for a free name, since the picture beside the output must not
    // overwrite anything either.
    return item.isPspProfile() && profiles()->profileType(item.templateUrl()) == int(Ox::ProfileKind::Video);
}

// The local path of an item's source, without the track part of an audio CD location, whose disc is no folder.
QString sourcePath(const OxmTaskItem &item)
{
    QString path = OxmConvertTaskUtils::decodeUrl(item.itemData()->propValue(Prop::Url).toString());
    // Everything from the mark on is cut, so "disc?cdda1" leaves "disc".
    if (const qsizetype query = path.indexOf(CdTrackQuery); query >= 0)
        path.truncate(query);
    return path;
}

// The profile folder holds settings rather than media and is passed over. Null when nothing else
// is there.
const OxmTaskItem *firstPart(const OxmTaskItem &item)
{
    for (int row = 0; row < item.childCount(); ++row) {
        if (item.child(row)->itemType() != ProfileFolder)
            return item.child(row);
    }
    return nullptr;
}

// An output profile is judged by its source, so a profile made for a chapter is named like the
// chapter.
bool namesChapter(const OxmTaskItem &item, const OxmTaskItem *source)
{
    return item.itemType() == Chapter || (source && source->itemType() == Chapter);
}

bool namesCdTrack(const OxmTaskItem &item, const OxmTaskItem *source)
{
    const auto isTrack = [](const OxmTaskItem &one) { return one.itemType() == CdTrack || one.itemType() == CueTrack; };
    return isTrack(item) || (source && isTrack(*source));
}

const OxmTaskItem *nearestTitle(const OxmTaskItem &item)
{
    return item.itemType() == Title ? &item : item.ancestor(Title);
}

// A disc's folder and, for a chapter, the title's folder or the title in the base name, by the two settings.
void addDiscFolders(const OxmTaskItem &item, const OxmTaskItem *source, QString &subFolder, QString &baseName)
{
    // The disc is found as the parent of the nearest title. Without a title or a disc both names
    // stay as they were, and the caller uses the item's own name.
    const OxmTaskItem *title = nearestTitle(item);
    const OxmTaskItem *disc = title ? title->parent() : nullptr;
    if (!disc || !disc->itemData())
        return;
    const QString album = disc->itemData()->displayName();
    if (album.isEmpty()) {
        OXM_LOG_POINT();
        return;
    }
    const bool albumFolder = OxmTaskItemAssist::needCreateAlbumFolder();
    const bool chapterFolder = OxmTaskItemAssist::needCreateChapterFolder();
    if (albumFolder)
        subFolder += u'/' + esc(album);
    // A title itself ends here: it gets the album folder at most and keeps its own base name.
    if (!namesChapter(item, source))
        return;
    const QString titleName = title->itemData()->displayName();
    // The album folder may already be added at this point and stays, even though the chapter gets
    // no further naming.
    if (titleName.isEmpty()) {
        OXM_LOG_POINT();
        return;
    }
    const QString chapter = item.itemData()->displayName();
    // With album "A", title "T" and chapter "C": both settings give the folder "/A/T", album alone
    // "/A" with the base name "T-C", chapter alone "/A_T", and neither the base name "A_T-C".
    // Where no base name is set, the caller fills in the item's name, so the title is always kept
    // somewhere in the path.
    if (albumFolder && chapterFolder)
        subFolder += u'/' + esc(titleName);
    else if (albumFolder)
        baseName = esc(titleName + u'-' + chapter);
    else if (chapterFolder)
        subFolder += u'/' + esc(album + u'_' + titleName);
    else
        baseName = esc(album + u'_' + titleName + u'-' + chapter);
}

// An audio CD root is preferred to a cue sheet's. With neither, the output simply gets no album
// folder.
void addAlbumFolder(const OxmTaskItem &item, QString &subFolder)
{
    const OxmTaskItem *root = item.ancestor(AudioCdRoot);
    if (!root)
        root = item.ancestor(CueSheetRoot);
    if (!root) {
        OXM_LOG_POINT();
        return;
    }
    subFolder += u'/' + esc(root->itemData()->displayName());
}

// The output paths of the other convertible tasks of the model, case-folded. A task never collides with itself.
QSet<QString> otherTargets(const OxmTaskItem &self)
{
    QSet<QString> targets;
    // An item outside a model has no neighbours to collide with.
    if (!self.model())
        return targets;
    self.model()->rootItem()->forEachDescendant([&](const OxmTaskItem *item) {
        if (item != &self && item->isConvertable()) {
            const QString target = item->itemData()->targetPath();
            // Tasks that have no path yet reserve nothing. The paths are stored folded, so whoever
            // looks one up must fold it as well.
            if (!target.isEmpty())
                targets.insert(target.toCaseFolded());
        }
        return true;
    });
    return targets;
}

// What is taken in one output folder, gathered once while a name is chosen: the other tasks' outputs and, for
// numbered outputs, the names the folder holds.
class TakenNames
{
public:
    // The lists are a snapshot: an object made before another task changes its path, or before the
    // folder fills up, would answer from old data.
    TakenNames(const OxmTaskItem &self, const QString &folder, bool numbered)
        : m_targets(otherTargets(self)), m_folder(QDir::cleanPath(folder).toCaseFolded())
    {
        // Reading the folder is needed only for numbered outputs; for the rest the list stays
        // empty and holdsNumbered() says no.
        if (!numbered)
            return;
        // Hidden and system entries occupy a name like any other, and Qt lists links that lead
        // nowhere only with the system flag.
        m_namesInFolder = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Outputs planned by other tasks are not on the disk yet, so those in the same folder are
        // added by name. The targets are folded already, which is why the folder is folded before
        // the comparison.
        for (const QString &target : std::as_const(m_targets)) {
            const QFileInfo file(target);
            if (QDir::cleanPath(file.path()) == m_folder)
                m_namesInFolder << file.fileName();
        }
    }

    // The disk is asked afresh each time, by its own rules on case, while planned outputs are
    // compared without case: "Film.avi" collides with another task's "film.AVI" on every system.
    bool holds(const QString &path) const { return onDisk(path) || m_targets.contains(path.toCaseFolded()); }

    bool holdsAny(const QStringList &paths) const
    {
        return std::any_of(paths.cbegin(), paths.cend(), [this](const QString &path) { return holds(path); });
    }

    bool holdsNumbered(const OutputName::NumberedFiles &files) const
    {
        return std::any_of(m_namesInFolder.cbegin(), m_namesInFolder.cend(),
                           [&files](const QString &name) { return OutputName::isNumbered(files, name); });
    }

private:
    QSet<QString> m_targets;
    QString m_folder;
    QStringList m_namesInFolder;
};

} // namespace

bool OxmTaskItem::isSplitOut() const
{
    return OutputName::splits(m_data->profile().param(Param::SplitSize));
}

QString OxmTaskItem::targetFileName() const
{
    const QString path = m_data->targetPath();
    // The empty path is logged but still returned, so callers have to expect it.
    if (path.isEmpty())
        OXM_LOG_POINT();
    return path;
}

// Gives the folder without the disc or album folders, which targetPathAndFilename() adds. Empty
// when the source is unknown.
QString OxmTaskItem::realTargetPath() const
{
    if (m_targetUrl != SameFolder)
        return m_targetUrl;
    QString path;
    switch (itemType()) {
    case OutputProfile: {
        const OxmTaskItem *source = ori_item();
        // The question is passed to the source item, so a target set there counts before the place
        // of its file.
        return source ? source->realTargetPath() : QString();
    }
    case JointVideo:
    case JointAudio:
    case JointPictures:
    case Clip:
        // A clip or joined root has no file of its own; its output goes beside its first part.
        if (const OxmTaskItem *part = firstPart(*this))
            path = sourcePath(*part);
        break;
    default:
        path = sourcePath(*this);
        break;
    }
    if (path.isEmpty())
        return {};
    const QFileInfo source(path);
    // A source that is a folder, such as a disc's, takes the output itself, while a file gives the
    // folder that holds it: "/v/a.avi" leads to "/v".
    return source.isDir() ? path : source.absolutePath();
}

// Besides filling in the two names it creates the folder on the disk. A base name passed in
// non-empty is kept unless the disc rules replace it. The last argument is not used.
void OxmTaskItem::targetPathAndFilename(QString &folder, QString &baseName, bool) const
{
    QString subFolder;
    const OxmTaskItem *source = itemType() == OutputProfile ? ori_item() : nullptr;
    ItemDefines::ITEM_TYPE kind = UnknownFile;
    if (isDVDSource(kind))
        addDiscFolders(*this, source, subFolder, baseName);
    else if (OxmTaskItemAssist::needCreateAlbumFolderForCD() && namesCdTrack(*this, source))
        addAlbumFolder(*this, subFolder);

    // Output for a device is first written below the temporary folder, with the same sub-folders.
    if (isOutputToDevice(m_targetUrl)) {
        folder = Ox::tempPath() + subFolder;
    } else {
        folder = QDir::toNativeSeparators(realTargetPath());
        // The sub-folders start with their own '/', so a separator at the end is dropped to avoid
        // a double one.
        if (folder.endsWith(QDir::separator()))
            folder.chop(1);
        // Without a folder of its own the output stays nowhere, rather than in a folder at the top of the disk.
        if (!folder.isEmpty())
            folder += subFolder;
    }
    // Neither failure stops the naming: it is logged, and the caller goes on with the names it
    // got.
    if (folder.isEmpty())
        OXM_LOG_POINT();
    else if (!QDir().mkpath(folder))
        OXM_LOG_POINT();

    // Only a chapter's name built by addDiscFolders(), or the caller's own, is there already.
    if (baseName.isEmpty())
        baseName = esc(name());
    if (makesPictures(*this)) {
        qint64 start = 0;
        qint64 length = 0;
        durationParams(start, length);
        // The number of pictures sets the width of the counter. At 2 pictures a second, 60000 ms
        // make 120 pictures, three digits, and "film" becomes "film_%03d".
        const double rate = OxmConvertTaskUtils::framerateFromString(m_data->profile().paramText(Param::FrameRate));
        baseName = OutputName::picturePattern(baseName, OutputName::pictureCount(rate, length));
    }
}

// Tries the plain name, then "(1)", "(2)" and so on until one is free. Nothing is created or
// reserved: the name stays free for others until it is stored as the task's target or the file is
// written.
QString OxmTaskItem::createTargetFileName() const
{
    QString folder;
    QString baseName;
    // Must run before the taken names are gathered, because it determines and creates the folder
    // they are read from.
    targetPathAndFilename(folder, baseName, true);
    // The extension comes from a profile file: it must not reach another folder either.
    const QString ext = m_data->extName().isEmpty() ? QString() : esc(m_data->extName());
    const bool pictures = makesPictures(*this);
    const bool numbered = pictures || isSplitOut();
    const bool thumbnails = makesThumbnails(*this);
    const TakenNames taken(*this, folder, numbered);

    // A candidate is refused for its own path, for a file that would be made beside it, or for one
    // numbered file of its series that is there already.
    const auto isTaken = [&](const QString &candidate) {
        if (taken.holds(candidate) || taken.holdsAny(OutputName::companionFiles(candidate, thumbnails)))
            return true;
        if (!numbered)
            return false;
        // For pictures this name still holds the counter, as in "film_%03d.jpg", and
        // pictureFiles() takes it apart.
        const QString fileName = QFileInfo(candidate).fileName();
        return taken.holdsNumbered(pictures ? OutputName::pictureFiles(fileName)
                                            : OutputName::splitParts(fileName, thumbnails));
    };

    QString candidate = QDir::toNativeSeparators(folder + u'/' + baseName + u'.' + ext);
    // The copy number follows the counter for pictures: "film_%03d(1).jpg" looks for names ending
    // in "(1).jpg", so an existing "film_001.jpg" no longer blocks it.
    for (int copy = 1; isTaken(candidate); ++copy) {
        candidate = QDir::toNativeSeparators(folder + u'/' + baseName + u'(' + QString::number(copy)
                                             + QLatin1StringView(").") + ext);
    }
    return candidate;
}

// Checks this one path only, not companions or numbered files, and gathers the other tasks'
// outputs anew on each call.
bool OxmTaskItem::isFileExist(const QString &path) const
{
    return onDisk(path) || otherTargets(*this).contains(path.toCaseFolded());
}

namespace OutputName {

// A profile without the setting does not split, and neither do the three words, whatever their
// case.
bool splits(const QVariant &setting)
{
    if (!setting.isValid())
        return false;
    const QString text = setting.toString();
    return text.compare(Param::Default, Qt::CaseInsensitive) != 0
           && text.compare(QLatin1StringView("auto"), Qt::CaseInsensitive) != 0
           && text.compare(Param::IgnoreMe, Qt::CaseInsensitive) != 0;
}

int digitCount(qint64 count)
{
    // 120 gives 3 and 9 gives 1, but 0 gives 0, since the loop does not run at all.
    int digits = 0;
    for (; count > 0; count /= 10)
        ++digits;
    return digits;
}

qint64 pictureCount(double framesPerSecond, qint64 lengthMs)
{
    const double pictures = std::trunc(framesPerSecond * double(lengthMs) / 1000.0);
    // The bound lies below the largest qint64, about 9.2e18, so the cast stays defined. Infinite
    // and invalid results give 0 as well. A started picture does not count: 0.2 a second over 9000
    // ms is 1.8 and gives 1.
    constexpr double Unreachable = 1e18;
    return std::isfinite(pictures) && pictures < Unreachable ? qint64(pictures) : 0;
}

QString picturePattern(const QString &baseName, qint64 pictures)
{
    // A '%' in the name would read as a second placeholder, so it is replaced first: "100%" with
    // 120 pictures becomes "100__%03d".
    return QString(baseName).replace(u'%', u'_') + QLatin1StringView("_%0") + QString::number(digitCount(pictures))
           + u'd';
}

QStringList companionSuffixes(const QString &suffix, bool thumbnails)
{
    struct Rule
    {
        QLatin1StringView suffix;
        // An empty second entry means that there is just one companion.
        QLatin1StringView companions[2];
    };
    static constexpr Rule Rules[] = {
        {QLatin1StringView(".dpg"), {QLatin1StringView(".mp2"), QLatin1StringView(".yuv")}},
        {QLatin1StringView(".swf"), {QLatin1StringView(".html"), QLatin1StringView()}},
    };
    QStringList suffixes;
    for (const Rule &rule : Rules) {
        // Compared with its case, so ".DPG" finds no rule.
        if (suffix != rule.suffix)
            continue;
        for (const QLatin1StringView companion : rule.companions) {
            if (!companion.isEmpty())
                suffixes << companion;
        }
    }
    if (thumbnails)
        suffixes << ThumbnailSuffix;
    return suffixes;
}

QStringList companionFiles(const QString &path, bool thumbnails)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A dot before the last slash belongs to a folder: "/a.b/film" has no suffix, and a
    // companion's suffix is then added to the whole path.
    const bool hasSuffix = dot > slash;
    const QString base = hasSuffix ? path.left(dot) : path;
    QStringList files;
    for (const QString &suffix : companionSuffixes(hasSuffix ? path.mid(dot) : QString(), thumbnails))
        files << base + suffix;
    return files;
}

NumberedFiles splitParts(const QString &fileName, bool thumbnails)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Without a dot, or with one only at the start, there is no base name to number, and the empty
    // result matches no file in isNumbered().
    if (dot <= 0)
        return {};
    const QString suffix = fileName.mid(dot);
    // "film.avi" describes "film-00.avi", "film-01.avi" and so on: at least two digits, counted
    // from 0. The companions' suffixes are included, because each part may bring its own.
    return {fileName.left(dot) + u'-', QStringList{suffix} + companionSuffixes(suffix, thumbnails), 2, 0};
}

NumberedFiles pictureFiles(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("_%0(\\d)d"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return {};
    // "film_%03d.jpg" gives the prefix "film_", the suffix ".jpg", at least 3 digits and a count
    // from 1. What follows the counter belongs to the suffix, a copy number included.
    return {
        fileName.left(match.capturedStart()) + u'_', {fileName.mid(match.capturedEnd())}, match.captured(1).toInt(), 1};
}

bool isNumbered(const NumberedFiles &files, const QString &fileName)
{
    if (files.isEmpty() || !fileName.startsWith(files.prefix, Qt::CaseInsensitive))
        return false;
    for (const QString &suffix : files.suffixes) {
        // The length test keeps prefix and suffix from sharing characters in a short name, which
        // would make the number's length negative.
        if (!fileName.endsWith(suffix, Qt::CaseInsensitive) || fileName.size() < files.prefix.size() + suffix.size())
            continue;
        const QStringView number =
            QStringView(fileName).mid(files.prefix.size(), fileName.size() - files.prefix.size() - suffix.size());
        // Only the ASCII digits count. The number conversion alone would also take a sign, so
        // "film_+01.jpg" would pass for a picture of the series.
        const bool digitsOnly = !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        // More digits than the minimum are fine, as a counter grows beyond its width. With 3
        // digits from 1, "film_0120.jpg" belongs to the series, while "film_12.jpg" and
        // "film_000.jpg" do not.
        if (digitsOnly && number.size() >= files.minDigits && number.toLongLong() >= files.first)
            return true;
    }
    return false;
}

} // namespace OutputName
