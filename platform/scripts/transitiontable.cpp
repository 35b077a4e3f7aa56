/*
 * Looks a pattern name up by a linear scan of the constant table and copies the matching row's
 * drawing fields into a fresh transition, whose other members keep their defaults.
 */
#include "scripts/transitiontable.h"

#include <algorithm>

namespace Transitions {

std::optional<Media::Transition> forPattern(QStringView pattern)
{
    const auto *row = std::ranges::find_if(
        Table::rows, [pattern](const Row &candidate) { return pattern == QLatin1StringView(candidate.pattern); });
    if (row == Table::rows.end())
        return std::nullopt;
    Media::Transition transition;
    transition.family = row->family;
    transition.direction = row->direction;
    transition.wipe = row->wipe;
    transition.incoming = row->incoming;
    transition.outgoing = row->outgoing;
    return transition;
}

} // namespace Transitions
