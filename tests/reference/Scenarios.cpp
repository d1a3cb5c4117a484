/*
 * Builds the scenarios for cross-checking the engine against the reference recompute. Each
 * Scenario holds a layout, the cell graph MakeCellGraph derives from it, the board cells that hold
 * each physical cell, and a solution. Solved connects a layout and solves it first. WithRegions
 * then adds regions chosen from that solution and reconnects: jigsaw boxes changed only by
 * swapping equal values, or grown regions whose values all differ. FillRandomly and SetPhysical
 * write value states through the copies, so linked boards keep the same value in each shared cell.
 * FileScenarios loads .qd2 files in sorted order and solves their givens.
 */
#include "tests/reference/Scenarios.h"

#include "model/LayoutStore.h"
#include "tests/support/Fixtures.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace quadrel::reference {

namespace {

int Pick(std::mt19937& rng, int count)
{
    // Uniform draw from 0 to count - 1. count must be at least 1, since uniform_int_distribution
    // needs a non-empty range.
    return std::uniform_int_distribution<int>(0, count - 1)(rng);
}

int CellOf(const Scenario& s, int board, int x, int y)
{
    // cellIndex is stored column by column, x * CellsY + y. On a 9x9 board, cell (2, 3) is entry 2
    // * 9 + 3 = 21.
    return s.graph.cellIndex[board][x * s.layout.Boards[board].CellsY + y];
}

// Graph and copies of the scenario's layout as it stands. The physical cells are numbered
// by the boards alone, so a solution stays valid when regions are added.
void Connect(Scenario& s)
{
    s.graph = MakeCellGraph(s.layout);
    // Resetting to one empty list per place keeps repeated calls from keeping stale copies.
    // Repeated calls happen when regions are added after solving.
    s.copies.assign(s.graph.places.size(), {});
    // Boards are walked in order, so a cell shared by overlapping boards gets one entry per board.
    // copies[c][0] is the copy on the lowest-numbered board.
    for (int b = 0; b < static_cast<int>(s.layout.Boards.size()); ++b)
        for (int x = 0; x < s.layout.Boards[b].CellsX; ++x)
            for (int y = 0; y < s.layout.Boards[b].CellsY; ++y)
                s.copies[CellOf(s, b, x, y)].push_back({b, x, y});
}

// Connects the scenario and finds a solution: a random one, or the one its values lead
// to when it has givens.
void Analyse(Scenario& s, std::uint32_t seed)
{
    Connect(s);
    const std::vector<int> givens = ReadValues(s.graph, s.layout);
    // All givens are zero only for an empty layout, which gets a random solution from the seed.
    // Otherwise the solution is kept only when CountSolutions returns exactly 1. An empty solution
    // marks that none was settled.
    if (std::count(givens.begin(), givens.end(), 0) == static_cast<long>(givens.size()))
        s.solution = RandomSolution(s.graph, seed);
    else if (CountSolutions(s.graph, givens, 1, &s.solution) != 1)
        s.solution.clear();
}

} // namespace

void SetPhysical(Layout& layout, const Scenario& scenario, int cell, int value)
{
    // Writing every copy keeps boards that share the cell in agreement. cell must index copies.
    for (const CellRef& c : scenario.copies[cell])
        layout.Boards[c.board].Values[c.x][c.y] = value;
}

void FillRandomly(Layout& layout, const Scenario& scenario, std::mt19937& rng, double density,
                  double wrongRate)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // Each physical cell is visited once, through its first copy; SetPhysical keeps the other
    // copies equal to it.
    for (int c = 0; c < static_cast<int>(scenario.copies.size()); ++c) {
        const CellRef& first = scenario.copies[c][0];
        // The density draw short-circuits on filled cells, so the random sequence depends on which
        // cells start open.
        if (layout.Boards[first.board].Values[first.x][first.y] != 0 || chance(rng) >= density)
            continue;
        // A wrong value is drawn from 1 to the cell's symbol count, so it can still match the
        // solution by chance. This line reads solution[c], so the scenario needs a solution. With
        // density 0.5 and wrongRate 0.2, about half the open cells are filled and about a tenth
        // get a random value.
        const int value =
            chance(rng) < wrongRate ? 1 + Pick(rng, scenario.graph.symbols[c]) : scenario.solution[c];
        SetPhysical(layout, scenario, c, value);
    }
}

std::string DescribeValues(const Layout& layout)
{
    std::ostringstream out;
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const auto& board = layout.Boards[b];
        // int() makes the orientation print as a number.
        out << "board " << b << " (kind " << board.Kind << ", orientation " << int(board.Orientation)
            << "):\n";
        // Rows (y) are the outer loop, so each output line is one board row.
        for (int y = 0; y < board.CellsY; ++y) {
            out << "  ";
            for (int x = 0; x < board.CellsX; ++x)
                out << (board.Values[x][y] == 0 ? '.' : static_cast<char>('0' + board.Values[x][y]));
            out << '\n';
        }
    }
    return out.str();
}

namespace {

// Layout cell coordinates (20 units per cell) of every physical cell.
std::map<std::pair<int, int>, int> GlobalGrid(const Scenario& s)
{
    std::map<std::pair<int, int>, int> grid;
    for (int c = 0; c < static_cast<int>(s.copies.size()); ++c)
        for (const CellRef& copy : s.copies[c])
            grid[{s.layout.BoardPositions[copy.board].PosX / LayoutUnitsPerCell + copy.x,
                  s.layout.BoardPositions[copy.board].PosY / LayoutUnitsPerCell + copy.y}] = c;
    return grid;
}

// A region of connected cells whose solution values are all different, grown from a
// random start; each cell is listed through a random one of its copies. With
// acrossBoards the listed cells must lie on at least two boards. Empty when none is found.
Region GrowRegion(const Scenario& s, std::mt19937& rng, int size, bool acrossBoards)
{
    const auto grid = GlobalGrid(s);
    std::map<int, std::pair<int, int>> where;
    // Each physical cell keeps one position, the last in the map's order, and its neighbours are
    // sought around that position only.
    for (const auto& [pos, c] : grid)
        where[c] = pos;
    // Up to 1000 random starts; the empty region at the end means none succeeded.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::vector<int> cells{Pick(rng, static_cast<int>(s.copies.size()))};
        // values holds the solution values already used. A neighbour joins only with a new value,
        // so size must not exceed the number of distinct values, or no attempt can finish.
        std::set<int> values{s.solution[cells[0]]};
        while (static_cast<int>(cells.size()) < size) {
            // The frontier is rebuilt from every cell's four neighbours at each step, without
            // duplicates, and one of them is picked at random.
            std::vector<int> frontier;
            for (int c : cells) {
                const auto [gx, gy] = where[c];
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const auto it = grid.find({gx + dx, gy + dy});
                    if (it != grid.end() &&
                        std::find(cells.begin(), cells.end(), it->second) == cells.end() &&
                        !values.count(s.solution[it->second]) &&
                        std::find(frontier.begin(), frontier.end(), it->second) == frontier.end())
                        frontier.push_back(it->second);
                }
            }
            // A dead end leaves the region short, and the check below then drops this attempt.
            if (frontier.empty())
                break;
            const int next = frontier[Pick(rng, static_cast<int>(frontier.size()))];
            cells.push_back(next);
            values.insert(s.solution[next]);
        }
        if (static_cast<int>(cells.size()) < size)
            continue;
        Region region;
        std::set<int> boards;
        for (int c : cells) {
            // The random copy decides which board a cell is listed on. With acrossBoards, an
            // attempt whose copies all fall on one board is retried, even if the cells themselves
            // span boards.
            const CellRef& copy = s.copies[c][Pick(rng, static_cast<int>(s.copies[c].size()))];
            region.push_back({copy.board, copy.x, copy.y, 0x00FF00});
            boards.insert(copy.board);
        }
        if (!acrossBoards || boards.size() > 1)
            return region;
    }
    return {};
}

// The standard boxes of one board as regions, then a few exchanges of two cells with the
// same solution value between regions, which keeps every region solvable.
std::vector<Region> JigsawRegions(const Scenario& s, std::mt19937& rng, int board, int swaps)
{
    const auto& b = s.layout.Boards[board];
    // Box sizes are stored minus one. BoxWidthMinus1 = 2 gives 3-wide boxes, so a 9x9 board yields
    // nine 3x3 regions.
    const int w = b.BoxWidthMinus1 + 1;
    const int h = b.BoxHeightMinus1 + 1;
    std::vector<Region> regions;
    for (int bx = 0; bx < b.CellsX; bx += w)
        for (int by = 0; by < b.CellsY; by += h) {
            Region region;
            for (int x = bx; x < bx + w; ++x)
                for (int y = by; y < by + h; ++y)
                    region.push_back({board, x, y, 0x0000FF});
            regions.push_back(region);
        }
    auto valueAt = [&](const RegionCell& c) { return s.solution[CellOf(s, c.Board, c.X, c.Y)]; };
    for (int i = 0; i < swaps; ++i) {
        const int r1 = Pick(rng, static_cast<int>(regions.size()));
        // r2 is drawn from one fewer region and shifted past r1, so it always differs from r1.
        // With 9 regions and r1 = 4, draws 0..7 become 0..3 and 5..8. This needs at least two
        // regions.
        int r2 = Pick(rng, static_cast<int>(regions.size()) - 1);
        r2 += r2 >= r1;
        const int k = Pick(rng, static_cast<int>(regions[r1].size()));
        // The chosen cell of r1 is swapped with the first cell of r2 holding the same solution
        // value. Each region's set of values is unchanged. If no such cell exists, no swap
        // happens, so fewer than swaps exchanges may occur.
        for (RegionCell& other : regions[r2])
            if (valueAt(other) == valueAt(regions[r1][k])) {
                std::swap(other, regions[r1][k]);
                break;
            }
    }
    return regions;
}

Scenario Solved(std::string name, Layout layout, std::uint32_t seed)
{
    Scenario s;
    s.name = std::move(name);
    s.layout = std::move(layout);
    // Solving happens here, before any regions are added by WithRegions.
    Analyse(s, seed);
    return s;
}

// Adds regions made by make() to a solved scenario; its solution fits them by making.
template <class Make> Scenario WithRegions(Scenario s, Byte noStandardBoxes, Make make)
{
    // The seed comes from the name's length, so each scenario's regions repeat from run to run.
    // Names of equal length draw the same sequence.
    std::mt19937 rng(static_cast<std::uint32_t>(s.name.size()) * 7919u);
    make(s, rng);
    s.layout.HasCustomRegions = 1;
    s.layout.NoStandardBoxes = noStandardBoxes;
    // Reconnecting builds the graph with the new regions. The solution is left as found before
    // them.
    Connect(s);
    return s;
}

// Two separate boards whose rows are joined by regions: region 2y+1 is row y of the first
// board from x = 0 to 5 with row y of the second from x = 0 to 2, region 2y+2 the rest of
// both rows. Cells at equal coordinates of both boards thus share regions and box
// numbers, which the intersections must tell apart by board.
Scenario RowsJoinedAcrossBoards(std::string name, Byte noStandardBoxes, std::uint32_t seed)
{
    Layout layout = testing::MakeLayout({{}, {KindOriginal9x9, 200, 0}});
    for (int y = 0; y < 9; ++y) {
        Region first, second;
        for (int x = 0; x < 9; ++x) {
            (x < 6 ? first : second).push_back({0, x, y, 0x00FFFF});
            (x < 3 ? first : second).push_back({1, x, y, 0x00FFFF});
        }
        layout.Regions.push_back(first);
        layout.Regions.push_back(second);
    }
    layout.HasCustomRegions = 1;
    layout.NoStandardBoxes = noStandardBoxes;
    // Unlike WithRegions, this layout is solved with its regions already present.
    return Solved(std::move(name), std::move(layout), seed);
}

} // namespace

std::vector<Scenario> BuiltInScenarios()
{
    using testing::MakeLayout;
    std::vector<Scenario> out;
    // Each built-in scenario has its own fixed seed, used for its random solution.
    out.push_back(Solved("single 9x9", MakeLayout({{}}), 1));
    out.push_back(Solved("6x6 wide boxes", MakeLayout({{KindOriginal6x6, 0, 0, 1}}), 2));
    out.push_back(Solved("6x6 tall boxes", MakeLayout({{KindOriginal6x6, 0, 0, 0}}), 3));
    out.push_back(Solved("samurai", testing::MakeSamurai(), 4));
    out.push_back(Solved("chain of three", testing::MakeChain(3), 5));
    // The last box of the first board is a cell of all three boards.
    out.push_back(Solved("three boards on one cell block",
                         MakeLayout({{}, {KindOriginal9x9, 60, 60}, {KindOriginal9x9, 120, 120}}), 9));
    out.push_back(Solved("9x9 beside 6x6", MakeLayout({{}, {KindOriginal6x6, 200, 0, 0}}), 6));
    out.push_back(Solved("two 6x6 sharing a box",
                         MakeLayout({{KindOriginal6x6, 0, 0, 1}, {KindOriginal6x6, 60, 80, 1}}), 7));
    {
        Scenario latin = Solved("9x9 without boxes", MakeLayout({{}}), 8);
        // The board is solved with boxes, then the boxes are switched off and the graph rebuilt.
        // The solution and copies are kept.
        latin.layout.NoStandardBoxes = 1;
        Connect(latin);
        out.push_back(std::move(latin));
    }

    // jigsaw(swaps) makes a maker that adds the swapped boxes of every board as regions.
    auto jigsaw = [](int swaps) {
        return [swaps](Scenario& s, std::mt19937& rng) {
            for (int b = 0; b < static_cast<int>(s.layout.Boards.size()); ++b)
                for (Region& r : JigsawRegions(s, rng, b, swaps))
                    s.layout.Regions.push_back(r);
        };
    };
    auto grown = [](int count, bool acrossBoards) {
        return [count, acrossBoards](Scenario& s, std::mt19937& rng) {
            for (int i = 0; i < count; ++i) {
                // The region size is board 0's symbol count, so each grown region holds one of
                // each value. Failed growths are dropped, so fewer than count regions may be
                // added.
                Region r = GrowRegion(s, rng, s.layout.Boards[0].SymbolCount, acrossBoards);
                if (!r.empty())
                    s.layout.Regions.push_back(r);
            }
        };
    };
    // both runs two makers in turn on the same generator, so the second continues the first's
    // random sequence.
    auto both = [](auto first, auto second) {
        return [first, second](Scenario& s, std::mt19937& rng) {
            first(s, rng);
            second(s, rng);
        };
    };

    // The second argument is NoStandardBoxes: jigsaws turn the standard boxes off because their
    // regions replace them.
    out.push_back(WithRegions(Solved("jigsaw 9x9", MakeLayout({{}}), 11), 1, jigsaw(6)));
    out.push_back(
        WithRegions(Solved("jigsaw 6x6 tall", MakeLayout({{KindOriginal6x6, 0, 0, 0}}), 12), 1, jigsaw(4)));
    out.push_back(
        WithRegions(Solved("jigsaw 6x6 wide", MakeLayout({{KindOriginal6x6, 0, 0, 1}}), 13), 1, jigsaw(4)));
    out.push_back(
        WithRegions(Solved("9x9 with boxes and regions", MakeLayout({{}}), 14), 0, grown(3, false)));
    out.push_back(WithRegions(
        Solved("side by side, regions across, boxes", MakeLayout({{}, {KindOriginal9x9, 180, 0}}), 15), 0,
        grown(4, true)));
    out.push_back(WithRegions(
        Solved("side by side, regions across, no boxes", MakeLayout({{}, {KindOriginal9x9, 180, 0}}), 16), 1,
        both(jigsaw(5), grown(3, true))));
    out.push_back(WithRegions(Solved("pair sharing a box, regions, no boxes", testing::MakeChain(2), 17), 1,
                              both(jigsaw(4), grown(2, true))));
    out.push_back(WithRegions(Solved("pair sharing a box, regions, boxes", testing::MakeChain(2), 18), 0,
                              grown(3, true)));
    out.push_back(
        WithRegions(Solved("samurai with regions across", testing::MakeSamurai(), 19), 0, grown(4, true)));
    out.push_back(WithRegions(Solved("samurai jigsaw", testing::MakeSamurai(), 20), 1,
                              both(jigsaw(3), grown(2, true))));
    out.push_back(WithRegions(
        Solved("regions only on the second board", MakeLayout({{}, {KindOriginal9x9, 200, 0}}), 21), 1,
        [&](Scenario& s, std::mt19937& rng) {
            for (Region& r : JigsawRegions(s, rng, 1, 3))
                s.layout.Regions.push_back(r);
        }));
    out.push_back(RowsJoinedAcrossBoards("rows joined across boards, boxes", 0, 22));
    out.push_back(RowsJoinedAcrossBoards("rows joined across boards, no boxes", 1, 23));
    return out;
}

std::vector<Scenario> LargeScenarios()
{
    std::vector<Scenario> out;
    out.push_back(Solved("chain of 100", testing::MakeChain(100), 31));
    out.push_back(WithRegions(Solved("110 separate jigsaws", testing::MakeSeparateBoards(110), 32), 1,
                              [](Scenario& s, std::mt19937& rng) {
                                  for (int b = 0; b < static_cast<int>(s.layout.Boards.size()); ++b)
                                      for (Region& r : JigsawRegions(s, rng, b, 3))
                                          s.layout.Regions.push_back(r);
                              }));
    out.push_back(WithRegions(Solved("chain of 100, regions across", testing::MakeChain(100), 33), 0,
                              [](Scenario& s, std::mt19937& rng) {
                                  for (int i = 0; i < 30; ++i) {
                                      // Thirty attempts at 9-cell regions spanning at least two
                                      // boards of the chain.
                                      Region r = GrowRegion(s, rng, 9, true);
                                      if (!r.empty())
                                          s.layout.Regions.push_back(r);
                                  }
                              }));
    return out;
}

std::vector<Scenario> FileScenarios(const std::string& folder, std::vector<std::string>& failures)
{
    std::vector<std::filesystem::path> paths;
    // directory_iterator throws filesystem_error when the folder cannot be opened. Only the exact
    // extension ".qd2" is taken.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".qd2")
            paths.push_back(entry.path());
    // Sorting fixes the order, because directory iteration order is unspecified.
    std::sort(paths.begin(), paths.end());
    std::vector<Scenario> out;
    for (const auto& path : paths) {
        Scenario s;
        s.name = path.filename().string();
        if (!ReadLayoutFile(path.string(), s.layout).ok()) {
            failures.push_back(s.name + ": not read");
            continue;
        }
        // Seed 99 is used only for files without givens. A file whose givens do not settle one
        // solution is kept with an empty solution.
        Analyse(s, 99);
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace quadrel::reference
