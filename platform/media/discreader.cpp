/*
 * Turns a location text into a Location and finds the reader for it. resolveLocation settles the
 * kind and the title number; DiscReader::open then switches on the kind, hands over to one opener
 * and passes its reason on when no reader came back. Plain files and whole audio CDs are refused
 * there.
 */
#include "media/discreader.h"

#include "media/discreaders.h"
#include "media/dvd.h"

#include <QFileInfo>

namespace Media {

Location resolveLocation(const QString &text, const QString &title)
{
    Location location = Location::parse(text);
    const auto dvdRoot = [&location] {
        return QFileInfo(location.path).isDir() || location.path.endsWith(u".ifo", Qt::CaseInsensitive)
               || isDvdImage(location.path);
    };
    // dvdRoot stands last because it may have to open the file to look for a DVD.
    if (location.kind == Location::Kind::File && !title.isEmpty() && dvdRoot()) {
        location.kind = Location::Kind::DvdTitle;
        location.image = isDvdImage(location.path);
    }
    if (location.kind == Location::Kind::DvdTitle && !title.isEmpty())
        location.number = title.toInt();
    // A title text that is no number, such as "abc", converts to 0 and so becomes 1 here too.
    if (location.kind == Location::Kind::DvdTitle && location.number <= 0)
        location.number = 1; // a DVD named without a title plays its first
    return location;
}

std::unique_ptr<DiscReader> DiscReader::open(const Location &location, const Options &options, QString *error)
{
    QString reason;
    std::unique_ptr<DiscReader> reader;
    switch (location.kind) {
    case Location::Kind::DvdTitle:
        reader = openDvdTitle(location, options, &reason);
        break;
    case Location::Kind::File:
    case Location::Kind::AudioCd:
        reason = QStringLiteral("%1 names no disc title or track").arg(location.toString());
        break;
    case Location::Kind::CdTrack:
        reader = openCdTrack(location, options, &reason);
        break;
    case Location::Kind::CueTrack:
        reader = openCueTrack(location, options, &reason);
        break;
    case Location::Kind::BluRayTitle:
        reader = openBluRayTitle(location, options, &reason);
        break;
    }
    if (!reader && error)
        *error = reason;
    return reader;
}

} // namespace Media
