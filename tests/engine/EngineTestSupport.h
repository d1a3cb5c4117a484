// Small helpers for setting up label states by hand.
#pragma once

#include "Engine.h"
#include "Fixtures.h"

#include <initializer_list>
#include <vector>

namespace quadrel::testing {

// A layout with units built and every label present, ready for a technique to run on.
inline Layout Prepared(Layout layout)
{
    layout.HelpMode = 0;
    PrepareLoadedLayout(layout);
    return layout;
}

inline CandidateSet& Labels(Layout& layout, int board, int x, int y)
{
    return layout.Boards[board].Candidates[x][y];
}

// Leaves exactly the given labels in the cell.
inline void Keep(Layout& layout, int board, int x, int y, std::initializer_list<int> values)
{
    auto& flags = Labels(layout, board, x, y).Flags;
    std::fill(flags.begin(), flags.end(), Byte{0});
    for (int v : values)
        flags[v - 1] = 1;
    RebuildCellList(layout, board, x, y);
}

inline void Drop(Layout& layout, int board, int x, int y, int value)
{
    Labels(layout, board, x, y).Flags[value - 1] = 0;
    RebuildCellList(layout, board, x, y);
}

inline bool Has(Layout& layout, int board, int x, int y, int value)
{
    return Labels(layout, board, x, y).Flags[value - 1] == 1;
}

// Every flag of every cell, to compare whole states.
inline std::vector<Byte> AllFlags(const Layout& layout)
{
    std::vector<Byte> flags;
    for (const auto& board : layout.Boards)
        for (const auto& column : board.Candidates)
            for (const auto& cell : column)
                flags.insert(flags.end(), cell.Flags.begin(), cell.Flags.end());
    return flags;
}

// Unit indexes of a single board with standard boxes.
constexpr int RowUnit(int y)
{
    return y;
}
constexpr int ColumnUnit(int x)
{
    return 9 + x;
}
constexpr int BoxUnit(int boxCol, int boxRow)
{
    return 18 + boxCol * 3 + boxRow;
}

} // namespace quadrel::testing
