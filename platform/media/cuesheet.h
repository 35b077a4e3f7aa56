#pragma once

#include "media/record.h"

#include <QString>

#include <optional>

namespace Media {

// One track of a CUE sheet, with the file that holds its sound found on disk.
struct CueTrack
{
    int number = 0; // from 1, in the order of the sheet
    QString file;   // empty when the sheet's FILE cannot be found
    qint64 startMs = 0;
    std::optional<qint64> lengthMs; // to the end of its file when unknown
    QVariantMap tags;
};

struct CueSheet
{
    QVariantMap tags; // of the whole sheet
    QList<CueTrack> tracks;
};

// Reads a sheet with libcue. Its FILE entries are looked up beside it without regard to case.
std::optional<CueSheet> readCueSheet(const QString &path, QString *error = nullptr);

// The record of a sheet over sound files that FFmpeg reads: the sound's one audio stream, no video, and a chapter
// for each track with its tags. Null for a sheet over a CD image or files that cannot be read.
std::optional<Record> cueSheetRecord(const QString &path, QString *error = nullptr);

} // namespace Media
