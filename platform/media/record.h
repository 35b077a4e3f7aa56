#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace Media {

// What is known of one medium: its properties, its streams in container order and its chapters. The keys are those
// of recordkeys.h and the tags of tagkeys.h.
struct Record
{
    QVariantMap props;
    QList<QVariantMap> streams;
    QList<QVariantMap> chapters;
};

// Milliseconds as "hh:mm:ss.zzz"; hours may pass 99.
QString timeText(qint64 ms);
// A rate or ratio as short decimal text: 29.97, 25, 23.976.
QString shortDecimal(double value);

// Reads a media file's header and enough of its data to know its streams. Only local files are opened. Null with
// the reason in error when it is no medium that FFmpeg reads.
std::optional<Record> probeFile(const QString &path, QString *error = nullptr);
// The same with the demultiplexer named by FFmpeg's short name ("mpegts", "h264"), for data that its name and
// content do not tell; an empty name guesses as above.
std::optional<Record> probeFile(const QString &path, const QString &format, QString *error = nullptr);

} // namespace Media
