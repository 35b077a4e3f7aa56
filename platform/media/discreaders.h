#pragma once

// The readers behind DiscReader::open, one for each kind of disc.

#include "media/discreader.h"

namespace Media {

std::unique_ptr<DiscReader> openDvdTitle(const Location &location, const DiscReader::Options &options, QString *error);

std::unique_ptr<DiscReader> openBluRayTitle(const Location &location, const DiscReader::Options &options,
                                            QString *error);

std::unique_ptr<DiscReader> openCdTrack(const Location &location, const DiscReader::Options &options, QString *error);

std::unique_ptr<DiscReader> openCueTrack(const Location &location, const DiscReader::Options &options, QString *error);

} // namespace Media
