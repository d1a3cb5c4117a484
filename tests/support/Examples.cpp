#include "tests/support/Examples.h"

#include "tests/support/BruteForce.h"
#include "tests/support/Fixtures.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

namespace quadrel::reference {

namespace {

constexpr std::int32_t LightBlue = 0x00F0E0C0; // colours are 0x00BBGGRR
constexpr std::int32_t LightYellow = 0x00C0F0F8;

// The layout manager's colour of region n.
std::int32_t RegionColor(int n)
{
    static constexpr std::array<std::int32_t, 10> colors = {0xFF00FF, 0x0000FF, 0x008000, 0xFF0000, 0x00FF00,
                                                            0xFFFF00, 0x00FFFF, 0x800080, 0x008080, 0x808000};
    return colors[static_cast<std::size_t>(n % 10)];
}

void AddRegion(Layout& layout, const std::vector<CellPos>& cells, const std::vector<int>& boards)
{
    const int number = static_cast<int>(layout.Regions.size()) + 1;
    Region region;
    for (std::size_t i = 0; i < cells.size(); ++i)
        region.push_back({boards[i], cells[i].x, cells[i].y, RegionColor(number)});
    layout.Regions.push_back(region);
    layout.HasCustomRegions = 1;
}

// Fills the layout with a puzzle drawn from seed: a random solution, then givens taken
// away while it stays unique.
void FillPuzzle(Layout& layout, std::uint32_t seed)
{
    const CellGraph graph = MakeCellGraph(layout);
    const std::vector<int> solution = RandomSolution(graph, seed);
    if (solution.empty())
        throw std::runtime_error("no solution for this layout");
    WriteGivens(graph, MinimalPuzzle(graph, solution, seed), layout);
}

// A jigsaw partition of a 9x9 board: the standard boxes, reshaped by swapping cells
// across region borders wherever both regions stay connected.
std::array<std::array<int, 9>, 9> JigsawRegions(std::uint32_t seed)
{
    std::array<std::array<int, 9>, 9> region{}; // [x][y]
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            region[x][y] = (x / 3) * 3 + y / 3;
    auto connected = [&](int r) {
        int sx = -1, sy = -1, total = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (region[x][y] == r) {
                    sx = x, sy = y;
                    ++total;
                }
        std::array<std::array<bool, 9>, 9> seen{};
        std::vector<CellPos> stack{{sx, sy}};
        seen[sx][sy] = true;
        int reached = 0;
        while (!stack.empty()) {
            const CellPos p = stack.back();
            stack.pop_back();
            ++reached;
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int x = p.x + s[0], y = p.y + s[1];
                if (x >= 0 && y >= 0 && x < 9 && y < 9 && !seen[x][y] && region[x][y] == r) {
                    seen[x][y] = true;
                    stack.push_back({x, y});
                }
            }
        }
        return reached == total;
    };
    auto touches = [&](int x, int y, int r) {
        return (x > 0 && region[x - 1][y] == r) || (x < 8 && region[x + 1][y] == r) ||
               (y > 0 && region[x][y - 1] == r) || (y < 8 && region[x][y + 1] == r);
    };
    std::mt19937 rng(seed);
    for (int moves = 0; moves < 24;) {
        // A cell of region a passes to its neighbour region b, and a cell of b that
        // touches a passes back, so both keep nine cells.
        const int x = static_cast<int>(rng() % 9), y = static_cast<int>(rng() % 9);
        const int a = region[x][y];
        const int b = region[std::min(x + 1, 8)][y] != a ? region[std::min(x + 1, 8)][y]
                                                         : region[x][std::min(y + 1, 8)];
        if (b == a)
            continue;
        region[x][y] = b;
        std::vector<CellPos> back;
        for (int bx = 0; bx < 9; ++bx)
            for (int by = 0; by < 9; ++by)
                if (region[bx][by] == b && !(bx == x && by == y) && touches(bx, by, a))
                    back.push_back({bx, by});
        const CellPos r = back.empty() ? CellPos{x, y} : back[rng() % back.size()];
        region[r.x][r.y] = a;
        if (!back.empty() && connected(a) && connected(b)) {
            ++moves;
            continue;
        }
        region[r.x][r.y] = b;
        region[x][y] = a;
    }
    return region;
}

Example Classic()
{
    Example e{"classic.qd2", testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}})};
    FillPuzzle(e.layout, 101);
    return e;
}

Example Samurai()
{
    Example e{"samurai.qd2", testing::MakeLayout({{KindOriginal9x9, 0, 0, 1},
                                                  {KindOriginal9x9, 240, 0, 1},
                                                  {KindOriginal9x9, 120, 120, 1},
                                                  {KindOriginal9x9, 0, 240, 1},
                                                  {KindOriginal9x9, 240, 240, 1}})};
    FillPuzzle(e.layout, 202);
    return e;
}

Example SixBySix(const char* name, Byte orientation, std::uint32_t seed)
{
    Example e{name, testing::MakeLayout({{KindOriginal6x6, 0, 0, orientation}})};
    FillPuzzle(e.layout, seed);
    return e;
}

Example Jigsaw()
{
    Example e{"jigsaw.qd2", testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}})};
    Layout& layout = e.layout;
    layout.NoStandardBoxes = 1;
    // Not every partition can be filled: take the first, from a fixed seed on, that can.
    std::array<std::array<int, 9>, 9> region{};
    for (std::uint32_t seed = 303;; ++seed) {
        region = JigsawRegions(seed);
        layout.Regions.clear();
        for (int r = 0; r < 9; ++r) {
            std::vector<CellPos> cells;
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y)
                    if (region[x][y] == r)
                        cells.push_back({x, y});
            AddRegion(layout, cells, std::vector<int>(cells.size(), 0));
        }
        if (!RandomSolution(MakeCellGraph(layout), seed, 20000).empty())
            break;
    }
    // The layout manager's board without its grid: region outlines drawn as borders.
    Board& board = layout.Boards[0];
    board.DrawBoxLines = 0;
    auto differs = [&](int x, int y, int nx, int ny) {
        return nx < 0 || ny < 0 || nx > 8 || ny > 8 || region[nx][ny] != region[x][y];
    };
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            board.Borders[x][y] = {Byte(differs(x, y, x, y - 1)), Byte(differs(x, y, x, y + 1)),
                                   Byte(differs(x, y, x - 1, y)), Byte(differs(x, y, x + 1, y))};
    FillPuzzle(layout, 303);
    return e;
}

Example Letters()
{
    Example e{"letters.qd2", testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}})};
    Board& board = e.layout.Boards[0];
    board.UseSymbols = 1;
    for (int v = 0; v < 9; ++v)
        board.Symbols[static_cast<std::size_t>(v)] = static_cast<Byte>('A' + v);
    FillPuzzle(e.layout, 404);
    return e;
}

Example Decorated()
{
    Example e{"decorated.qd2", testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}})};
    Layout& layout = e.layout;
    Board& board = layout.Boards[0];
    board.UseCellColors = 1;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            board.CellColors[x][y] = ((x / 3) + (y / 3)) % 2 == 0 ? LightBlue : White;
            // A thick ring around the centre cell and along both diagonals' ends.
            if (x == 4 && y == 4)
                board.Borders[x][y] = {1, 1, 1, 1};
            if (x == y)
                board.CellColors[x][y] = LightYellow;
        }
    layout.InfoPanelIncluded = 1;
    layout.InfoLeft = 300;
    layout.InfoTop = 10;
    layout.InfoTitle = "Coloured cells";
    layout.InfoWebsite = "www.example.com";
    FillPuzzle(layout, 505);
    return e;
}

// Two boards sharing their corner boxes, with a region along the long diagonal of both
// that leaves out the shared box.
Example CornerRegion()
{
    Example e{"corner-region.qd2",
              testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 120, 120, 1}})};
    std::vector<CellPos> cells;
    std::vector<int> boards;
    for (int i = 0; i < 6; ++i) {
        cells.push_back({i, i});
        boards.push_back(0);
    }
    for (int i = 6; i < 9; ++i) {
        cells.push_back({i, i});
        boards.push_back(1);
    }
    AddRegion(e.layout, cells, boards);
    FillPuzzle(e.layout, 606);
    return e;
}

} // namespace

std::vector<Example> MakeExamples()
{
    std::vector<Example> examples;
    examples.push_back(Classic());
    examples.push_back(Samurai());
    examples.push_back(SixBySix("6x6-wide.qd2", 1, 707));
    examples.push_back(SixBySix("6x6-tall.qd2", 0, 808));
    examples.push_back(Jigsaw());
    examples.push_back(Letters());
    examples.push_back(Decorated());
    examples.push_back(CornerRegion());
    return examples;
}

} // namespace quadrel::reference
