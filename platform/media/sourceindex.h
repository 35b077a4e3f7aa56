#pragma once

#include "media/record.h"

#include <QString>

#include <atomic>
#include <optional>

class QFileInfo;

// The index of a source: its probe record with the exact length, counted by reading the source through once where
// its header only estimates it (program streams, transport streams, files cut short). The frame server takes a
// source's length and streams from its index when there is one, and probes it itself when there is none; the engine
// takes a file's facts from it instead of probing. An index makes opening faster, and a source played to its end
// exact; nothing waits for one.
//
// Each index is one small JSON file in the index folder, named after the source's absolute path, size and time of
// last change, so that a changed source has no index until it is indexed again. Files are written whole or not at
// all. Reading and writing them needs no FFmpeg; building one (build) lies in the media library, which probes.
namespace Media::SourceIndex {

// The file that holds, or would hold, the source's index; empty when the source does not exist or the folder is
// empty.
QString indexFile(const QString &folder, const QString &sourcePath);

// The index of the source, when the folder holds a current one.
std::optional<Record> read(const QString &folder, const QString &sourcePath);

// The record as a probe of the source gives it now, with the length its header states rather than the exact one:
// what the engine would have probed itself. None also for an index written before it kept the header's length.
std::optional<Record> readProbed(const QString &folder, const QString &sourcePath);

// Writes the index of the source from its probe record, with the exact length when it differs from the header's.
// The index names the source by its size and time of change as source holds them, taken before it was read, so that
// a source changed while it was read is not taken for what was read. False, with the reason, when the file cannot be
// written.
bool write(const QString &folder, const QFileInfo &source, const Record &probed, std::optional<qint64> exactMs,
           QString *error = nullptr);

// The length that a record gives, in milliseconds; 0 when it gives none.
qint64 lengthMs(const Record &record);

// Probes the source, counts its length where the header does not give it exactly, and writes the index. False, with
// the reason, when the source cannot be read or the file cannot be written, or when stop was set before the source
// was read through (counting a long program stream reads all of it); then nothing is written.
bool build(const QString &folder, const QString &sourcePath, QString *error = nullptr,
           const std::atomic_bool *stop = nullptr);

} // namespace Media::SourceIndex
