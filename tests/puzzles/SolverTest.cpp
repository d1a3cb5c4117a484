#include "puzzles/Solver.h"
#include "engine/Engine.h"
#include "tests/support/BruteForce.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <span>

namespace quadrel {
namespace {

using namespace quadrel::puzzles;
using namespace quadrel::reference;

// The test's own reference: plain backtracking over every board cell in board order, the
// engine's unit table for the groups and MapLinkedCell for the copies of shared cells.
class Reference
{
public:
    explicit Reference(const Layout& layout) : layout_(layout)
    {
        BuildRegionMembership(layout_);
        BuildUnits(layout_);
        for (std::size_t b = 0; b < layout_.Boards.size(); ++b) {
            first_.push_back(static_cast<int>(places_.size()));
            const Board& board = layout_.Boards[b];
            for (int x = 0; x < board.CellsX; ++x)
                for (int y = 0; y < board.CellsY; ++y)
                    places_.push_back({static_cast<int>(b), x, y});
        }
        peers_.resize(places_.size());
        for (const Unit& unit : layout_.UnitTable)
            for (const UnitCell& a : unit)
                for (const UnitCell& b : unit)
                    if (Id(a.Board, a.X, a.Y) != Id(b.Board, b.X, b.Y))
                        peers_[static_cast<std::size_t>(Id(a.Board, a.X, a.Y))].push_back(
                            Id(b.Board, b.X, b.Y));
        for (std::size_t b = 0; b < layout_.Links.size(); ++b)
            for (std::size_t k = 0; k < layout_.Links[b].LinkedBoards.size(); ++k)
                for (int c = first_[b]; c < first_[b] + layout_.Boards[b].CellsX * layout_.Boards[b].CellsY;
                     ++c) {
                    CellPos other;
                    if (MapLinkedCell(layout_.Links[b].LinkAreas[k], layout_.Boards[b].SymbolCount,
                                      places_[static_cast<std::size_t>(c)].x,
                                      places_[static_cast<std::size_t>(c)].y, other))
                        copies_.push_back({c, Id(layout_.Links[b].LinkedBoards[k] - 1, other.x, other.y)});
                }
        bool locks = false;
        for (const Board& board : layout_.Boards)
            for (int x = 0; x < board.CellsX; ++x)
                for (int y = 0; y < board.CellsY; ++y)
                    locks = locks || (board.Locked[x][y] != 0 && board.Values[x][y] != 0);
        for (const CellRef& p : places_) {
            const Board& board = layout_.Boards[static_cast<std::size_t>(p.board)];
            values_.push_back(!locks || board.Locked[p.x][p.y] != 0 ? board.Values[p.x][p.y] : 0);
        }
        given_ = values_;
    }

    int Count(int limit)
    {
        limit_ = limit;
        found_ = 0;
        Fill(0);
        return found_;
    }

private:
    int Id(int b, int x, int y) const
    {
        return first_[static_cast<std::size_t>(b)] + x * layout_.Boards[static_cast<std::size_t>(b)].CellsY +
               y;
    }

    bool Fits(int c, int v) const
    {
        for (const int p : peers_[static_cast<std::size_t>(c)])
            if (values_[static_cast<std::size_t>(p)] == v)
                return false;
        for (const auto& [a, b] : copies_) {
            const int other = a == c ? b : b == c ? a : -1;
            if (other >= 0 && values_[static_cast<std::size_t>(other)] != 0 &&
                values_[static_cast<std::size_t>(other)] != v)
                return false;
        }
        return true;
    }

    void Fill(std::size_t c)
    {
        if (found_ >= limit_)
            return;
        if (c == places_.size()) {
            ++found_;
            return;
        }
        const int given = given_[c];
        if (given != 0) {
            if (Fits(static_cast<int>(c), given))
                Fill(c + 1);
            return;
        }
        const int symbols = layout_.Boards[static_cast<std::size_t>(places_[c].board)].SymbolCount;
        for (int v = 1; v <= symbols; ++v)
            if (Fits(static_cast<int>(c), v)) {
                values_[c] = v;
                Fill(c + 1);
                values_[c] = 0;
            }
    }

    Layout layout_;
    std::vector<CellRef> places_;
    std::vector<int> first_;
    std::vector<std::vector<int>> peers_;
    std::vector<std::pair<int, int>> copies_;
    std::vector<int> values_, given_;
    int limit_ = 1;
    int found_ = 0;
};

Layout RegionAcrossTwoBoards()
{
    Layout layout = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}, {KindOriginal6x6, 200, 0, 1}});
    layout.HasCustomRegions = 1;
    layout.Regions = {{{0, 5, 0, 0}, {0, 5, 1, 0}, {0, 5, 2, 0}, {1, 0, 3, 0}, {1, 0, 4, 0}, {1, 0, 5, 0}}};
    return layout;
}

Layout WithoutBoxes()
{
    Layout layout = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}});
    layout.NoStandardBoxes = 1;
    return layout;
}

struct Shape
{
    const char* name;
    Layout layout;
};

std::vector<Shape> SmallShapes()
{
    return {
        {"6x6 wide", testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}})},
        {"6x6 tall", testing::MakeLayout({{KindOriginal6x6, 0, 0, 0}})},
        {"shared cells", testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}, {KindOriginal6x6, 80, 40, 1}})},
        {"region across two boards", RegionAcrossTwoBoards()},
        {"no standard boxes", WithoutBoxes()},
        // Separate boards of one size but other boxes: alike cell for cell, not group for group.
        {"wide, tall, wide",
         testing::MakeLayout(
             {{KindOriginal6x6, 0, 0, 1}, {KindOriginal6x6, 200, 0, 0}, {KindOriginal6x6, 400, 0, 1}})},
    };
}

// Givens of one solution of the layout with open cells drawn from seed; one given is
// changed when spoil is set, which leaves no solution or other ones.
void PlacePuzzle(Layout& layout, const PuzzleCells& cells, int open, std::uint32_t seed, bool spoil)
{
    std::vector<int> solution;
    std::mt19937 rng(seed);
    ASSERT_TRUE(Solver(cells).RandomSolution(0, seed, 100000, solution) || cells.ComponentCount() > 1);
    if (cells.ComponentCount() > 1) {
        solution.assign(cells.places.size(), 0);
        for (int k = 0; k < cells.ComponentCount(); ++k) {
            std::vector<int> part;
            ASSERT_TRUE(Solver(cells).RandomSolution(k, seed + k, 100000, part));
            for (std::size_t i = 0; i < part.size(); ++i)
                solution[static_cast<std::size_t>(cells.Component(k)[i])] = part[i];
        }
    }
    for (int i = 0; i < open; ++i)
        solution[rng() % solution.size()] = 0;
    if (spoil)
        for (int& v : solution)
            if (v != 0) {
                v = v % 6 + 1;
                break;
            }
    WriteValues(cells, solution, false, layout);
}

TEST(Solver, AgreesWithTheReferenceOnSmallLayouts)
{
    constexpr int limit = 20;
    std::set<int> seen;
    for (const Shape& shape : SmallShapes())
        for (const int open : {6, 14, 22, 30})
            for (const bool spoil : {false, true}) {
                SCOPED_TRACE(std::string(shape.name) + ", open " + std::to_string(open) +
                             (spoil ? ", spoilt" : ""));
                Layout layout = shape.layout;
                const PuzzleCells cells = MapPuzzleCells(layout);
                PlacePuzzle(layout, cells, open, 11u + static_cast<std::uint32_t>(open), spoil);
                const Givens givens = ReadGivens(cells, layout);
                std::vector<int> solution;
                const int count = Solver(cells).Count(givens.values, limit, &solution);
                EXPECT_EQ(count, Reference(layout).Count(limit));
                seen.insert(std::min(count, 3));
                if (count == 0)
                    continue;
                // The solution keeps the givens, and the engine finds it complete.
                for (std::size_t c = 0; c < solution.size(); ++c) {
                    if (givens.values[c] != 0) {
                        EXPECT_EQ(solution[c], givens.values[c]);
                    }
                }
                WriteValues(cells, solution, false, layout);
                EXPECT_EQ(CheckUnits(layout), CheckOutcome::Complete);
            }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "the cases should cover no, one, two and more solutions";
}

// The components against the connected parts of the groups, found cell by cell.
TEST(Solver, ComponentsAreTheCellsTheGroupsConnect)
{
    const auto parts = [](const PuzzleCells& cells) {
        std::vector<int> part(cells.places.size(), -1);
        std::vector<std::vector<int>> parts;
        for (std::size_t start = 0; start < part.size(); ++start) {
            if (part[start] >= 0)
                continue;
            std::vector<int> open{static_cast<int>(start)}, found;
            part[start] = static_cast<int>(parts.size());
            while (!open.empty()) {
                const int c = open.back();
                open.pop_back();
                found.push_back(c);
                for (const CellGroup& group : cells.groups) {
                    const std::span<const int> members = cells.Cells(group);
                    if (std::find(members.begin(), members.end(), c) == members.end())
                        continue;
                    for (const int p : members)
                        if (part[static_cast<std::size_t>(p)] < 0) {
                            part[static_cast<std::size_t>(p)] = static_cast<int>(parts.size());
                            open.push_back(p);
                        }
                }
            }
            std::sort(found.begin(), found.end());
            parts.push_back(found);
        }
        return parts;
    };
    // Boards counted from 1: board 2 lies on board 3, and only board 3's link says so; board 4
    // lies apart; a region joins board 5 to board 1, so that component is not one run of cells.
    Layout mixed = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1},
                                        {KindOriginal6x6, 400, 0, 1},
                                        {KindOriginal6x6, 400, 0, 1},
                                        {KindOriginal6x6, 800, 0, 1},
                                        {KindOriginal6x6, 0, 400, 1}});
    mixed.Links[1] = {};
    mixed.HasCustomRegions = 1;
    mixed.Regions = {{{0, 5, 0, 0}, {0, 5, 1, 0}, {0, 5, 2, 0}, {4, 0, 3, 0}, {4, 0, 4, 0}, {4, 0, 5, 0}}};
    std::vector<Shape> shapes = SmallShapes();
    shapes.push_back({"Samurai", testing::MakeSamurai()});
    shapes.push_back({"separate boards", testing::MakeSeparateBoards(4)});
    shapes.push_back({"mixed", mixed});
    for (const Shape& shape : shapes) {
        const PuzzleCells cells = MapPuzzleCells(shape.layout);
        std::vector<std::vector<int>> components;
        for (int k = 0; k < cells.ComponentCount(); ++k)
            components.emplace_back(cells.Component(k).begin(), cells.Component(k).end());
        EXPECT_EQ(components, parts(cells)) << shape.name;
    }
    EXPECT_EQ(MapPuzzleCells(mixed).ComponentCount(), 3);
}

// Separate boards of one shape share the search's tables; boards of other boxes do not.
TEST(Solver, BoardsOfOneShapeShareTheirTables)
{
    const Solver solver(MapPuzzleCells(testing::MakeLayout({{KindOriginal6x6, 0, 0, 1},
                                                            {KindOriginal6x6, 200, 0, 1},
                                                            {KindOriginal6x6, 400, 0, 0},
                                                            {KindOriginal6x6, 600, 0, 1}})));
    ASSERT_EQ(solver.componentCount(), 4);
    EXPECT_EQ(solver.component(1).tables, solver.component(0).tables);
    EXPECT_NE(solver.component(2).tables, solver.component(1).tables);
    EXPECT_EQ(solver.component(3).tables, solver.component(0).tables);
}

TEST(Solver, MultipliesTheCountsOfSeparateBoardsUpToTheLimit)
{
    Layout layout = testing::MakeLayout(
        {{KindOriginal6x6, 0, 0, 1}, {KindOriginal6x6, 200, 0, 1}, {KindOriginal6x6, 400, 0, 0}});
    const PuzzleCells cells = MapPuzzleCells(layout);
    ASSERT_EQ(cells.ComponentCount(), 3);
    PlacePuzzle(layout, cells, 40, 5, false);
    Reference reference(layout);
    const std::vector<int> givens = ReadGivens(cells, layout).values;
    for (const int limit : {1, 2, 5, 50, 400})
        EXPECT_EQ(Solver(cells).Count(givens, limit), reference.Count(limit)) << limit;

    // A board without a solution leaves the whole layout without one.
    layout.Boards[2].Values[0][0] = layout.Boards[2].Values[0][1] = 3;
    EXPECT_EQ(Solver(cells).Count(ReadGivens(cells, layout).values, 400), 0);
}

TEST(Solver, ReadsLockedGivensAndNamesContradictions)
{
    Layout layout = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 120, 120, 1}});
    const PuzzleCells cells = MapPuzzleCells(layout);
    EXPECT_EQ(cells.size(), 81 * 2 - 9);
    layout.Boards[0].Values[0][0] = 4; // not locked: only the locked values count
    layout.Boards[0].Values[1][1] = 5;
    layout.Boards[0].Locked[1][1] = 1;
    Givens givens = ReadGivens(cells, layout);
    EXPECT_TRUE(givens.fromLocks);
    EXPECT_EQ(std::count(givens.values.begin(), givens.values.end(), 0), cells.size() - 1);

    struct Case
    {
        int board, x, y, value;
        const char* conflict;
    };
    const Case cases[] = {
        {0, 7, 1, 5, "row 2 of board 1 holds 5 twice"},
        {0, 1, 7, 5, "column 2 of board 1 holds 5 twice"},
        {0, 2, 2, 5, "box 1 of board 1 holds 5 twice"},
        // Board 2's first cell is board 1's cell (7, 7).
        {1, 0, 0, 6,
         "column 1, row 1 of board 2 holds 6 but its shared copy at column 7, row 7 of board 1 holds 3"},
    };
    for (const Case& c : cases) {
        Layout bad = layout;
        bad.Boards[0].Values[6][6] = 3;
        bad.Boards[0].Locked[6][6] = 1;
        bad.Boards[static_cast<std::size_t>(c.board)].Values[c.x][c.y] = c.value;
        bad.Boards[static_cast<std::size_t>(c.board)].Locked[c.x][c.y] = 1;
        givens = ReadGivens(cells, bad);
        EXPECT_EQ(givens.conflict, c.conflict);
        EXPECT_EQ(Solver(cells).Count(givens.values, 2), 0);
    }
}

// The solution keeps the givens, fills every cell and breaks no group.
void ExpectSolves(const PuzzleCells& cells, const std::vector<int>& givens, const std::vector<int>& solution)
{
    ASSERT_EQ(solution.size(), givens.size());
    for (std::size_t c = 0; c < solution.size(); ++c) {
        EXPECT_NE(solution[c], 0) << c;
        if (givens[c] != 0) {
            EXPECT_EQ(solution[c], givens[c]) << c;
        }
    }
    EXPECT_EQ(FindConflict(cells, solution), "");
}

// Where the reference is too slow, the example generator's search checks the counts: on
// large layouts, where the search guesses deep and runs into contradictions often, and on
// a Samurai whose centre is given, so that its corners are counted apart (one of them
// spoilt in some cases, which leaves no solution however many the others have).
TEST(Solver, AgreesWithTheExampleSearchOnLargeLayouts)
{
    struct Case
    {
        const char* name;
        Layout layout;
        int keepOneIn;    // one cell in this many stays a given
        bool openCorners; // Samurai only, instead: 48 cells of the corners' own open, all else given
        bool spoil;       // change a given of the last corner
    };
    const Case cases[] = {
        {"Samurai", testing::MakeSamurai(), 4, false, false},
        {"chain of three", testing::MakeChain(3), 4, false, false},
        {"one board", testing::MakeLayout({{}}), 4, false, false},
        {"Samurai, corners apart", testing::MakeSamurai(), 1, true, false},
        {"Samurai, corners apart, one spoilt", testing::MakeSamurai(), 1, true, true},
    };
    for (const Case& c : cases)
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            const CellGraph graph = MakeCellGraph(c.layout);
            std::vector<int> givens = RandomSolution(graph, seed);
            std::mt19937 rng(seed);
            const auto corner = [&](std::size_t cell) { return graph.places[cell].board != 2; };
            std::vector<std::size_t> corners;
            for (std::size_t cell = 0; cell < givens.size(); ++cell)
                if (c.openCorners ? corner(cell) && graph.unitsOf[cell].size() == 3
                                  : rng() % c.keepOneIn != 0)
                    corners.push_back(cell);
            std::shuffle(corners.begin(), corners.end(), rng);
            if (c.openCorners)
                corners.resize(48);
            for (const std::size_t cell : corners)
                givens[cell] = 0;
            if (c.spoil)
                for (std::size_t cell = 0; cell < givens.size(); ++cell)
                    if (corner(cell) && givens[cell] != 0 && graph.places[cell].board == 4) {
                        givens[cell] = givens[cell] % 9 + 1;
                        break;
                    }
            const PuzzleCells cells = MapPuzzleCells(c.layout);
            ASSERT_EQ(cells.size(), static_cast<int>(graph.places.size()));
            for (const int limit : {1, 2, 30}) {
                std::vector<int> solution;
                const int count = Solver(cells).Count(givens, limit, &solution);
                EXPECT_EQ(count, CountSolutions(graph, givens, limit)) << limit;
                if (count > 0)
                    ExpectSolves(cells, givens, solution);
            }
        }
}

TEST(Solver, GroupsWithMoreCellsThanValuesHaveNoSolution)
{
    Layout layout = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}});
    layout.HasCustomRegions = 1;
    layout.Regions = {
        {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 2, 2, 0}, {0, 3, 3, 0}, {0, 4, 4, 0}, {0, 5, 5, 0}, {0, 0, 5, 0}}};
    const PuzzleCells cells = MapPuzzleCells(layout);
    EXPECT_EQ(Solver(cells).Count(std::vector<int>(cells.places.size(), 0), 2), 0);
}

// Links that disagree with the boards' places (two boards on one spot linked a column apart,
// one side of a shared area moved) make two places of one row or column the same cell,
// which would have to differ from itself: no solution, found without guessing, as the
// reference finds it.
TEST(Solver, LinksThatRepeatACellInOneGroupLeaveNoSolution)
{
    const auto moved = [](Layout layout, int board, int dx, int dy) {
        layout.Links[static_cast<std::size_t>(board)].LinkAreas[0].OtherFirstX += dx;
        layout.Links[static_cast<std::size_t>(board)].LinkAreas[0].OtherFirstY += dy;
        return layout;
    };
    Layout oneSpot = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}, {KindOriginal6x6, 0, 0, 1}});
    for (BoardLinks& links : oneSpot.Links)
        links.LinkAreas[0] = {1, 1, 2, 1};
    Layout samurai = moved(testing::MakeSamurai(), 2, 1, 0);
    samurai.Boards[0].Values[0][0] = 1;
    struct Case
    {
        const char* name;
        Layout layout;
        bool reference; // small enough for the reference
    };
    Case cases[] = {
        {"two boards on one spot, linked a column apart", oneSpot, true},
        {"shared cells, one side a row off",
         moved(testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}, {KindOriginal6x6, 80, 40, 1}}), 0, 0, 1),
         true},
        {"Samurai, one link a column off, one given", samurai, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first column given keeps the reference's board-by-board search short.
        if (c.reference)
            for (int y = 0; y < 6; ++y) {
                c.layout.Boards[0].Values[0][y] = y + 1;
                c.layout.Boards[0].Locked[0][y] = 1;
            }
        const PuzzleCells cells = MapPuzzleCells(c.layout);
        SearchLimits limits;
        limits.maxGuesses = 0;
        EXPECT_EQ(Solver(cells).Count(ReadGivens(cells, c.layout).values, 2, nullptr, &limits), 0);
        EXPECT_FALSE(limits.Stopped());
        if (c.reference) {
            EXPECT_EQ(Reference(c.layout).Count(2), 0);
        }
    }
}

// Large components: a chain of fifty boards, and one board under a thousand overlapping
// regions (too many to pair up their crossings), each region one cell of every value of a
// known solution.
TEST(Solver, AnswersLongChainsAndManyOverlappingRegions)
{
    Layout regions = testing::MakeLayout({{}});
    const CellGraph plain = MakeCellGraph(regions);
    const std::vector<int> known = RandomSolution(plain, 5);
    std::vector<std::vector<int>> ofValue(9);
    for (std::size_t c = 0; c < known.size(); ++c)
        ofValue[static_cast<std::size_t>(known[c] - 1)].push_back(static_cast<int>(c));
    std::mt19937 rng(5);
    regions.HasCustomRegions = 1;
    for (int r = 0; r < 1000; ++r) {
        Region region;
        for (const std::vector<int>& cells : ofValue) {
            const CellRef& place = plain.places[static_cast<std::size_t>(cells[rng() % cells.size()])];
            region.push_back({0, place.x, place.y, 0});
        }
        regions.Regions.push_back(region);
    }
    const Layout chain = testing::MakeChain(50);
    for (const Layout* shape : {static_cast<const Layout*>(&regions), &chain}) {
        SCOPED_TRACE(shape == &chain ? "chain" : "regions");
        const PuzzleCells cells = MapPuzzleCells(*shape);
        const Solver solver(cells);
        const std::vector<int> empty(cells.places.size(), 0);
        std::vector<int> solution;
        EXPECT_EQ(solver.Count(empty, 2, &solution), 2);
        ExpectSolves(cells, empty, solution);
        // A third of that solution given: the brute force agrees on the count.
        std::vector<int> givens = solution;
        for (int& v : givens)
            v = rng() % 3 == 0 ? v : 0;
        const CellGraph graph = MakeCellGraph(*shape);
        EXPECT_EQ(solver.Count(givens, 5), CountSolutions(graph, givens, 5));
    }
}

// A search that cannot finish soon (the 18 broken diagonals of a board without boxes)
// stops at its guess budget, when cancelled, and at its deadline, and says so.
TEST(Solver, StopsWhereItsLimitsSay)
{
    const PuzzleCells cells = MapPuzzleCells(testing::MakeBrokenDiagonals());
    const Solver solver(cells);
    const std::vector<int> empty(cells.places.size(), 0);
    std::atomic<bool> cancel{true};
    for (int way = 0; way < 3; ++way) {
        SearchLimits limits;
        if (way == 0)
            limits.maxGuesses = 10000;
        if (way == 1)
            limits.cancel = &cancel;
        if (way == 2)
            limits.deadline = SearchLimits::Clock::now() + std::chrono::milliseconds(50);
        EXPECT_EQ(solver.Count(empty, 1000000000, nullptr, &limits), 0) << way;
        EXPECT_TRUE(limits.Stopped()) << way;
        EXPECT_EQ(limits.TimedOut(), way == 2);
    }
}

} // namespace
} // namespace quadrel
