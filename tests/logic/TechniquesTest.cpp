// One small position per technique (tests/support): candidates taken away by hand from an open
// board until exactly the pattern is left, then the step it shows is checked whole.
#include "logic/Ladder.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TechniquePositions.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace quadrel::logic {
namespace {

using Position = testing::CandidatePosition;
using testing::TechniquePosition;

Layout Classic()
{
    return testing::ClassicLayout();
}

// The shared position of a technique and the step it shows.
struct Shown
{
    Position p;
    std::optional<LogicStep> step;
};

Shown Show(const char* technique, int nth = 0)
{
    const TechniquePosition& position = testing::TechniquePositionOf(technique, nth);
    Position p = testing::MakePosition(position);
    std::optional<LogicStep> step = testing::FindPositionStep(position, p);
    return {std::move(p), std::move(step)};
}

struct Removal
{
    int x, y, value; // 1-based column and row of board 1
    friend bool operator==(const Removal&, const Removal&) = default;
};

std::vector<Removal> Removals(const Position& p, const LogicStep& step)
{
    std::vector<Removal> out;
    for (const Candidate& r : step.removed) {
        const CellRef& c = p.graph.copies[static_cast<std::size_t>(r.cell)].front();
        out.push_back({c.x + 1, c.y + 1, r.value});
    }
    return out;
}

// The cells of column x (1-based) in the rows listed, for value v.
std::vector<Removal> InColumn(int x, std::vector<int> rows, int v)
{
    std::vector<Removal> out;
    for (const int y : rows)
        out.push_back({x, y, v});
    return out;
}

std::vector<Removal> Join(std::vector<Removal> a, const std::vector<Removal>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end(), [](const Removal& l, const Removal& r) {
        return std::tie(l.x, l.y, l.value) < std::tie(r.x, r.y, r.value);
    });
    return a;
}

struct Case
{
    const char* technique;
    std::vector<Removal> removed; // in cell order: column by column
    std::string text;
    int nth = 0; // of the technique's positions
};

TEST(Techniques, EachFindsItsPatternFirstWithItsEliminationsAndSentence)
{
    const Case cases[] = {
        {"Pointing", Join({}, {{4, 1, 5}, {5, 1, 5}, {6, 1, 5}, {7, 1, 5}, {8, 1, 5}, {9, 1, 5}}),
         "Pointing: in box 1 of board 1, 5 can only go in board 1, row 1, column 1, board 1, row 1, column 2 "
         "and "
         "board 1, row 1, column 3, which row 1 of board 1 also holds, so remove 5 from board 1, row 1, "
         "column 4, "
         "board 1, row 1, column 5, board 1, row 1, column 6, board 1, row 1, column 7, board 1, row 1, "
         "column 8 "
         "and board 1, row 1, column 9."},
        {"Claiming", Join({}, {{1, 2, 5}, {1, 3, 5}, {2, 2, 5}, {2, 3, 5}, {3, 2, 5}, {3, 3, 5}}), ""},
        {"Region intersection", Join({}, {{1, 2, 5}, {1, 3, 5}, {2, 1, 5}, {2, 3, 5}, {3, 1, 5}, {3, 2, 5}}),
         "Region intersection: in region 1, 5 can only go in board 1, row 1, column 1, board 1, row 2, "
         "column 2 "
         "and board 1, row 3, column 3, which box 1 of board 1 also holds, so remove 5 from board 1, row 2, "
         "column 1, board 1, row 3, column 1, board 1, row 1, column 2, board 1, row 3, column 2, board 1, "
         "row 1, "
         "column 3 and board 1, row 2, column 3."},
        {"Naked pair",
         [] {
             std::vector<Removal> r;
             for (int v : {1, 2}) {
                 for (int x = 3; x <= 9; ++x)
                     r.push_back({x, 1, v});
                 for (int x = 1; x <= 3; ++x)
                     for (int y = 2; y <= 3; ++y)
                         r.push_back({x, y, v});
             }
             return Join(r, {});
         }(),
         ""},
        {"Naked triple",
         [] {
             std::vector<Removal> r;
             for (int v : {1, 2, 3})
                 for (int y : {2, 3, 4, 6, 7, 8})
                     r.push_back({1, y, v});
             return Join(r, {});
         }(),
         "Naked triple: in column 1 of board 1, board 1, row 1, column 1, board 1, row 5, column 1 and board "
         "1, "
         "row 9, column 1 hold only 1, 2 and 3, so no cell that sees them all can hold these; remove 1 from "
         "board 1, row 2, column 1, board 1, row 3, column 1, board 1, row 4, column 1, board 1, row 6, "
         "column 1, "
         "board 1, row 7, column 1 and board 1, row 8, column 1; 2 from board 1, row 2, column 1, board 1, "
         "row 3, "
         "column 1, board 1, row 4, column 1, board 1, row 6, column 1, board 1, row 7, column 1 and board "
         "1, "
         "row 8, column 1; 3 from board 1, row 2, column 1, board 1, row 3, column 1, board 1, row 4, column "
         "1, "
         "board 1, row 6, column 1, board 1, row 7, column 1 and board 1, row 8, column 1."},
        {"Hidden pair",
         [] {
             std::vector<Removal> r;
             for (int v = 3; v <= 9; ++v)
                 r.push_back({1, 1, v}), r.push_back({5, 1, v});
             return Join(r, {});
         }(),
         ""},
        {"X-Wing", Join(InColumn(2, {1, 3, 4, 5, 7, 8, 9}, 4), InColumn(8, {1, 3, 4, 5, 7, 8, 9}, 4)),
         "X-Wing: in rows 2 and 6 of board 1, 4 can only go in columns 2 and 8, so the rest of those columns "
         "loses it; remove 4 from board 1, row 1, column 2, board 1, row 3, column 2, board 1, row 4, column "
         "2, "
         "board 1, row 5, column 2, board 1, row 7, column 2, board 1, row 8, column 2, board 1, row 9, "
         "column 2, "
         "board 1, row 1, column 8, board 1, row 3, column 8, board 1, row 4, column 8, board 1, row 5, "
         "column 8, "
         "board 1, row 7, column 8, board 1, row 8, column 8 and board 1, row 9, column 8."},
        {"Finned X-Wing", InColumn(8, {4, 5}, 4),
         "Finned X-Wing: in rows 2 and 6 of board 1, 4 can only go in columns 2 and 8 apart from the fin at "
         "board 1, row 6, column 9, so every cell of those columns that sees the fin loses it; remove 4 from "
         "board 1, row 4, column 8 and board 1, row 5, column 8."},
        {"Sashimi X-Wing", InColumn(8, {4, 5}, 4), ""},
        {"Swordfish",
         Join(Join(InColumn(1, {2, 3, 4, 6, 7, 8}, 4), InColumn(5, {2, 3, 4, 6, 7, 8}, 4)),
              InColumn(9, {2, 3, 4, 6, 7, 8}, 4)),
         ""},
        {"Skyscraper", {{1, 3, 4}, {3, 3, 4}, {4, 1, 4}, {5, 1, 4}}, ""},
        {"Two-string kite",
         {{7, 8, 4}},
         "Two-string kite: in row 1 of board 1, 4 can only go in board 1, row 1, column 7 or board 1, row"
         " 1, column 2, and in column 1 of board 1 only in board 1, row 3, column 1 or board 1, row 8, co"
         "lumn 1; board 1, row 1, column 2 and board 1, row 3, column 1 share box 1 of board 1, so board "
         "1, row 1, column 7 or board 1, row 8, column 1 holds 4; remove 4 from board 1, row 8, column 7."},
        {"Turbot fish", {{7, 3, 6}}, ""},
        {"Empty rectangle",
         {{5, 9, 3}},
         "Empty rectangle: in box 5 of board 1, 3 can only go in row 5 of board 1 or column 5 of board 1;"
         " in column 8 of board 1 it can only go in board 1, row 5, column 8 or board 1, row 9, column 8,"
         " and if board 1, row 5, column 8 holds it, the box holds it in column 5 of board 1; either way "
         "remove 3 from board 1, row 9, column 5."},
        {"XY-Wing",
         {{2, 2, 3}},
         "XY-Wing: the pivot at board 1, row 5, column 5 holds 1 or 2; its wings at board 1, row 5, colum"
         "n 2 (2 or 3) and board 1, row 2, column 5 (1 or 3) see it, so one of the wings holds 3; remove "
         "3 from board 1, row 2, column 2."},
        {"XYZ-Wing", {{4, 5, 3}, {6, 5, 3}}, ""},
        {"W-Wing",
         {{1, 9, 2}, {9, 1, 2}},
         "W-Wing: board 1, row 1, column 1 and board 1, row 9, column 9 both hold only 1 or 2; in column "
         "5 of board 1, 1 can only go in board 1, row 1, column 5 or board 1, row 9, column 5, which see "
         "one of them each, so one of them holds 2; remove 2 from board 1, row 9, column 1 and board 1, r"
         "ow 1, column 9."},
        {"Simple colouring",
         {{2, 2, 5}, {6, 6, 5}},
         "Simple colouring: the conjugate pairs of 5 colour its cells: one colour takes board 1, row 2, c"
         "olumn 2 and board 1, row 6, column 6, the other board 1, row 6, column 2; board 1, row 2, colum"
         "n 2 and board 1, row 6, column 6 share a colour and see each other (a wrap), so that colour is "
         "false; remove 5 from board 1, row 2, column 2 and board 1, row 6, column 6."},
        {"Simple colouring", {{1, 9, 7}}, "", 1},
        // Six {1,2} cells, each pair of neighbours already cleared from the house they share: the
        // ends, board 1 r1c1 and r2c9, differ, so what sees both loses 1 and 2.
        {"Remote pair",
         {{2, 2, 1}, {2, 2, 2}, {3, 2, 1}, {3, 2, 2}, {7, 1, 1}, {7, 1, 2}, {8, 1, 1}, {8, 1, 2}},
         ""},
        {"Multi-colouring", {{7, 4, 8}, {7, 6, 8}, {8, 2, 8}, {8, 3, 8}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        const auto [p, step] = Show(c.technique, c.nth);
        ASSERT_TRUE(p.graph.ok());
        ASSERT_TRUE(step);
        EXPECT_EQ(step->technique, c.technique) << step->text;
        EXPECT_EQ(Removals(p, *step), c.removed) << step->text;
        EXPECT_TRUE(step->placed.empty());
        if (!c.text.empty()) {
            EXPECT_EQ(step->text, c.text);
        }
        EXPECT_TRUE(FindStepOf(p.graph, p.state, c.technique)) << "found by name too";
    }
}

// Every technique has a position, which the manual draws, and every position shows a step of
// its own technique that changes the board.
TEST(Techniques, EveryPositionShowsItsTechnique)
{
    for (const TechniqueRow& row : Ladder())
        EXPECT_NO_THROW(testing::TechniquePositionOf(row.name)) << row.name;
    for (const TechniquePosition& position : testing::TechniquePositions()) {
        SCOPED_TRACE(position.technique);
        const Position p = testing::MakePosition(position);
        const std::optional<LogicStep> step = testing::FindPositionStep(position, p);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->technique, position.technique) << step->text;
        EXPECT_FALSE(step->placed.empty() && step->removed.empty());
    }
}

// Sets and uniqueness patterns are hand-made on an open board, where subsets of their own
// cells come first; each is looked up by name.
struct NamedCase
{
    const char* technique;
    std::vector<Removal> removed;
    std::string text; // checked when given
    int nth = 0;
};

void CheckNamed(const NamedCase& c)
{
    SCOPED_TRACE(c.technique);
    const auto [p, step] = Show(c.technique, c.nth);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->technique, c.technique);
    EXPECT_EQ(Removals(p, *step), c.removed) << step->text;
    if (!c.text.empty()) {
        EXPECT_EQ(step->text, c.text);
    }
}

TEST(Techniques, Sets)
{
    const NamedCase cases[] = {
        // r1c1 {1,2} and r5c1-r5c2 {1,2,3} cannot both hold 1, so 2 is in one of them.
        {"ALS-XZ",
         {{1, 4, 2}, {1, 6, 2}, {2, 1, 2}, {2, 2, 2}, {2, 3, 2}},
         "ALS-XZ: board 1, row 1, column 1 holds only 1 and 2 and board 1, row 5, "
         "column 1 and board 1, row 5, column 2 in row 5 of board 1 hold only 1, 2 and 3; they cannot both "
         "hold 1, so one of them holds all its other values and 2 must go in one of them; remove 2 from "
         "board 1, row 4, column 1, board 1, row 6, column 1, board 1, row 1, column 2, board 1, row 2, "
         "column 2 and board 1, row 3, column 2."},
        {"ALS-XY-Wing", {{5, 5, 3}}, ""},
        // r1c1-r1c2 hold 1-4; with r1c5 {1,2} in the row and r2c3 {3,4} in the box, four cells hold
        // four values: the row loses 1 and 2, the box 3 and 4, and r1c3 all four.
        {"Sue de Coq",
         [] {
             std::vector<Removal> r{{3, 1, 1}, {3, 1, 2}, {3, 1, 3}, {3, 1, 4}};
             for (int x : {4, 6, 7, 8, 9})
                 for (int v : {1, 2})
                     r.push_back({x, 1, v});
             for (const auto& [x, y] : {std::pair{1, 2}, {2, 2}, {1, 3}, {2, 3}, {3, 3}})
                 for (int v : {3, 4})
                     r.push_back({x, y, v});
             return Join(r, {});
         }(),
         "Sue de Coq: board 1, row 1, column 1 and board 1, row 1, column 2, where row 1 of board 1 crosses "
         "box 1 of board 1, hold only 1, 2, 3 and 4; with board 1, row 1, column 5 in row 1 of board 1 "
         "holding only 1 and 2 and board 1, row 2, column 3 in box 1 of board 1 holding only 3 and 4, these "
         "4 cells hold 4 values, each once; remove 1 from board 1, row 1, column 3, board 1, row 1, column "
         "4, board 1, row 1, column 6, board 1, row 1, column 7, board 1, row 1, column 8 and board 1, row "
         "1, column 9; 2 from board 1, row 1, column 3, board 1, row 1, column 4, board 1, row 1, column 6, "
         "board 1, row 1, column 7, board 1, row 1, column 8 and board 1, row 1, column 9; 3 from board 1, "
         "row 2, column 1, board 1, row 3, column 1, board 1, row 2, column 2, board 1, row 3, column 2, "
         "board 1, row 1, column 3 and board 1, row 3, column 3; 4 from board 1, row 2, column 1, board 1, "
         "row 3, column 1, board 1, row 2, column 2, board 1, row 3, column 2, board 1, row 1, column 3 and "
         "board 1, row 3, column 3."},
    };
    for (const NamedCase& c : cases)
        CheckNamed(c);
}

TEST(Techniques, UniqueRectangles)
{
    std::vector<Removal> restOfRowAndBox;
    for (int x = 1; x <= 3; ++x)
        for (int y = 5; y <= 6; ++y)
            restOfRowAndBox.push_back({x, y, 3});
    for (int x = 3; x <= 9; ++x)
        restOfRowAndBox.push_back({x, 4, 3});
    const NamedCase cases[] = {
        {"Unique rectangle",
         {{2, 4, 1}, {2, 4, 2}},
         "Unique rectangle (type 1): if board 1, row 1, column 1, board 1, row 4, column 1, board 1, row 1, "
         "column 2 and board 1, row 4, column 2 held only 1 and 2, the two values could swap and the puzzle "
         "would have two solutions; only board 1, row 4, column 2 holds more, and it must hold one of those, "
         "so remove 1 from board 1, row 4, column 2; 2 from board 1, row 4, column 2."},
        // Type 2: the roof's one extra value 3 leaves every cell that sees both roof cells.
        {"Unique rectangle", Join(restOfRowAndBox, {}), "", 1},
        // Type 4: in row 4, 1 only in the roof, so neither roof cell can be 2.
        {"Unique rectangle", {{1, 4, 2}, {2, 4, 2}}, "", 2},
        // Hidden: r1c1 holds only the pair; 1 is confined to the rectangle along row 4 and column 2.
        {"Unique rectangle", {{2, 4, 2}}, "", 3},
    };
    for (const NamedCase& c : cases) {
        CheckNamed(c);
        Position p = testing::MakePosition(testing::TechniquePositionOf(c.technique, c.nth));
        p.state.uniqueSolution = false;
        EXPECT_FALSE(FindStepOf(p.graph, p.state, c.technique)) << "only with one solution proved";
    }
}

// A rectangle on the corner board of a Samurai whose right side lies in the shared box is not
// deadly: the centre board's rows hold only one of its cells each. The same rectangle moved
// left, off the shared box, is.
TEST(Techniques, ARectangleThatAnotherBoardBreaksIsNotDeadly)
{
    for (const auto& [left, right, deadly] : {std::tuple{4, 7, false}, std::tuple{1, 4, true}}) {
        Position p(testing::MakeSamurai());
        p.state.uniqueSolution = true;
        const Mask pair = Bit(1) | Bit(2);
        for (const int x : {left, right})
            for (const int y : {6, 7})
                p.state.masks[static_cast<std::size_t>(p.Cell(x, y, 0))] = pair;
        p.state.masks[static_cast<std::size_t>(p.Cell(right, 7, 0))] |= Bit(5);
        const std::optional<LogicStep> step = FindStepOf(p.graph, p.state, "Unique rectangle");
        EXPECT_EQ(step.has_value(), deadly) << left;
        if (step) {
            EXPECT_EQ(step->removed,
                      (std::vector<Candidate>{{p.Cell(right, 7, 0), 1}, {p.Cell(right, 7, 0), 2}}));
        }
    }
}

// A solved grid with a deadly rectangle of 5s and 7s opened: every open cell holds two values,
// each twice in its houses. With a third value in one cell, that value is the only way out.
TEST(Techniques, BugPlusOnePlacesTheValueThatBreaksTheBalance)
{
    auto [p, step] = Show("BUG+1");
    const int cell = p.Cell(2, 6);
    ASSERT_EQ(p.state.masks[static_cast<std::size_t>(cell)], Bit(5) | Bit(7) | Bit(3));
    p.state.masks[static_cast<std::size_t>(cell)] &= ~Bit(3);
    EXPECT_FALSE(FindStepOf(p.graph, p.state, "BUG+1")) << "no third value to place";
    p.state.masks[static_cast<std::size_t>(cell)] |= Bit(3);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->placed, (std::vector<Candidate>{{cell, 3}}));
    EXPECT_EQ(step->text,
              "BUG+1: every open cell but board 1, row 7, column 3 holds two values, each twice in "
              "its houses; without 3 there the puzzle would have no solution or two, so place 3 there.");
    p.state.uniqueSolution = false;
    EXPECT_FALSE(FindStepOf(p.graph, p.state, "BUG+1"));
}

TEST(Techniques, SinglesPlaceAndSayWhere)
{
    const auto [p, naked] = Show("Naked single");
    ASSERT_TRUE(naked);
    EXPECT_EQ(naked->placed, (std::vector<Candidate>{{p.Cell(4, 4), 7}}));
    EXPECT_EQ(naked->text, "Naked single: board 1, row 5, column 5 can only hold 7.");

    const auto [q, hidden] = Show("Hidden single");
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->placed, (std::vector<Candidate>{{q.Cell(5, 1), 3}}));
    EXPECT_EQ(hidden->text, "Hidden single: in row 2 of board 1, only board 1, row 2, column 6 can hold 3.");
}

// The links of a pattern let the player draw it: conjugate pairs strong, the rest weak.
TEST(Techniques, PatternsShowTheirLinksInOrder)
{
    const auto [kite, kiteStep] = Show("Two-string kite");
    ASSERT_TRUE(kiteStep);
    EXPECT_EQ(kiteStep->links, (std::vector<StepLink>{{kite.Cell(6, 0), 4, LinkKind::Strong, 0},
                                                      {kite.Cell(1, 0), 4, LinkKind::Weak, 1},
                                                      {kite.Cell(0, 2), 4, LinkKind::Strong, 2},
                                                      {kite.Cell(0, 7), 4, LinkKind::Weak, 3}}));

    const auto [wing, step] = Show("XY-Wing");
    ASSERT_TRUE(step);
    const int pivot = wing.Cell(4, 4), a = wing.Cell(1, 4), b = wing.Cell(4, 1);
    EXPECT_EQ(step->links, (std::vector<StepLink>{{a, 3, LinkKind::Strong},
                                                  {a, 2, LinkKind::Weak},
                                                  {pivot, 2, LinkKind::Strong},
                                                  {pivot, 1, LinkKind::Weak},
                                                  {b, 1, LinkKind::Strong},
                                                  {b, 3, LinkKind::Weak}}));
    EXPECT_EQ(step->cells, (std::vector<int>{a, b, pivot}));
}

// The shared box of a Samurai is one set of cells: what box 9 of the corner board confines
// reaches the rows of both boards that cross it.
TEST(Techniques, AnIntersectionInASharedBoxReachesBothBoards)
{
    Position p(testing::MakeSamurai());
    ASSERT_TRUE(p.graph.ok());
    EXPECT_EQ(p.graph.size(), 5 * 81 - 4 * 9);
    const int corner = p.Cell(6, 6, 0);
    ASSERT_EQ(corner, p.Cell(0, 0, 2)) << "one physical cell for both copies";
    EXPECT_EQ(p.graph.copies[static_cast<std::size_t>(corner)], (std::vector<CellRef>{{0, 6, 6}, {2, 0, 0}}));
    // Value 5 only in the shared box's top row.
    for (int x = 0; x < 3; ++x)
        for (int y = 1; y < 3; ++y)
            p.state.masks[static_cast<std::size_t>(p.Cell(x, y, 2))] &= ~Bit(5);
    std::set<CellRef, decltype([](const CellRef& a, const CellRef& b) {
                 return std::tie(a.board, a.y, a.x) < std::tie(b.board, b.y, b.x);
             })>
        removed;
    for (int round = 0; round < 2; ++round) {
        const std::optional<LogicStep> step = FindSimplestStep(p.graph, p.state);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->technique, "Pointing") << step->text;
        for (const Candidate& r : step->removed)
            for (const CellRef& c : p.graph.copies[static_cast<std::size_t>(r.cell)])
                removed.insert(c);
        ApplyStep(p.graph, p.state, *step);
    }
    // Row 7 of the corner board left of the box, and row 1 of the centre board right of it.
    for (int x = 0; x < 6; ++x)
        EXPECT_TRUE(removed.count({0, x, 6})) << x;
    for (int x = 3; x < 9; ++x)
        EXPECT_TRUE(removed.count({2, x, 0})) << x;
}

// A W-Wing whose two cells lie on different boards of a Samurai, joined by a conjugate pair in
// the box they share: the cell it clears lies in that box.
TEST(Techniques, AWWingReachesAcrossTheSharedBox)
{
    Position p(testing::MakeSamurai());
    const int onFirst = p.Cell(7, 1, 0);
    const int onCentre = p.Cell(6, 2, 2);
    for (const int c : {onFirst, onCentre})
        p.state.masks[static_cast<std::size_t>(c)] = Bit(1) | Bit(2);
    for (int x = 6; x < 9; ++x)
        for (int y = 6; y < 9; ++y)
            if (!(x == 7 && y == 6) && !(x == 6 && y == 8))
                p.state.masks[static_cast<std::size_t>(p.Cell(x, y, 0))] &= ~Bit(1);
    const std::optional<LogicStep> step = FindSimplestStep(p.graph, p.state);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->technique, "W-Wing") << step->text;
    EXPECT_EQ(step->removed, (std::vector<Candidate>{{p.Cell(7, 8, 0), 2}}));
    EXPECT_EQ(p.Cell(7, 8, 0), p.Cell(1, 2, 2));
}

// A region across two boards is one house: a hidden single in it names a cell of the second board.
TEST(Techniques, ARegionAcrossBoardsIsOneHouse)
{
    Layout layout = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 400, 0, 1}});
    layout.HasCustomRegions = 1;
    Region across;
    for (int i = 0; i < 9; ++i)
        across.push_back({i < 5 ? 0 : 1, i, 8, White});
    layout.Regions.push_back(across);
    Position p(layout);
    for (const int c : p.graph.houses.back().cells)
        if (c != p.Cell(8, 8, 1))
            p.state.masks[static_cast<std::size_t>(c)] &= ~Bit(6);
    const std::optional<LogicStep> step = FindSimplestStep(p.graph, p.state);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->text, "Hidden single: in region 1, only board 2, row 9, column 9 can hold 6.");
}

// Two boards side by side and a region along their bottom rows: board 1's cells left of
// column split, board 2's from there on.
Layout TwoBoardsWithRegion(int split)
{
    Layout layout = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 400, 0, 1}});
    layout.HasCustomRegions = 1;
    Region across;
    for (int x = 0; x < 9; ++x)
        across.push_back({x < split ? 0 : 1, x, 8, White});
    layout.Regions.push_back(across);
    return layout;
}

// A rectangle in rows 8-9 of board 1 stays deadly while the region holds both of its bottom
// corners, as row 9 does; holding only one, the region would lose a value in the swap.
TEST(Techniques, ARegionIntoTheNextBoardDecidesWhetherARectangleIsDeadly)
{
    for (const auto& [split, deadly] : {std::pair{5, true}, std::pair{2, false}}) {
        Position p(TwoBoardsWithRegion(split));
        p.state.uniqueSolution = true;
        for (const int x : {0, 3})
            for (const int y : {7, 8})
                p.state.masks[static_cast<std::size_t>(p.Cell(x, y))] = Bit(1) | Bit(2);
        p.state.masks[static_cast<std::size_t>(p.Cell(3, 7))] |= Bit(5);
        const std::optional<LogicStep> step = FindStepOf(p.graph, p.state, "Unique rectangle");
        EXPECT_EQ(step.has_value(), deadly) << split;
        if (step) {
            EXPECT_EQ(step->removed, (std::vector<Candidate>{{p.Cell(3, 7), 1}, {p.Cell(3, 7), 2}}));
        }
    }
}

// An XY-Wing whose pivot and one wing are on board 1 and whose other wing is on board 2, seen
// through the region: what it clears lies in the region, next to the first wing.
TEST(Techniques, AWingReachesTheNextBoardThroughARegion)
{
    Position p(TwoBoardsWithRegion(5));
    const int pivot = p.Cell(0, 8, 0), near = p.Cell(1, 6, 0), far = p.Cell(7, 8, 1);
    p.state.masks[static_cast<std::size_t>(pivot)] = Bit(1) | Bit(2);
    p.state.masks[static_cast<std::size_t>(near)] = Bit(1) | Bit(3);
    p.state.masks[static_cast<std::size_t>(far)] = Bit(2) | Bit(3);
    const std::optional<LogicStep> step = FindSimplestStep(p.graph, p.state);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->technique, "XY-Wing") << step->text;
    EXPECT_EQ(step->removed, (std::vector<Candidate>{{p.Cell(1, 8, 0), 3}, {p.Cell(2, 8, 0), 3}}));
    EXPECT_EQ(step->cells, (std::vector<int>{pivot, near, far}));
}

TEST(Techniques, LinksThatJoinTwoCellsOfOneRowMakeNoGraph)
{
    // A link from the board onto itself, one column over, joins every cell of a row with its neighbour.
    Layout layout = Classic();
    layout.Links[0].LinkedBoards.push_back(1);
    layout.Links[0].LinkAreas.push_back({1, 1, 2, 1});
    const LogicGraph graph = BuildGraph(layout);
    EXPECT_FALSE(graph.ok());
    EXPECT_NE(graph.cannot.find("cannot be solved"), std::string::npos) << graph.cannot;
    const CandidateState state;
    EXPECT_FALSE(FindSimplestStep(graph, state));
    EXPECT_EQ(SolvePath(graph, state).end, PathEnd::Contradiction);
}

// Chains drawn on an open board: bivalue cells and values kept to two places in a house, so
// that nothing simpler applies; the shortest chain is found and its links are shown in order.
TEST(Techniques, ChainsFindTheShortestChainAndShowItsLinks)
{
    struct ChainCase
    {
        const char* technique;
        std::vector<Removal> removed;
        std::size_t links;
        std::string text;
    };
    const ChainCase cases[] = {
        {"XY-Chain",
         {{1, 4, 1}, {7, 1, 1}},
         8,
         "XY-Chain: in the chain 1 at board 1, row 1, column 1 = 2 at board 1, row 1, column 1 - 2 at board "
         "1, "
         "row 1, column 4 = 3 at board 1, row 1, column 4 - 3 at board 1, row 4, column 4 = 4 at board 1, "
         "row 4, "
         "column 4 - 4 at board 1, row 4, column 7 = 1 at board 1, row 4, column 7 one end is true, so "
         "remove 1 "
         "from board 1, row 4, column 1 and board 1, row 1, column 7."},
        {"AIC",
         {{1, 9, 1}},
         6,
         "AIC: in the chain 1 at board 1, row 1, column 1 = 2 at board 1, row 1, column 1 - 2 at board 1, "
         "row "
         "1, column 5 = 2 at board 1, row 9, column 5 - 3 at board 1, row 9, column 5 = 3 at board 1, row 9, "
         "column 1 one end is true, so remove 1 from board 1, row 9, column 1."},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.technique);
        const auto [p, step] = Show(c.technique);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->technique, c.technique) << step->text;
        EXPECT_EQ(Removals(p, *step), c.removed) << step->text;
        EXPECT_EQ(step->links.size(), c.links) << step->text;
        if (!step->links.empty()) {
            EXPECT_EQ(step->links.front().next, LinkKind::Strong);
            EXPECT_EQ(step->links[1].next, LinkKind::Weak);
        }
        if (!c.text.empty()) {
            EXPECT_EQ(step->text, c.text);
        }
    }
}

// Four bivalue cells in a rectangle close into a loop: the weak link from the last cell back
// to the first is a link of the step too, so that it is drawn, and it ends where it began.
TEST(Techniques, AChainLoopShowsItsClosingLink)
{
    Position p(Classic());
    p.Only(1, 1, Bit(1) | Bit(2));
    p.Only(4, 1, Bit(2) | Bit(3));
    p.Only(4, 4, Bit(3) | Bit(4));
    p.Only(1, 4, Bit(4) | Bit(1));
    const std::optional<LogicStep> step = FindSimplestStep(p.graph, p.state);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->technique, "XY-Chain") << step->text;
    const int a = p.Cell(0, 0), b = p.Cell(3, 0), c = p.Cell(3, 3), d = p.Cell(0, 3);
    EXPECT_EQ(step->links, (std::vector<StepLink>{{a, 1, LinkKind::Strong, 0},
                                                  {a, 2, LinkKind::Weak, 1},
                                                  {b, 2, LinkKind::Strong, 2},
                                                  {b, 3, LinkKind::Weak, 3},
                                                  {c, 3, LinkKind::Strong, 4},
                                                  {c, 4, LinkKind::Weak, 5},
                                                  {d, 4, LinkKind::Strong, 6},
                                                  {d, 1, LinkKind::Weak, 7},
                                                  {a, 1, LinkKind::Weak, 8}}));
    // Every weak link of the loop eliminates along its house, the closing one down column 1.
    const std::vector<Removal> removed = Removals(p, *step);
    for (const Removal r : {Removal{7, 1, 2}, Removal{4, 7, 3}, Removal{7, 4, 4}, Removal{1, 7, 1}})
        EXPECT_NE(std::find(removed.begin(), removed.end(), r), removed.end()) << r.x << "," << r.y;
    EXPECT_NE(
        step->text.find("= 1 at board 1, row 4, column 1 - 1 at board 1, row 1, column 1 closes into a loop"),
        std::string::npos)
        << step->text;
}

} // namespace
} // namespace quadrel::logic
