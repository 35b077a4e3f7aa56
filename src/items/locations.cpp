/*
 * Turns source locations into schemes, native paths and display names, and tells audio, video and
 * pictures apart by extension. urlScheme() classifies the text; decodeUrl() uses the answer to
 * choose which escapes to undo and which prefix to drop, and urlName() builds on both. The disk is
 * asked only to tell a folder from a file when there is no scheme, and to see whether a path with
 * escapes exists as written.
 */
#include "items/oxmconverttaskutils.h"

#include "framework/oxpref.h"
#include "media/location.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr QLatin1StringView SchemeSeparator{"://"};
constexpr QLatin1StringView DiscFileMark{"file://bdfile"};
constexpr QLatin1StringView DiscFilePrefix{"file://bdfile://"};
constexpr QLatin1StringView DiscFileScheme{"bdfile"};
constexpr QLatin1StringView DvdScheme{"dvd"};
constexpr QLatin1StringView FolderScheme{"folder"};
constexpr QLatin1StringView FileScheme{"file"};

struct Escape
{
    QLatin1StringView text;
    QLatin1StringView character;
};

// In this order: a DVD location writes one separator as "%2F%5C".
constexpr Escape DvdEscapes[] = {{QLatin1StringView("%3A"), QLatin1StringView(":")},
                                 {QLatin1StringView("%2F%5C"), QLatin1StringView("/")},
                                 {QLatin1StringView("%2F"), QLatin1StringView("/")},
                                 {QLatin1StringView("%5C"), QLatin1StringView("/")}};
// Lacks the pair "%2F%5C", which therefore becomes two slashes outside DVD locations.
// holdsEscape() searches this table for DVD locations too; that works because the pair begins with
// "%2F".
constexpr Escape Escapes[] = {{QLatin1StringView("%3A"), QLatin1StringView(":")},
                              {QLatin1StringView("%2F"), QLatin1StringView("/")},
                              {QLatin1StringView("%5C"), QLatin1StringView("/")}};

template <std::size_t N>
QString decoded(QString text, const Escape (&escapes)[N])
{
    // Replaces in table order and case-sensitively: "%3a" stays as it is.
    for (const Escape &escape : escapes)
        text.replace(escape.text, escape.character);
    return text;
}

bool holdsEscape(const QString &text)
{
    return std::any_of(std::begin(Escapes), std::end(Escapes),
                       [&text](const Escape &escape) { return text.contains(escape.text); });
}

// Our loader escapes nothing: a path that exists as written is taken as written, escapes and all.
bool literalPathExists(const QString &url)
{
    const QString path = Media::Location::parse(url).path;
    // The escape test comes first, so the disk is asked only when the path has something to
    // decode.
    return holdsEscape(path) && QFileInfo::exists(path);
}

QString withoutScheme(QString url, const QString &scheme)
{
    return url.remove(scheme == DiscFileScheme ? QString(DiscFilePrefix) : scheme + SchemeSeparator);
}

bool hasExtensionIn(const QString &path, const char *const *first, const char *const *last)
{
    // Upper-casing lets "clip.Mp4" match the entry "MP4", so new list entries must be upper case.
    // A path ending in a dot matches nothing.
    const QString extension = path.mid(path.lastIndexOf(u'.') + 1).toUpper();
    return !extension.isEmpty() && std::any_of(first, last, [&extension](const char *entry) {
        return extension == QLatin1StringView(entry);
    });
}

QString toolPath(const char *name)
{
    return OxPref::appDir() + u'/' + QLatin1StringView(name);
}

} // namespace

// The header declares the three lists without a length, so std::end() compiles only below these
// definitions. "MP4" and "MPA" are in the video list too: isAudio() and isVideo() can both be true
// for one file.
const char *const OxmConvertTaskUtils::ppszSupportAudioTypes[] = {"ACC", "AIFF", "AIF", "AC3", "APE", "CUE",
                                                                  "AU",  "FLAC", "MPA", "MP2", "MP3", "OGG",
                                                                  "RA",  "WAV",  "WMA", "CDA", "M4A", "MP4"};
const char *const OxmConvertTaskUtils::ppszSupportVideoTypes[] = {
    "3GP", "3G2",    "ASF",  "AVI",   "DV",   "DIF",  "VOB",  "FLV",  "M2TS", "MTS", "M4V", "SWF",
    "MKV", "DVR-MS", "MJPG", "MJPEG", "MOD",  "MPG",  "MPEG", "MPA",  "DAT",  "MP4", "TS",  "MPV",
    "NUT", "NSV",    "MOV",  "QT",    "H261", "H264", "RM",   "RMVB", "WMV",  "YUV"};
const char *const OxmConvertTaskUtils::ppszSupportImageTypes[] = {"JPG", "JPEG", "BMP", "TIFF",
                                                                  "GIF", "PNG",  "XPM", "TIF"};

QString OxmConvertTaskUtils::urlScheme(const QString &url)
{
    // Tested before the general "://" search, which would report such a text as "file".
    if (url.contains(DiscFileMark))
        return DiscFileScheme;
    if (const qsizetype separator = url.indexOf(SchemeSeparator); separator >= 0)
        return url.left(separator);
    return QFileInfo(url).isDir() ? QString(FolderScheme) : QString(FileScheme);
}

QString OxmConvertTaskUtils::decodeUrl(const QString &url)
{
    // Asked on every paint of the location column: a plain path costs no look at the disk.
    if (!url.contains(SchemeSeparator))
        return QDir::toNativeSeparators(url);
    const QString scheme = urlScheme(url);
    QString path = url;
    if (holdsEscape(url) && !literalPathExists(url))
        path = scheme == DvdScheme ? decoded(url, DvdEscapes) : decoded(url, Escapes);
    return QDir::toNativeSeparators(withoutScheme(path, scheme));
}

QString OxmConvertTaskUtils::urlName(const QString &url)
{
    const QString scheme = urlScheme(url);
    QString name = url;
    // Folders and discs show their whole location.
    if (scheme == FileScheme || scheme == DiscFileScheme) {
        name = decodeUrl(url);
        name = name.mid(name.lastIndexOf(u'/') + 1);
    }
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return name;
}

bool OxmConvertTaskUtils::isAudio(const QString &path)
{
    return hasExtensionIn(path, std::begin(ppszSupportAudioTypes), std::end(ppszSupportAudioTypes));
}

bool OxmConvertTaskUtils::isVideo(const QString &path)
{
    return hasExtensionIn(path, std::begin(ppszSupportVideoTypes), std::end(ppszSupportVideoTypes));
}

bool OxmConvertTaskUtils::isPicture(const QString &path)
{
    return hasExtensionIn(path, std::begin(ppszSupportImageTypes), std::end(ppszSupportImageTypes));
}

QString OxmConvertTaskUtils::s_encCmd()
{
    // Kept from the first call on, so OxPref::appDir() must have its final value by then.
    static const QString path = QDir::toNativeSeparators(toolPath("enc"));
    return path;
}

QString OxmConvertTaskUtils::s_oxminfoCmd()
{
    static const QString path = toolPath("oxminfo");
    return path;
}

QString OxmConvertTaskUtils::s_oxmdeviceCmd()
{
    static const QString path = toolPath("oxmdevice");
    return path;
}
