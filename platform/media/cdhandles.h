#pragma once

// The owner of libcdio's handle. Include only from this folder.

extern "C" {
#include <cdio/cdio.h>
#include <cdio/logging.h>
}

#include <QString>

#include <memory>

namespace Media::CdAudio {

struct Destroyer
{
    void operator()(CdIo_t *cd) const { cdio_destroy(cd); }
};
using Cd = std::unique_ptr<CdIo_t, Destroyer>;

// Opens a drive or a BIN/CUE image quietly. Null when it holds no disc with an audio track.
Cd openAudio(const QString &path);

// Four bytes of sound for each of the 44100 samples of a second.
inline constexpr int SectorsPerSecond = CDIO_CD_FRAMES_PER_SEC;
inline constexpr int SectorSize = CDIO_CD_FRAMESIZE_RAW;

inline qint64 msOfSectors(qint64 sectors)
{
    return sectors * 1000 / SectorsPerSecond;
}

} // namespace Media::CdAudio
