#include "media/discreader.h"

#include "media/discreaders.h"

namespace Media {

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
