// The layout as a graph: what every technique of the ladder works on.
//
// A cell here is a physical cell. Boards that overlap store one physical cell in each board
// that holds it (BoardLinks joins the copies); the graph keeps it once and remembers every
// copy, so a step can name and draw it on every board. A house is a set of cells that must
// hold distinct values: the rows, columns and (unless NoStandardBoxes) boxes of every board,
// then every custom region (which may span boards). Cells are numbered by their first copy
// in board order, column by column; houses in the order just given.
//
// A technique written against this graph knows nothing of boards: two cells are peers when
// a house holds both, and a value must appear in a house only when the house is full (as many
// cells as values, every cell able to hold each of them). Naked patterns work in any house;
// hidden ones, pointing and fish need full houses.
//
// Links that contradict themselves (a physical cell twice in one house, as when two cells of
// one row are joined) make no graph: `cannot` says why in plain words.
#pragma once

#include "model/LayoutModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quadrel::logic {

// One bit per value: bit v-1 is value v. A cell holds at most 64 values.
using Mask = std::uint64_t;
constexpr int MaxValues = 64;

constexpr Mask Bit(int value)
{
    return Mask{1} << (value - 1);
}
// Inline bit arithmetic where the target has no popcount instruction: the builtin would become
// a library call, and the techniques count values more than anything else.
inline int CountValues(Mask m)
{
#if defined(__POPCNT__)
    return __builtin_popcountll(m);
#else
    m = m - ((m >> 1) & 0x5555555555555555ULL);
    m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((m * 0x0101010101010101ULL) >> 56);
#endif
}
inline int LowestValue(Mask m)
{
    return m == 0 ? 0 : __builtin_ctzll(m) + 1;
}

enum class HouseKind
{
    Row,
    Column,
    Box,
    Region,
};

struct House
{
    HouseKind kind = HouseKind::Row;
    int board = 0;          // 0-based; for a region the board of its first cell
    int index = 0;          // row, column or box on the board, or the region's index in Layout::Regions
    std::vector<int> cells; // ascending, each once
    bool full = false;      // every value 1..cells.size() must appear in it
};

// Two houses that share two cells or more (a box and a row, a region and a column, the same
// box of two boards).
struct Crossing
{
    int a = 0;
    int b = 0;
    std::vector<int> cells; // the shared cells, ascending
};

struct LogicGraph
{
    std::vector<std::vector<CellRef>> copies; // per cell: every copy in board order; [0] names it
    std::vector<int> values;                  // per cell: it may hold 1..values
    std::vector<House> houses;
    std::vector<std::vector<int>> housesOf; // per cell, ascending
    std::vector<std::vector<int>> peers;    // per cell: every other cell of its houses, ascending
    std::vector<Crossing> crossings;
    std::vector<std::vector<int>> cellIndex; // per board: x * CellsY + y -> cell
    std::vector<int> cellsY;                 // per board
    std::string cannot;                      // why the layout makes no graph; empty when it does
    // Per cell a row of bits, one per cell it sees: the techniques ask "do these see each other"
    // more than anything else. Left empty on layouts too large for a square of bits.
    std::vector<std::uint64_t> seesBits;
    std::size_t seesWords = 0; // words per row

    bool ok() const { return cannot.empty(); }
    int size() const { return static_cast<int>(copies.size()); }
    // The cell at a board's (x, y), or -1 outside the layout.
    int CellAt(int board, int x, int y) const;
    // Peers: a house holds both (a cell does not see itself).
    bool Sees(int a, int b) const
    {
        if (seesBits.empty())
            return SeesByPeers(a, b);
        const std::size_t bit = static_cast<std::size_t>(b);
        return (seesBits[static_cast<std::size_t>(a) * seesWords + bit / 64] >> (bit % 64) & 1) != 0;
    }
    bool SeesByPeers(int a, int b) const;
    Mask AllValues(int cell) const;
};

LogicGraph BuildGraph(const Layout& layout);

// The graph of some boards alone (ascending; one group of JoinedBoards, say): its cells and
// houses keep the layout's board numbers, so steps name them as on the whole layout, and
// CellAt gives -1 on the other boards.
LogicGraph BuildGraph(const Layout& layout, const std::vector<int>& boards);

} // namespace quadrel::logic
