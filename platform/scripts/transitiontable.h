#pragma once

#include "media/timeline.h"

#include <QStringView>

#include <array>
#include <optional>

// The built-in drawing of each named transition. The transition-name parser turns a part's transition into a
// pattern name ("Right to Left(Double Slide).pat"); each pattern name is a point of the few parametrised families
// of Media::TransitionFamily, so that it looks like its name.
//
// The pattern family in parentheses gives the family and what each picture does; the movement before it gives the
// direction. "Expand to Left" grows toward the left from the right edge, "Shrink to Left" shrinks toward the left
// edge; "Center to LeftRight" opens and "LeftRight to Center" closes along the horizontal axis.
namespace Transitions {

struct Row
{
    const char *pattern; // as the transition-name parser gives it
    Media::TransitionFamily family;
    Media::Direction direction;
    Media::WipeShape wipe;  // of a Wipe
    Media::Motion incoming; // of a Move: the next picture
    Media::Motion outgoing; // of a Move: the last picture
};

namespace Table {
using F = Media::TransitionFamily;
using D = Media::Direction;
using W = Media::WipeShape;
using M = Media::Motion;

// In the task list's order of transitions.
inline constexpr std::array<Row, 71> rows{{
    {"Dissolve.pat", F::Dissolve, D::None, W::Sweep, M::Stay, M::Stay},
    {"Right to Left(Double Slide).pat", F::Move, D::Left, W::Sweep, M::Slide, M::Slide},
    {"Bottom to Top(Double Slide).pat", F::Move, D::Up, W::Sweep, M::Slide, M::Slide},
    {"Left to Right(Double Slide).pat", F::Move, D::Right, W::Sweep, M::Slide, M::Slide},
    {"Top to Bottom(Double Slide).pat", F::Move, D::Down, W::Sweep, M::Slide, M::Slide},
    {"Right to Left(Slide In).pat", F::Move, D::Left, W::Sweep, M::Slide, M::Stay},
    {"Bottom to Top(Slide In).pat", F::Move, D::Up, W::Sweep, M::Slide, M::Stay},
    {"Left to Right(Slide In).pat", F::Move, D::Right, W::Sweep, M::Slide, M::Stay},
    {"Top to Bottom(Slide In).pat", F::Move, D::Down, W::Sweep, M::Slide, M::Stay},
    {"BottomRight to TopLeft(Slide In).pat", F::Move, D::UpLeft, W::Sweep, M::Slide, M::Stay},
    {"BottomLeft to TopRight(Slide In).pat", F::Move, D::UpRight, W::Sweep, M::Slide, M::Stay},
    {"TopRight to BottomLeft(Slide In).pat", F::Move, D::DownLeft, W::Sweep, M::Slide, M::Stay},
    {"TopLeft to BottomRight(Slide In).pat", F::Move, D::DownRight, W::Sweep, M::Slide, M::Stay},
    {"Right to Left(Slide Out).pat", F::Move, D::Left, W::Sweep, M::Stay, M::Slide},
    {"Bottom to Top(Slide Out).pat", F::Move, D::Up, W::Sweep, M::Stay, M::Slide},
    {"Left to Right(Slide Out).pat", F::Move, D::Right, W::Sweep, M::Stay, M::Slide},
    {"Top to Bottom(Slide Out).pat", F::Move, D::Down, W::Sweep, M::Stay, M::Slide},
    {"BottomRight to TopLeft(Slide Out).pat", F::Move, D::UpLeft, W::Sweep, M::Stay, M::Slide},
    {"BottomLeft to TopRight(Slide Out).pat", F::Move, D::UpRight, W::Sweep, M::Stay, M::Slide},
    {"TopRight to BottomLeft(Slide Out).pat", F::Move, D::DownLeft, W::Sweep, M::Stay, M::Slide},
    {"TopLeft to BottomRight(Slide Out).pat", F::Move, D::DownRight, W::Sweep, M::Stay, M::Slide},
    {"Right to Left(Wipe).pat", F::Wipe, D::Left, W::Sweep, M::Stay, M::Stay},
    {"Bottom to Top(Wipe).pat", F::Wipe, D::Up, W::Sweep, M::Stay, M::Stay},
    {"Left to Right(Wipe).pat", F::Wipe, D::Right, W::Sweep, M::Stay, M::Stay},
    {"Top to Bottom(Wipe).pat", F::Wipe, D::Down, W::Sweep, M::Stay, M::Stay},
    {"Center to LeftRight(Wipe).pat", F::Wipe, D::Horizontal, W::Open, M::Stay, M::Stay},
    {"Center to TopBottom(Wipe).pat", F::Wipe, D::Vertical, W::Open, M::Stay, M::Stay},
    {"BottomRight to TopLeft(Wipe In).pat", F::Wipe, D::UpLeft, W::Grow, M::Stay, M::Stay},
    {"BottomLeft to TopRight(Wipe In).pat", F::Wipe, D::UpRight, W::Grow, M::Stay, M::Stay},
    {"TopRight to BottomLeft(Wipe In).pat", F::Wipe, D::DownLeft, W::Grow, M::Stay, M::Stay},
    {"TopLeft to BottomRight(Wipe In).pat", F::Wipe, D::DownRight, W::Grow, M::Stay, M::Stay},
    {"LeftRight to Center(Wipe).pat", F::Wipe, D::Horizontal, W::Close, M::Stay, M::Stay},
    {"TopBottom to Center(Wipe).pat", F::Wipe, D::Vertical, W::Close, M::Stay, M::Stay},
    {"BottomRight to TopLeft(Wipe Out).pat", F::Wipe, D::UpLeft, W::Shrink, M::Stay, M::Stay},
    {"BottomLeft to TopRight(Wipe Out).pat", F::Wipe, D::UpRight, W::Shrink, M::Stay, M::Stay},
    {"TopRight to BottomLeft(Wipe Out).pat", F::Wipe, D::DownLeft, W::Shrink, M::Stay, M::Stay},
    {"TopLeft to BottomRight(Wipe Out).pat", F::Wipe, D::DownRight, W::Shrink, M::Stay, M::Stay},
    {"Expand to AllSide(Expand In).pat", F::Move, D::Centre, W::Sweep, M::Scale, M::Stay},
    {"Expand Horizontal(Expand In).pat", F::Move, D::Horizontal, W::Sweep, M::Scale, M::Stay},
    {"Expand Vertical(Expand In).pat", F::Move, D::Vertical, W::Sweep, M::Scale, M::Stay},
    {"Expand to Left(Expand In).pat", F::Move, D::Left, W::Sweep, M::Scale, M::Stay},
    {"Expand to Top(Expand In).pat", F::Move, D::Up, W::Sweep, M::Scale, M::Stay},
    {"Expand to Right(Expand In).pat", F::Move, D::Right, W::Sweep, M::Scale, M::Stay},
    {"Expand to Bottom(Expand In).pat", F::Move, D::Down, W::Sweep, M::Scale, M::Stay},
    {"Expand to TopLeft(Expand In).pat", F::Move, D::UpLeft, W::Sweep, M::Scale, M::Stay},
    {"Expand to TopRight(Expand In).pat", F::Move, D::UpRight, W::Sweep, M::Scale, M::Stay},
    {"Expand to BottomLeft(Expand In).pat", F::Move, D::DownLeft, W::Sweep, M::Scale, M::Stay},
    {"Expand to BottomRight(Expand In).pat", F::Move, D::DownRight, W::Sweep, M::Scale, M::Stay},
    {"Shrink Center(Shrink Out).pat", F::Move, D::Centre, W::Sweep, M::Stay, M::Scale},
    {"Shrink Horizontal(Shrink Out).pat", F::Move, D::Horizontal, W::Sweep, M::Stay, M::Scale},
    {"Shrink Vertical(Shrink Out).pat", F::Move, D::Vertical, W::Sweep, M::Stay, M::Scale},
    {"Shrink to Left(Shrink Out).pat", F::Move, D::Left, W::Sweep, M::Stay, M::Scale},
    {"Shrink to Top(Shrink Out).pat", F::Move, D::Up, W::Sweep, M::Stay, M::Scale},
    {"Shrink to Right(Shrink Out).pat", F::Move, D::Right, W::Sweep, M::Stay, M::Scale},
    {"Shrink to Bottom(Shrink Out).pat", F::Move, D::Down, W::Sweep, M::Stay, M::Scale},
    {"Shrink to TopLeft(Shrink Out).pat", F::Move, D::UpLeft, W::Sweep, M::Stay, M::Scale},
    {"Shrink to TopRight(Shrink Out).pat", F::Move, D::UpRight, W::Sweep, M::Stay, M::Scale},
    {"Shrink to BottomLeft(Shrink Out).pat", F::Move, D::DownLeft, W::Sweep, M::Stay, M::Scale},
    {"Shrink to BottomRight(Shrink Out).pat", F::Move, D::DownRight, W::Sweep, M::Stay, M::Scale},
    {"Right to Left(Expand vs Shrink).pat", F::Move, D::Left, W::Sweep, M::Scale, M::Scale},
    {"Bottom to Top(Expand vs Shrink).pat", F::Move, D::Up, W::Sweep, M::Scale, M::Scale},
    {"Left to Right(Expand vs Shrink).pat", F::Move, D::Right, W::Sweep, M::Scale, M::Scale},
    {"Top to Bottom(Expand vs Shrink).pat", F::Move, D::Down, W::Sweep, M::Scale, M::Scale},
    {"Right to Left(Expand vs Slide).pat", F::Move, D::Left, W::Sweep, M::Scale, M::Slide},
    {"Bottom to Top(Expand vs Slide).pat", F::Move, D::Up, W::Sweep, M::Scale, M::Slide},
    {"Left to Right(Expand vs Slide).pat", F::Move, D::Right, W::Sweep, M::Scale, M::Slide},
    {"Top to Bottom(Expand vs Slide).pat", F::Move, D::Down, W::Sweep, M::Scale, M::Slide},
    {"Right to Left(Slide vs Shrink).pat", F::Move, D::Left, W::Sweep, M::Slide, M::Scale},
    {"Bottom to Top(Slide vs Shrink).pat", F::Move, D::Up, W::Sweep, M::Slide, M::Scale},
    {"Left to Right(Slide vs Shrink).pat", F::Move, D::Right, W::Sweep, M::Slide, M::Scale},
    {"Top to Bottom(Slide vs Shrink).pat", F::Move, D::Down, W::Sweep, M::Slide, M::Scale},
}};
} // namespace Table

// The drawing of a pattern name, with its length still 0 and overlapping; none for a name that is none of ours (the
// generator then writes a cut). Names compare exactly.
std::optional<Media::Transition> forPattern(QStringView pattern);

} // namespace Transitions
