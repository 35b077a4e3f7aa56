#pragma once

#include "scripts/mediainfokeys.h"

#include <QFileInfo>
#include <QString>

// What the record builders of the script maker share about opening a source.
namespace ScriptSource {

// The system decoder: its sources are opened by time, and the one-source script names them with a prefix.
inline constexpr QLatin1StringView DirectShowDecoder{"DS"};
inline constexpr QLatin1StringView DirectShowPrefix{"DS:\\\\"};

// ASF files and the system decoder seek by time; everything else frame by frame.
inline int seekMode(const QString &path, bool directShow)
{
    if (directShow || QFileInfo(path).suffix().compare(QLatin1StringView("WMV"), Qt::CaseInsensitive) == 0)
        return SeekMode::Timestamp;
    return SeekMode::Frames;
}

} // namespace ScriptSource
