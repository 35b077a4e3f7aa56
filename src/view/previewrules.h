#pragma once

#include "player/previewcellinfo.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The preview manager's rules as functions of plain values, tested by tables without a player or a task list. The
// members in oxmplayermgr.h read the values and call these. Defined in view/previewrules.cpp.
namespace PreviewRules {

// The volume factor that plays the sound unchanged.
inline constexpr int UnityVolume = 256;

// The script file for the number in the folder: the number as an unsigned 64-bit value in lower-case hexadecimal,
// without leading zeros, with ".avs" ("ff.avs" for 255; sixteen digits for a negative number).
QString scriptFileName(const QString &folder, qint64 n);

// A profile's "vol" as the player's factor: UnityVolume when it is missing or no whole number; 0 stays 0.
int volumeFactor(const QVariant &vol);

// The player's DVD options: "dvd info,enable,1", an empty field when emptyFieldFirst, then for the reader's
// options (names with their dash, and values, alternately) each name without its dash and each value, all joined by
// commas.
QString dvdOptionsText(const QStringList &readerOptions, bool emptyFieldFirst);

// Whether a location's scheme is a DVD's ("dvd", "dvdiso" and their kin): any that holds "dvd".
bool isDvdScheme(const QString &scheme);

// Where "?pgc=" begins in a DVD location; nullopt when it is missing or at the very start, which leaves the location
// whole and the player without DVD options.
std::optional<qsizetype> pgcPosition(const QString &location);

// The record of a whole preview script: from its start to its end, as long as the task.
PreviewCellInfo scriptCell(const QString &path, qint64 duration, bool modeFlag, int audioEditOff = 0);

// A colour of the effect model packed for the player: red + green * 256 + blue * 65536, each its low 8 bits.
int packedColour(const QVariant &colour);

// The player's font style of "sub_fontstyle", compared exactly; nullopt for any other text (the caller logs it and
// uses Regular).
std::optional<int> fontStyle(const QString &text);

// A subtitle's position or size from the picture height and the entry's factor, truncated.
int scaledToHeight(int height, double factor);

// The display aspect of a 3D output: width * factor / height, the factor 2 for output type 3, 0.5 for type 8 and
// 1 otherwise; nullopt for a height of 0, which leaves the clip's aspect as stored.
std::optional<double> threeDAspect(int width, int height, int outputType);

// The player's EXIF orientation (1 to 8) for a task's rotate_flip mode: quarter turns clockwise in bits 0 and 1, a
// left-right mirror after the turn in bit 2. 1, upright, for a mode out of range.
int exifOrientation(int rotateFlipMode);

// The record's embedded track (from 0) for the effect model's position of the chosen track (from 1, negative for
// none); -2, no sound of the source, when none is chosen.
int clipAudioTrack(int chosenPosition);

} // namespace PreviewRules
