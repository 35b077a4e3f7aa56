#pragma once

#include "items/oxmglobal.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>

// The rules of the edit controller as functions of plain values, so that each is tested by a table without a
// model. The members in editcontroller.h read the values from the tree and call these. Each is defined in the file
// of its concern.
namespace EditRules {

// --- Transition lengths (controllers/transitions.cpp) ---
// The length of an enabled transition between two pictures: the remembered length once the shorter picture holds
// three times it, a third of the shorter picture when the current length no longer fits, else the current one.
qint64 fittedTransitionLength(qint64 shorterMs, qint64 lengthMs, qint64 rememberedMs);

// --- Joining (controllers/joins.cpp) ---
// The kind of the joined root that a first member of that kind makes; UnknownFile when none is made. A segment
// joins as video when it is a video node.
ItemDefines::ITEM_TYPE joinedRootKind(ItemDefines::ITEM_TYPE firstMemberKind, bool firstMemberIsVideo);

// --- Cloning (controllers/clones.cpp) ---
// The number of the next clone of base among the sibling names: one more than the largest n of a name that is
// exactly base followed by "(n)", n of one to four digits; 1 when there is none.
int nextCloneNumber(const QString &base, const QStringList &siblingNames);
// "base(n)", filled in one step, so that a base holding "%1" stays as it is.
QString cloneName(const QString &base, int number);

// --- Moving (controllers/moves.cpp) ---
enum class MoveEdge { Top, Bottom };
// Whether a row cannot take one more step: the first row, or the row just below a profile folder, at the top; the
// last row at the bottom; a profile folder at both.
bool atMoveEdge(MoveEdge edge, int row, int childCount, bool belowProfileFolder, bool isProfileFolder);

// --- Queries (controllers/selectionqueries.cpp) ---
// A bit rate text such as "128k" without its unit letter, as an integer; 0 when the rest is no number.
int bitrateNumber(const QString &text);

// --- Display time of pictures (controllers/timedelay.cpp) ---
// The run of decimal digits at the start of the text as a 32-bit number; 0 without digits or when it does not fit.
int leadingMilliseconds(const QString &text);
// The display time as a profile keeps it: a whole number or a text, never a floating number, whose text ("1e+06")
// would read back as another time.
QVariant storedTimeDelay(const QVariant &value);

// --- Apply to all (controllers/applytoall.cpp) ---
// The profile parameters that stay a task's own when another profile is copied over it: its file name, its tags,
// lyrics and cover, and the display time of pictures. A key the task lacked stays absent.
std::span<const QLatin1StringView> taskOwnProfileParams();

} // namespace EditRules
