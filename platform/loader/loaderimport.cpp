/*
 * Runs one import on a thread of its own and tells of what it finds through the loader's signals.
 * The work function given at construction receives the import and can call its load functions.
 * Those for files, pictures and mixed paths first make a list of entries, which report() opens in
 * order while a pool probes media files ahead. Those for discs read one disc after another without
 * entries. m_cancelled is tested between items, so a cancelled import still finishes the item in
 * hand.
 */
#include "loader/loaderimport.h"

#include "loader/oxmexifinfo.h"

#include "media/audiocd.h"
#include "media/bluray.h"
#include "media/cuesheet.h"
#include "media/dvd.h"
#include "media/location.h"
#include "media/record.h"
#include "media/recordkeys.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <sys/stat.h>

#include <deque>
#include <future>

namespace {

// The picture files that an import takes as pictures, whatever the suffix list says.
constexpr std::array pictureSuffixes{"JPG", "JPEG", "BMP", "TIFF", "GIF", "PNG", "XPM", "TIF"};

bool isPicture(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toUpper();
    return std::any_of(pictureSuffixes.begin(), pictureSuffixes.end(), [&](const char *s) { return suffix == s; });
}

// The probes that may run ahead of the record being reported.
int probeWindow()
{
    // Both the number of pool threads and the number of probes held at once: one core gives 2,
    // sixteen give 8.
    return std::clamp(QThread::idealThreadCount(), 2, 8);
}

IMediaInfoWithChapters toInfo(::Media::Record &&record)
{
    IMediaInfoWithChapters info;
    info.props = std::move(record.props);
    info.streams = std::move(record.streams);
    info.chapters = std::move(record.chapters);
    return info;
}

// Names in the order a person expects: runs of digits by their value, the rest without regard to case.
bool naturallyBefore(const QString &left, const QString &right)
{
    // Walks both names in step, with an index for each because equal numbers may differ in length.
    // For "track2" and "track10" the letters match, then 2 < 10 puts "track2" first, where a plain
    // comparison would put it last.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        if (left[i].isDigit() && right[j].isDigit()) {
            const qsizetype leftStart = i;
            const qsizetype rightStart = j;
            while (i < left.size() && left[i].isDigit())
                ++i;
            while (j < right.size() && right[j].isDigit())
                ++j;
            const auto leftNumber = QStringView(left).mid(leftStart, i - leftStart);
            const auto rightNumber = QStringView(right).mid(rightStart, j - rightStart);
            if (leftNumber.toULongLong() != rightNumber.toULongLong())
                return leftNumber.toULongLong() < rightNumber.toULongLong();
            // Equal numbers, such as "01" and "1": both indexes already stand behind their digits.
            continue;
        }
        const int order = QStringView(left).mid(i, 1).compare(QStringView(right).mid(j, 1), Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
        ++i;
        ++j;
    }
    // At least one name is used up here, so the one with nothing left goes first: "a" before "ab".
    if ((left.size() - i) != (right.size() - j))
        return left.size() - i < right.size() - j;
    // The names differ at most in case or leading zeros here; the plain comparison gives them a
    // fixed order, "a01" before "a1".
    return left < right;
}

// Holds for the folder above VIDEO_TS as well as for VIDEO_TS itself.
bool isDvdFolder(const QDir &folder)
{
    return folder.exists(QStringLiteral("VIDEO_TS/VIDEO_TS.IFO")) || folder.exists(QStringLiteral("VIDEO_TS.IFO"));
}

} // namespace

bool MediaLoader::Import::Filter::allowsSuffix(const QString &path) const
{
    // An empty list allows every suffix. The path's suffix is put in upper case, so the list must
    // hold upper case too.
    return suffixes.isEmpty() || suffixes.contains(QFileInfo(path).suffix().toUpper());
}

// The thread is only created here; run() begins with start(), when the object is complete.
MediaLoader::Import::Import(MediaLoader *loader, Work work)
    : m_loader(loader), m_work(std::move(work)), m_thread(QThread::create([this] { run(); }))
{
    m_probes.setMaxThreadCount(probeWindow());
}

MediaLoader::Import::~Import()
{
    // Set before the wait, so that the loops on the import thread see it and end early. The wait
    // lasts as long as the item in hand.
    m_cancelled = true;
    m_thread->wait();
}

void MediaLoader::Import::start()
{
    m_thread->start();
}

void MediaLoader::Import::run()
{
    emit m_loader->importStarted();
    m_work(*this);
    // The probe tasks use this object, so none may be left when the end is announced.
    m_probes.waitForDone();
    emit m_loader->importEnd();
    // Queued, because this is the import's thread and the loader has to be deleted in its own. A
    // cancelled import does not ask for the deletion.
    if (!m_cancelled)
        QMetaObject::invokeMethod(m_loader, &QObject::deleteLater, Qt::QueuedConnection);
}

void MediaLoader::Import::reportInvalid(const QString &path)
{
    report([&](MediaLoader *loader) { emit loader->addInvalidItem(path); });
}

void MediaLoader::Import::loadAnything(const QStringList &paths, const Filter &filter)
{
    QList<Entry> entries;
    // Shared by all paths of the call: a folder that is given twice, or that also lies inside
    // another given folder, is read once.
    QStringList visitedFolders;
    for (const QString &path : paths) {
        if (m_cancelled)
            return;
        collect(path, filter, entries, visitedFolders);
    }
    // Nothing goes out before all folders are listed, and nothing at all when the import is
    // cancelled during the listing.
    report(entries);
}

void MediaLoader::Import::loadMedia(const QStringList &paths)
{
    QList<Entry> entries;
    for (const QString &path : paths)
        entries.append({path.isEmpty() ? Entry::Invalid : Entry::Media, path});
    report(entries);
}

void MediaLoader::Import::loadFiles(const QList<MediaLoader::Media> &files)
{
    QList<Entry> entries;
    for (const Media &file : files) {
        // The caller's type decides here; the suffix is not looked at.
        const Entry::Kind kind = file.type == PictureType ? Entry::Picture : Entry::Media;
        entries.append({file.url.isEmpty() ? Entry::Invalid : kind, file.url});
    }
    report(entries);
}

void MediaLoader::Import::loadPictures(const QStringList &paths)
{
    QList<Entry> entries;
    for (const QString &path : paths)
        entries.append({Entry::Picture, path});
    report(entries);
}

void MediaLoader::Import::collect(const QString &path, const Filter &filter, QList<Entry> &entries,
                                  QStringList &visitedFolders)
{
    // An empty path is dropped without a word here, while loadMedia() and loadFiles() report it as
    // invalid.
    if (path.isEmpty())
        return;
    struct stat status
    {
    };
    // stat() follows links, so a link counts as what it points to, and a broken one fails here and
    // becomes an invalid entry.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        entries.append({Entry::Invalid, path});
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (visitedFolders.contains(canonical))
            return; // a link back into a folder being read
        visitedFolders.append(canonical);
        // A DVD folder is one entry and is not descended into, even when the filter leaves DVDs
        // out; its files would otherwise turn up one by one.
        if (isDvdFolder(QDir(path))) {
            if (filter.allows(DvdType))
                entries.append({Entry::Dvd, path});
            return;
        }
        collectFolder(path, filter, entries, visitedFolders);
        return;
    }
    if (S_ISBLK(status.st_mode)) { // an optical drive: a DVD or an audio CD
        entries.append({Entry::Drive, path});
        return;
    }
    if (!S_ISREG(status.st_mode)) { // a pipe, socket or terminal is never opened
        entries.append({Entry::Invalid, path});
        return;
    }
    collectFile(path, filter, entries);
}

void MediaLoader::Import::collectFolder(const QString &path, const Filter &filter, QList<Entry> &entries,
                                        QStringList &visitedFolders)
{
    QDir folder(path);
    QStringList names = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    std::sort(names.begin(), names.end(), naturallyBefore);
    // A Blu-ray folder is read as its plain files, all the way down.
    const bool bluRay = folder.exists(QStringLiteral("BDMV/index.bdmv")) || folder.dirName() == u"BDMV";
    for (const QString &name : names) {
        if (m_cancelled)
            return;
        const QString child = folder.filePath(name);
        if (QFileInfo(child).isDir() && !filter.recursive && !bluRay)
            continue;
        collect(child, filter, entries, visitedFolders);
    }
}

// Sorts by suffix alone; the contents are read later, in report(). The order of the tests matters:
// pictures, DVD images and cue sheets are taken before the suffix list is asked, which therefore
// limits only the remaining media files. A file the filter rejects is dropped and not reported as
// invalid.
void MediaLoader::Import::collectFile(const QString &path, const Filter &filter, QList<Entry> &entries)
{
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (isPicture(path)) {
        if (filter.allows(PictureType))
            entries.append({Entry::Picture, path});
    } else if (suffix == u"IFO" || suffix == u"ISO") {
        if (filter.allows(DvdType))
            entries.append({Entry::Dvd, path});
    } else if (suffix == u"CUE") {
        // Whether a sheet stands for sound files or for an audio CD shows only when it is read, so
        // either type lets it in.
        if (filter.allows(CueSheetType) || filter.allows(AudioCdType))
            entries.append({Entry::CueSheet, path});
    } else if (filter.allowsSuffix(path) && filter.allows(MediaType)) {
        entries.append({Entry::Media, path});
    }
}

// The queue holds futures in the order of the media entries, and its front belongs to the next one
// not yet reported. With a window of 2 and the entries media A, picture, media B, media C, the
// first call starts A and B; once A is taken from the queue, C starts while the picture is read.
void MediaLoader::Import::report(const QList<Entry> &entries)
{
    // Media files are probed ahead in parallel; their records still go out in the order of the entries.
    std::deque<std::future<std::optional<::Media::Record>>> probes;
    qsizetype nextProbe = 0;
    auto probeAhead = [&](qsizetype current) {
        for (; nextProbe < entries.size() && qsizetype(probes.size()) < probeWindow(); ++nextProbe) {
            if (nextProbe < current || entries[nextProbe].kind != Entry::Media)
                continue;
            // The pool takes a copyable function, but a promise can only be moved, so the task
            // shares it through a pointer.
            auto promise = std::make_shared<std::promise<std::optional<::Media::Record>>>();
            probes.push_back(promise->get_future());
            m_probes.start([promise, path = entries[nextProbe].path, this] {
                // The promise is fulfilled on cancellation too, as get() below would otherwise
                // wait for a value that never comes.
                promise->set_value(m_cancelled ? std::nullopt : ::Media::probeFile(path));
            });
        }
    };
    for (qsizetype i = 0; i < entries.size() && !m_cancelled; ++i) {
        const Entry &entry = entries[i];
        switch (entry.kind) {
        case Entry::Media: {
            // Needed when the very first entry is a media file; later ones were started at the end
            // of an earlier round.
            probeAhead(i);
            std::optional<::Media::Record> record = probes.front().get();
            probes.pop_front();
            if (!record) {
                reportInvalid(entry.path);
                break;
            }
            IMediaInfoWithChapters info = toInfo(std::move(*record));
            report([&](MediaLoader *loader) { emit loader->addAVItem(entry.path, &info); });
            break;
        }
        case Entry::Picture:
            if (!reportPicture(entry.path))
                reportInvalid(entry.path);
            break;
        case Entry::Dvd:
            if (!reportDvd(entry.path))
                reportInvalid(entry.path);
            break;
        case Entry::Drive:
            // The audio CD is tried only when reportDvd() returns false, which it does only if no
            // DVD could be read.
            if (!reportDvd(entry.path) && !reportAudioCd(entry.path, true))
                reportInvalid(entry.path);
            break;
        case Entry::CueSheet:
            if (!reportCueSheet(entry.path))
                reportInvalid(entry.path);
            break;
        case Entry::Invalid:
            reportInvalid(entry.path);
            break;
        }
        probeAhead(i + 1);
    }
    // Only a cancelled run leaves futures here, and their tasks still use this object.
    for (auto &probe : probes)
        probe.wait();
}

bool MediaLoader::Import::reportPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    // Asks for the size without decoding the picture. A format that cannot tell its size this way
    // counts as invalid.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return false;
    IPictureInfo info;
    info.format = QString::fromLatin1(reader.format());
    info.path = path;
    info.fileSize = QFileInfo(path).size();
    info.size = size;
    // The size above is that of the stored picture; the turn or flip to apply travels beside it.
    info.orientation = OxmExifInfo(path).rotateFlipMode();
    // The root is announced once per import, ahead of the first readable picture, and
    // m_pictureRoot then serves all later ones.
    if (!m_picturesAnnounced) {
        m_picturesAnnounced = true;
        if (!report([&](MediaLoader *loader) { emit loader->addPicturesRoot(&m_pictureRoot); }))
            return true;
    }
    report([&](MediaLoader *loader) { emit loader->addPicture(&info, m_pictureRoot); });
    return true;
}

void MediaLoader::Import::loadDvds(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (m_cancelled)
            return;
        if (path.isEmpty() || !reportDvd(path))
            reportInvalid(path);
    }
}

bool MediaLoader::Import::reportDvd(const QString &path)
{
    std::optional<::Media::DvdDisc> disc = ::Media::readDvd(path);
    if (!disc)
        return false;
    // A receiver of addDVDRoot fills in the row, and the titles below pass it on. The signal must
    // therefore have been handled by the time report() returns.
    int row = -1;
    if (!report([&](MediaLoader *loader) { emit loader->addDVDRoot(path, &row); }))
        return true;
    for (::Media::Record &record : disc->titles) {
        TitleInfo title(std::move(record.props), std::move(record.streams), std::move(record.chapters));
        if (!report([&](MediaLoader *loader) { emit loader->addDVDTitle(&title, row); }))
            break;
    }
    // Also true when the titles were cut short: the result says whether the disc could be read.
    return true;
}

// A sheet over sound files is one medium with its tracks as chapters; a sheet over a BINARY file is an audio CD.
bool MediaLoader::Import::reportCueSheet(const QString &path)
{
    if (std::optional<::Media::Record> record = ::Media::cueSheetRecord(path)) {
        IMediaInfoWithChapters info = toInfo(std::move(*record));
        report([&](MediaLoader *loader) { emit loader->addAVItem(path, &info); });
        return true;
    }
    return reportAudioCd(path, true);
}

bool MediaLoader::Import::reportAudioCd(const QString &path, bool withCdText)
{
    std::optional<::Media::AudioCd> disc = ::Media::readAudioCd(path);
    if (!disc)
        return false;
    // Taken out first, because toInfo() moves the properties away.
    const QString url = disc->record.props.value(Key::Url).toString();
    IMediaInfoWithChapters info = toInfo(std::move(disc->record));
    int row = -1;
    if (!report([&](MediaLoader *loader) { emit loader->CDLoaded(url, &info, &row); }))
        return true;
    // The text comes second, as it refers to the row that CDLoaded handed back.
    if (withCdText && disc->cdText) {
        IMediaInfoWithChapters text = toInfo(std::move(*disc->cdText));
        report([&](MediaLoader *loader) { emit loader->CDDBLoaded(row, &text); });
    }
    return true;
}

void MediaLoader::Import::loadAudioCds(const QStringList &paths, bool withCdText)
{
    for (const QString &path : paths) {
        if (m_cancelled)
            return;
        const ::Media::Location location = ::Media::Location::parse(path);
        // An audio CD location is reduced to the disc's own path, and other input is used as it
        // stands. A failure is reported with the path as given, so that the caller recognises it.
        const QString disc = location.kind == ::Media::Location::Kind::AudioCd ? location.path : path;
        if (disc.isEmpty() || !reportAudioCd(disc, withCdText))
            reportInvalid(path);
    }
}

void MediaLoader::Import::loadBluRay(const QString &path)
{
    std::optional<::Media::BluRayDisc> disc = path.isEmpty() ? std::nullopt : ::Media::readBluRay(path);
    if (!disc) {
        reportInvalid(path);
        return;
    }
    int root = -1;
    if (!report([&](MediaLoader *loader) { emit loader->addBDRoot(path, &root); }))
        return;
    for (::Media::Record &title : disc->titles) {
        const QString url = title.props.value(Key::Url).toString();
        IMediaInfoWithChapters info = toInfo(std::move(title));
        // A false result ends the import of the disc; titles already sent stay with the receiver.
        if (!report([&](MediaLoader *loader) { emit loader->addBDTitle(url, &info, root); }))
            return;
    }
}

// Disc databases need a network service, which this system does not use: what a CD tells of itself in its CD-Text
// comes in their place, and DVDs tell nothing.
void MediaLoader::Import::retrieveDiscInfo(const QList<Disc> &discs, const QList<int> &rows)
{
    // The lists run in step, rows[i] being the row of discs[i]; with three discs and two rows the
    // third disc is left out. A disc that cannot be read or has no text is passed over without an
    // invalid report, since its row exists already.
    for (qsizetype i = 0; i < discs.size() && i < rows.size() && !m_cancelled; ++i) {
        if (discs[i].kind != Disc::AudioCd)
            continue;
        const ::Media::Location location = ::Media::Location::parse(discs[i].url);
        std::optional<::Media::AudioCd> disc = ::Media::readAudioCd(location.path);
        if (!disc || !disc->cdText)
            continue;
        IMediaInfoWithChapters text = toInfo(std::move(*disc->cdText));
        report([&](MediaLoader *loader) { emit loader->CDDBLoaded(rows[i], &text); });
    }
}
