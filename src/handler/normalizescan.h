#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the DVD volume scan, apart from the dialog and its process: the tool's argument list and the reading
// of its progress lines. Defined in handler/normalizescan.cpp.
namespace NormalizeScan {

// The DVD reader options the scan passes on, in the order the tool receives them.
inline constexpr QLatin1StringView ScanOptions[] = {
    QLatin1StringView("-volume"),     QLatin1StringView("-downsampling"), QLatin1StringView("-detect_24hz"),
    QLatin1StringView("-force_24hz"), QLatin1StringView("-av_synch"),     QLatin1StringView("-deinterlace_ifo"),
    QLatin1StringView("-demacro"),    QLatin1StringView("-save_buffer"),  QLatin1StringView("-save_buffer_loc"),
    QLatin1StringView("-dolby"),      QLatin1StringView("-use_aspi"),     QLatin1StringView("-angle"),
    QLatin1StringView("-subtitle"),   QLatin1StringView("-audio_track"),
};

inline constexpr QLatin1StringView ProgressPrefix{"current_time: "};

// From the task's DVD input options (name, value, name, value...): each scan option the task has, with the value
// after it, in the table's order; then "-ss" with the start in seconds ('g', six digits: 0, 0.5) and "-ifo" with the
// source's local path.
QStringList arguments(const QStringList &dvdInputParams, qint64 startMs, const QString &sourcePath);

// The four values of one progress line.
struct Progress
{
    QString time;
    QString frame;
    QString volume;
    QString volumeLess;
};

// A line of the form "current_time: <time> f <frame> v <volume> l <less>", split at single blanks into exactly eight
// tokens; anything else is nullopt (a line with the prefix but another count is logged).
std::optional<Progress> parseProgress(const QString &line);

// The newest well-formed progress line of those waiting (oldest first), which are all used up: lines older than it
// are never parsed, newer ones without the prefix or with a bad count are dropped.
std::optional<Progress> takeNewestProgress(QStringList &lines);

// Cuts the bytes of the tool's error channel into lines across reads: an unfinished tail waits for the next read.
// The bytes are cut at the first NUL before they are decoded as UTF-8.
class LineSplitter
{
public:
    // The complete lines of this read, oldest first, empty ones included.
    QStringList feed(const QByteArray &bytes);
    QString partialLine() const { return m_partialLine; }

private:
    QString m_partialLine;
};

} // namespace NormalizeScan
