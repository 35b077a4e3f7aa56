#pragma once

#include <QChar>
#include <QList>
#include <QMap>
#include <QString>

class OxEffectItemData;
class OxmTaskItemData;

// One choice of the input panel: "displayname" (the shown text), "url" (the row's key: a track, subtitle or angle
// reference, or a mark) and, for audio rows, "tips" (an HTML tool tip). Rows of several tasks are matched by "url".
using InputRowMap = QMap<QString, QString>;
using InputRowList = QList<InputRowMap>;

namespace InputRow {

// The keys of a row map.
inline constexpr QLatin1StringView DisplayName{"displayname"};
inline constexpr QLatin1StringView Url{"url"};
inline constexpr QLatin1StringView Tips{"tips"};

// Row keys with a fixed meaning. The last three are fixed rows: picking one is reported, but the combo shows its
// last accepted row again.
inline constexpr QLatin1StringView None{"None"};
inline constexpr QLatin1StringView Auto{"Auto"};
inline constexpr QLatin1StringView Separator{"separator"};
inline constexpr QLatin1StringView FromFile{"fromfile"};
inline constexpr QLatin1StringView UserDefine{"userdefine"};

// What the multi-check combo stores under the no-check mark role.
inline constexpr QLatin1StringView MarkText{"mark"};

// The names by which the panel reports a choice, and by which the handler applies it.
inline constexpr QLatin1StringView AudioTrackChoice{"audio_track"};
inline constexpr QLatin1StringView SubtitleChoice{"subtitle"};
inline constexpr QLatin1StringView AngleChoice{"angle"};

// Exact and case-sensitive.
inline bool isFixedRow(const QString &key)
{
    return key == Separator || key == FromFile || key == UserDefine;
}

// Rows of the multi-check combo that carry no check box.
inline bool isUncheckableRow(const QString &key)
{
    return key == None || key == FromFile || key == UserDefine;
}

} // namespace InputRow

// The task's entries of an effect category ("Audio", "Subtitle"), in order, null ones left out; none without an
// effect model or an entry of that category. The rows of a task and the rows its selection shares are read from
// these alone.
QList<const OxEffectItemData *> effectEntries(const OxmTaskItemData &task, QLatin1StringView category);

// Index of the first row whose value under the key equals the value exactly; a row without the key never matches.
// -1 when none does.
int findItem(const QString &key, const QString &value, const InputRowList &rows);

// Groups the text's characters by width from its end, with the separator between groups ("abcdefg", 3, ',' gives
// "a,bcd,efg"). A text no longer than the width is logged and returned as it stands; a width below 1 returns it too.
QString SplitText(const QString &text, int width, QChar separator);

// The HTML tool tip of one audio track of a task; a null track shows "-" on every line. The two styles differ in how
// missing values read: the rows of the panel turn "N/A" into "-" and fall back on the task's own duration and sample
// rate; the host's DVD information keeps "N/A" and shows "-" for a missing duration or rate. Values from the track
// enter the tip escaped.
enum class AudioTipStyle { PanelRows, DvdInfo };
QString audioTip(const OxEffectItemData *track, const OxmTaskItemData &task, AudioTipStyle style);

// Two values of the tip, apart from the HTML, for table tests: a bit rate of "64000" is "64k", "0" or no number "-";
// a duration keeps what stands before its last ".".
namespace AudioTipValue {
QString bitrate(const QString &value);
QString duration(const QString &value);
} // namespace AudioTipValue
