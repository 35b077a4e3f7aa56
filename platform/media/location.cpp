/*
 * Splits the text that names a source into kind, path and number, and joins them again. parse()
 * tries the fixed prefixes first, then whether the text is an existing file, and only then the
 * endings that mark a disc, track or title; that order settles texts that fit several forms.
 * toString() writes from the same constants, but drops the DirectShow prefix and always gives a
 * DVD title a scheme.
 */
#include "media/location.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Media {
namespace {

constexpr QLatin1StringView BluRayPrefix{"file://bdfile://"};
constexpr QLatin1StringView DvdScheme{"dvd://"};
constexpr QLatin1StringView DvdImageScheme{"dvdiso://"};
constexpr QLatin1StringView DirectShowPrefix{"DS:\\\\"};
constexpr QLatin1StringView TitleQuery{"?pgc="};
constexpr QLatin1StringView CdQuery{"?cdda"};

// A number made of digits only, or nullopt.
std::optional<int> plainNumber(QStringView text)
{
    // Nine digits at most, so that the value fits an int; signs and spaces are refused too.
    if (text.isEmpty() || text.size() > 9
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return text.toInt();
}

// True for an existing file that is not an .ifo; a folder or a missing path is not an image.
bool isDvdImageFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.suffix().compare(u"ifo", Qt::CaseInsensitive) != 0;
}

bool isBluRayPlaylist(const QString &path)
{
    static const QRegularExpression playlist(QStringLiteral("/BDMV/PLAYLIST/[^/]+\\.mpls$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return playlist.match(path).hasMatch();
}

// "<path>?pgc=N", the title given as a query; a path without it names no title.
Location dvdTitle(const QString &rest, std::optional<bool> image)
{
    Location location{Location::Kind::DvdTitle, rest};
    const qsizetype query = rest.lastIndexOf(TitleQuery);
    if (query >= 0) {
        // "/films/a.iso?pgc=3" gives the path "/films/a.iso" and number 3. If what follows is not
        // a plain number, the query stays part of the path.
        if (const auto number = plainNumber(QStringView(rest).mid(query + TitleQuery.size()))) {
            location.path = rest.left(query);
            location.number = *number;
        }
    }
    // Must follow the cut above, since the disk is asked about the path without its query.
    location.image = image.value_or(isDvdImageFile(location.path));
    return location;
}

bool startsWithCaseless(const QString &text, QLatin1StringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

Location Location::parse(const QString &text)
{
    if (text.startsWith(BluRayPrefix))
        return {Kind::BluRayTitle, text.mid(BluRayPrefix.size())};
    if (text.startsWith(DirectShowPrefix))
        return {Kind::File, text.mid(DirectShowPrefix.size())};
    if (startsWithCaseless(text, DvdImageScheme))
        return dvdTitle(text.mid(DvdImageScheme.size()), true);
    if (startsWithCaseless(text, DvdScheme))
        return dvdTitle(text.mid(DvdScheme.size()), false);

    const QFileInfo info(text);
    // A file that exists wins over the forms below, so one really named "a|2" opens as itself.
    if (info.exists())
        return {isBluRayPlaylist(text) && info.isFile() ? Kind::BluRayTitle : Kind::File, text};

    if (text.endsWith(CdQuery))
        return {Kind::AudioCd, text.chopped(CdQuery.size())};
    if (const qsizetype cd = text.lastIndexOf(CdQuery + u'/'); cd >= 0) {
        static const QRegularExpression trackNumber(QStringLiteral("(\\d+)"));
        // The first run of digits in the name is the track: "/dev/sr0?cdda/Track 07.wav" gives
        // "/dev/sr0" and 7. A name without digits gives 0.
        const QString fileName = text.mid(cd + CdQuery.size() + 1);
        const auto match = trackNumber.match(fileName);
        return {Kind::CdTrack, text.left(cd), match.hasMatch() ? match.captured(1).toInt() : 0};
    }
    // "album.cue|3" is track 3 of "album.cue"; text after the bar that is not a number falls
    // through to the forms below.
    if (const qsizetype bar = text.lastIndexOf(u'|'); bar >= 0) {
        if (const auto number = plainNumber(QStringView(text).mid(bar + 1)))
            return {Kind::CueTrack, text.left(bar), *number};
    }
    // No scheme says whether this is an image or a folder, so dvdTitle() looks at the disk.
    if (text.contains(TitleQuery))
        return dvdTitle(text, std::nullopt);
    return {Kind::File, text};
}

QString Location::cdTrackFileName(int track)
{
    // Pads to two digits, so 7 gives "Track 07.wav"; parse() reads the number back from this name.
    return QStringLiteral("Track %1.wav").arg(track, 2, 10, QLatin1Char('0'));
}

QString Location::toString() const
{
    switch (kind) {
    case Kind::File:
        return path;
    case Kind::DvdTitle: {
        QString text = (image ? DvdImageScheme : DvdScheme) + path;
        // Number 0 stands for no title named, and is left out so that parse() finds none either.
        if (number > 0)
            text += TitleQuery + QString::number(number);
        return text;
    }
    case Kind::BluRayTitle:
        return BluRayPrefix + path;
    case Kind::AudioCd:
        return path + CdQuery;
    case Kind::CdTrack:
        return path + CdQuery + u'/' + cdTrackFileName(number);
    case Kind::CueTrack:
        return path + u'|' + QString::number(number);
    }
    return path;
}

} // namespace Media
