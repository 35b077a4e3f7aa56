#pragma once

#include "media/record.h"

#include <QString>

#include <optional>

// The index of a source: its probe record with the exact length, counted by reading the source through once where
// its header only estimates it (program streams, transport streams, files cut short). The frame server takes a
// source's length and streams from its index when there is one, and probes it itself when there is none: an index
// makes opening faster and a source played to its end exact, never possible.
//
// Each index is one small JSON file in the index folder, named after the source's absolute path, size and time of
// last change, so that a changed source has no index until it is indexed again. Files are written whole or not at
// all.
namespace Media::SourceIndex {

// The file that holds, or would hold, the source's index; empty when the source does not exist or the folder is
// empty.
QString indexFile(const QString &folder, const QString &sourcePath);

// The index of the source, when the folder holds a current one.
std::optional<Record> read(const QString &folder, const QString &sourcePath);

// The length that a record gives, in milliseconds; 0 when it gives none.
qint64 lengthMs(const Record &record);

// Probes the source, counts its length where the header does not give it exactly, and writes the index. False, with
// the reason, when the source cannot be read or the file cannot be written.
bool build(const QString &folder, const QString &sourcePath, QString *error = nullptr);

} // namespace Media::SourceIndex
