#pragma once

#include <array>
#include <optional>

namespace Oxm {

// The lines the task list draws between its cells; both cell delegates keep it as two flags.
enum TaskItemViewGrid : int {
    ColumnLines = 0, // at the right edge of each cell, none after the last visible column
    RowLines = 1,    // at the bottom edge of each cell
    BothLines = 2,
    NoLines = 3,
};

// The two flags of a grid mode, column lines first.
struct GridLines
{
    bool columnLines = false;
    bool rowLines = false;
};

namespace GridTable {
struct Mode
{
    TaskItemViewGrid grid;
    GridLines lines;
};
inline constexpr std::array<Mode, 4> modes{{
    {ColumnLines, {true, false}},
    {RowLines, {false, true}},
    {BothLines, {true, true}},
    {NoLines, {false, false}},
}};
} // namespace GridTable

// The flags of a mode; nothing for a value that is no mode.
constexpr std::optional<GridLines> gridLines(int grid)
{
    for (const GridTable::Mode &mode : GridTable::modes)
        if (mode.grid == grid)
            return mode.lines;
    return std::nullopt;
}

constexpr TaskItemViewGrid gridOf(GridLines lines)
{
    for (const GridTable::Mode &mode : GridTable::modes)
        if (mode.lines.columnLines == lines.columnLines && mode.lines.rowLines == lines.rowLines)
            return mode.grid;
    return NoLines;
}

} // namespace Oxm
