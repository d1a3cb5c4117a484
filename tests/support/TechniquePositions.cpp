#include "tests/support/TechniquePositions.h"

#include "logic/Ladder.h"
#include "tests/support/Fixtures.h"

#include <algorithm>
#include <stdexcept>

namespace quadrel::testing {

using logic::Bit;
using logic::Mask;

CandidatePosition::CandidatePosition(Layout l) : layout(std::move(l)), graph(logic::BuildGraph(layout))
{
    state = logic::StateFromValues(graph, std::vector<int>(static_cast<std::size_t>(graph.size()), 0));
}

void CandidatePosition::KeepInRow(int v, int y, const std::vector<int>& columns, int board)
{
    for (int x = 1; x <= 9; ++x)
        if (std::find(columns.begin(), columns.end(), x) == columns.end())
            state.masks[static_cast<std::size_t>(Cell(x - 1, y - 1, board))] &= ~Bit(v);
}

void CandidatePosition::KeepInColumn(int v, int x, const std::vector<int>& rows, int board)
{
    for (int y = 1; y <= 9; ++y)
        if (std::find(rows.begin(), rows.end(), y) == rows.end())
            state.masks[static_cast<std::size_t>(Cell(x - 1, y - 1, board))] &= ~Bit(v);
}

void CandidatePosition::Only(int x, int y, Mask values)
{
    state.masks[static_cast<std::size_t>(Cell(x - 1, y - 1))] = values;
}

Mask CandidatePosition::Held(int x, int y) const
{
    return state.masks[static_cast<std::size_t>(Cell(x - 1, y - 1))];
}

Layout ClassicLayout()
{
    return MakeLayout({{}});
}

Layout DiagonalLayout()
{
    Layout layout = ClassicLayout();
    layout.HasCustomRegions = 1;
    Region diagonal;
    for (int i = 0; i < 9; ++i)
        diagonal.push_back({0, i, i, White});
    layout.Regions.push_back(diagonal);
    return layout;
}

namespace {

constexpr Mask Pair = Bit(1) | Bit(2);

// The floor of a unique rectangle: r1c1 and r1c2 hold only 1 and 2.
void Floor(CandidatePosition& p)
{
    p.Only(1, 1, Pair);
    p.Only(2, 1, Pair);
}

// The pivot r5c5 {1,2} and its wings r2c5 {1,3} and r5c2 {2,3}: either value of the pivot
// leaves 3 in a wing, so r2c2 cannot hold 3. A forcing chain, a net or a trial shows it too.
void XYWing(CandidatePosition& p)
{
    p.Only(5, 5, Bit(1) | Bit(2));
    p.Only(5, 2, Bit(1) | Bit(3));
    p.Only(2, 5, Bit(2) | Bit(3));
}

// Base rows of a fish for 4: row y keeps 4 in the columns listed.
void Fish(CandidatePosition& p, std::initializer_list<std::pair<int, std::vector<int>>> rows)
{
    for (const auto& [y, columns] : rows)
        p.KeepInRow(4, y, columns);
}

const TechniquePosition Positions[] = {
    {"Naked single", ClassicLayout, [](CandidatePosition& p) { p.Only(5, 5, Bit(7)); }},
    {"Hidden single", ClassicLayout, [](CandidatePosition& p) { p.KeepInRow(3, 2, {6}); }},
    {"Pointing", ClassicLayout,
     [](CandidatePosition& p) {
         for (int y = 2; y <= 3; ++y)
             p.KeepInRow(5, y, {4, 5, 6, 7, 8, 9});
     }},
    {"Claiming", ClassicLayout,
     [](CandidatePosition& p) {
         p.KeepInRow(5, 1, {1, 2, 3});
     }},
    {"Region intersection", DiagonalLayout,
     [](CandidatePosition& p) {
         for (int i = 4; i <= 9; ++i)
             p.Remove(i, i, 5);
     }},
    {"Naked pair", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Pair);
         p.Only(2, 1, Pair);
     }},
    {"Hidden pair", ClassicLayout,
     [](CandidatePosition& p) {
         p.KeepInRow(1, 1, {1, 5});
         p.KeepInRow(2, 1, {1, 5});
     }},
    {"Naked triple", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Bit(1) | Bit(2));
         p.Only(1, 5, Bit(2) | Bit(3));
         p.Only(1, 9, Bit(1) | Bit(3));
     }},
    {"Hidden triple", ClassicLayout,
     [](CandidatePosition& p) {
         p.KeepInRow(1, 1, {1, 5});
         p.KeepInRow(2, 1, {5, 9});
         p.KeepInRow(3, 1, {1, 5, 9});
     }},
    {"Naked quad", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Bit(1) | Bit(2) | Bit(3));
         p.Only(4, 1, Bit(2) | Bit(3) | Bit(4));
         p.Only(7, 1, Bit(1) | Bit(3) | Bit(4));
         p.Only(9, 1, Bit(1) | Bit(2) | Bit(4));
     }},
    {"Hidden quad", ClassicLayout,
     [](CandidatePosition& p) {
         p.KeepInRow(1, 1, {1, 4, 7});
         p.KeepInRow(2, 1, {4, 7, 9});
         p.KeepInRow(3, 1, {1, 7, 9});
         p.KeepInRow(4, 1, {1, 4, 9});
     }},
    {"X-Wing", ClassicLayout,
     [](CandidatePosition& p) {
         Fish(p, {{2, {2, 8}}, {6, {2, 8}}});
     }},
    {"Finned X-Wing", ClassicLayout,
     [](CandidatePosition& p) {
         Fish(p, {{2, {2, 8}}, {6, {2, 8, 9}}});
     }},
    {"Sashimi X-Wing", ClassicLayout,
     [](CandidatePosition& p) {
         Fish(p, {{2, {2, 8}}, {6, {2, 9}}});
     }},
    {"Swordfish", ClassicLayout,
     [](CandidatePosition& p) {
         Fish(p, {{1, {1, 5}}, {5, {5, 9}}, {9, {1, 9}}});
     }},
    // The fin at r9c8 shares box 9 with the base cell r9c9.
    {"Finned Swordfish", ClassicLayout,
     [](CandidatePosition& p) {
         Fish(p, {{1, {1, 5}}, {5, {5, 9}}, {9, {1, 8, 9}}});
     }},
    {"Sashimi Swordfish", ClassicLayout,
     [](CandidatePosition& p) {
         Fish(p, {{1, {1, 5}}, {5, {5, 9}}, {9, {1, 8}}});
     }},
    // Parts of a jellyfish are sashimi X-Wings of their own.
    {"Jellyfish", ClassicLayout,
     [](CandidatePosition& p) {
         Fish(p, {{1, {1, 4}}, {2, {4, 7}}, {4, {5, 7}}, {7, {1, 5}}});
     },
     false},
    {"Finned Jellyfish", ClassicLayout,
     [](CandidatePosition& p) {
         Fish(p, {{1, {1, 4}}, {2, {4, 7}}, {4, {5, 7}}, {7, {1, 2, 5}}});
     },
     false},
    {"Sashimi Jellyfish", ClassicLayout,
     [](CandidatePosition& p) {
         Fish(p, {{1, {1, 4}}, {2, {4, 7}}, {4, {5, 7}}, {7, {2, 5}}});
     },
     false},
    // Within one board every skyscraper is a sashimi X-Wing.
    {"Skyscraper", ClassicLayout,
     [](CandidatePosition& p) {
         p.KeepInColumn(4, 2, {1, 8});
         p.KeepInColumn(4, 6, {3, 8});
     },
     false},
    {"Two-string kite", ClassicLayout,
     [](CandidatePosition& p) {
         p.KeepInRow(4, 1, {2, 7});
         p.KeepInColumn(4, 1, {3, 8});
     }},
    {"Turbot fish", ClassicLayout,
     [](CandidatePosition& p) {
         for (int x = 1; x <= 3; ++x)
             for (int y = 1; y <= 3; ++y)
                 if (x != y || x == 2)
                     p.Remove(x, y, 6);
         p.KeepInRow(6, 5, {1, 7});
     }},
    {"Empty rectangle", ClassicLayout,
     [](CandidatePosition& p) {
         for (int x : {4, 6})
             for (int y : {4, 6})
                 p.Remove(x, y, 3);
         p.KeepInColumn(3, 8, {5, 9});
     }},
    {"XY-Wing", ClassicLayout, XYWing},
    {"XYZ-Wing", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(5, 5, Bit(1) | Bit(2) | Bit(3));
         p.Only(5, 4, Bit(1) | Bit(3));
         p.Only(2, 5, Bit(2) | Bit(3));
     }},
    {"W-Wing", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Pair);
         p.Only(9, 9, Pair);
         p.KeepInColumn(1, 5, {1, 9});
     }},
    {"Simple colouring", DiagonalLayout,
     [](CandidatePosition& p) {
         p.KeepInRow(5, 6, {2, 6});
         p.KeepInColumn(5, 2, {2, 6});
     }},
    {"Simple colouring", ClassicLayout,
     [](CandidatePosition& p) {
         p.KeepInRow(7, 1, {1, 5});
         p.KeepInColumn(7, 5, {1, 7});
         for (int x = 4; x <= 6; ++x)
             for (int y = 7; y <= 9; ++y)
                 if (!(x == 5 && y == 7) && !(x == 6 && y == 9))
                     p.Remove(x, y, 7);
     },
     false},
    {"Multi-colouring", ClassicLayout,
     [](CandidatePosition& p) {
         p.KeepInRow(8, 1, {2, 7});
         p.KeepInRow(8, 5, {2, 8});
     },
     false},
    // Six {1,2} cells, each pair of neighbours already cleared from the house they share: the
    // ends, r1c1 and r2c9, differ, so what sees both loses 1 and 2.
    {"Remote pair", ClassicLayout,
     [](CandidatePosition& p) {
         const std::pair<int, int> cells[] = {{1, 1}, {1, 4}, {5, 4}, {5, 8}, {9, 8}, {9, 2}};
         for (const auto& [x, y] : cells)
             p.Only(x, y, Pair);
         for (const int v : {1, 2}) {
             p.KeepInColumn(v, 1, {1, 4});
             p.KeepInRow(v, 4, {1, 5});
             p.KeepInColumn(v, 5, {4, 8});
             p.KeepInRow(v, 8, {5, 9});
             p.KeepInColumn(v, 9, {8, 2});
         }
     },
     false},
    // 1 kept to two places in columns 2, 5 and 8, the places joined along rows 6 and 9.
    {"X-Chain", ClassicLayout,
     [](CandidatePosition& p) {
         p.KeepInColumn(1, 2, {1, 6});
         p.KeepInColumn(1, 5, {6, 9});
         p.KeepInColumn(1, 8, {9, 3});
     },
     false},
    {"XY-Chain", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Bit(1) | Bit(2));
         p.Only(4, 1, Bit(2) | Bit(3));
         p.Only(4, 4, Bit(3) | Bit(4));
         p.Only(7, 4, Bit(4) | Bit(1));
     }},
    // A bivalue cell, 2 kept to two places in column 5 and 3 to two places in row 9.
    {"AIC", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Bit(1) | Bit(2));
         p.KeepInColumn(2, 5, {1, 9});
         p.KeepInRow(3, 9, {1, 5});
     }},
    // r1c1 {1,2} and r5c1-r5c2 {1,2,3} cannot both hold 1, so 2 is in one of them.
    {"ALS-XZ", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Bit(1) | Bit(2));
         p.Only(1, 5, Bit(1) | Bit(3));
         p.Only(2, 5, Bit(2) | Bit(3));
     },
     false},
    {"ALS-XY-Wing", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Bit(1) | Bit(2));
         p.Only(5, 1, Bit(1) | Bit(3));
         p.Only(1, 5, Bit(2) | Bit(3));
     },
     false},
    // r1c1-r1c2 hold 1-4; with r1c5 {1,2} in the row and r2c3 {3,4} in the box, four cells hold
    // four values: the row loses 1 and 2, the box 3 and 4, and r1c3 all four.
    {"Sue de Coq", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Bit(1) | Bit(2) | Bit(3) | Bit(4));
         p.Only(2, 1, Bit(1) | Bit(2) | Bit(3) | Bit(4));
         p.Only(5, 1, Bit(1) | Bit(2));
         p.Only(3, 2, Bit(3) | Bit(4));
     },
     false},
    // Type 1: only r4c2 holds more than the pair.
    {"Unique rectangle", ClassicLayout,
     [](CandidatePosition& p) {
         Floor(p);
         p.Only(1, 4, Pair);
         p.Only(2, 4, Pair | Bit(5));
     },
     false, true},
    // Type 2: the roof's one extra value 3 leaves every cell that sees both roof cells.
    {"Unique rectangle", ClassicLayout,
     [](CandidatePosition& p) {
         Floor(p);
         p.Only(1, 4, Pair | Bit(3));
         p.Only(2, 4, Pair | Bit(3));
     },
     false, true},
    // Type 4: in row 4, 1 only in the roof, so neither roof cell can be 2.
    {"Unique rectangle", ClassicLayout,
     [](CandidatePosition& p) {
         Floor(p);
         p.KeepInRow(1, 4, {1, 2});
     },
     false, true},
    // Hidden: r1c1 holds only the pair; 1 is confined to the rectangle along row 4 and column 2.
    {"Unique rectangle", ClassicLayout,
     [](CandidatePosition& p) {
         p.Only(1, 1, Pair);
         p.KeepInRow(1, 4, {1, 2});
         p.KeepInColumn(1, 2, {1, 4});
     },
     false, true},
    // A solved grid with a deadly rectangle of 5s and 7s opened in rows 7-8, columns 3 and 6:
    // every open cell holds two values, each twice in its houses, but r7c3 holds 3 too.
    {"BUG+1", ClassicLayout,
     [](CandidatePosition& p) {
         const std::string grid =
             "249368715356971824781542639512783496874629153693154278967415382425837961138296547";
         std::vector<int> values(81, 0);
         for (int i = 0; i < 81; ++i)
             if (!((i / 9 == 6 || i / 9 == 7) && (i % 9 == 2 || i % 9 == 5)))
                 values[static_cast<std::size_t>(p.Cell(i % 9, i / 9))] =
                     grid[static_cast<std::size_t>(i)] - '0';
         p.state = logic::StateFromValues(p.graph, values);
         p.Only(3, 7, p.Held(3, 7) | Bit(3));
     },
     false, true},
    {"Forcing chain", ClassicLayout, XYWing, false},
    {"Forcing net", ClassicLayout, XYWing, false},
    {"Trial", ClassicLayout, XYWing, false},
};

} // namespace

std::span<const TechniquePosition> TechniquePositions()
{
    return Positions;
}

const TechniquePosition& TechniquePositionOf(const std::string& technique, int nth)
{
    for (const TechniquePosition& position : Positions)
        if (technique == position.technique && nth-- == 0)
            return position;
    throw std::out_of_range("no position of " + technique);
}

CandidatePosition MakePosition(const TechniquePosition& position)
{
    CandidatePosition p(position.layout());
    position.setUp(p);
    p.state.uniqueSolution = position.uniqueSolution;
    return p;
}

std::optional<logic::LogicStep> FindPositionStep(const TechniquePosition& position,
                                                 const CandidatePosition& p)
{
    return position.simplest ? logic::FindSimplestStep(p.graph, p.state)
                             : logic::FindStepOf(p.graph, p.state, position.technique);
}

} // namespace quadrel::testing
