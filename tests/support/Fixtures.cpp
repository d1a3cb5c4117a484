/*
 * Builds the small layouts that the tests and benchmarks share, reads files back as bytes, and
 * hands each test a fresh folder. Every layout goes through MakeLayout: each plan adds one square
 * board and its position, and only after all of them are placed are overlapping boards linked.
 * Test folders all sit under one folder per process, which is created on first use and removed
 * when the process exits.
 */
#include "tests/support/Fixtures.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace quadrel::testing {

Layout MakeLayout(const std::vector<BoardPlan>& boards)
{
    Layout layout;
    for (const BoardPlan& board : boards) {
        // Any kind other than KindOriginal6x6 is built with 9 cells a side.
        const std::int32_t size = board.kind == KindOriginal6x6 ? 6 : 9;
        AddBoard(layout, board.kind, size, size, size, board.orientation);
        layout.BoardPositions.push_back({board.posX, board.posY});
    }
    // Linking runs once, after every board and position is in place, so each overlap finds both of
    // its boards.
    LinkOverlappingBoards(layout);
    return layout;
}

Layout MakeSamurai()
{
    // At 20 units per cell, 120 is 6 cells and 240 is 12. The centre board spans cells 6-14, so it
    // shares exactly one 3x3 box with each corner board, for example cells 6-8 of the board at the
    // origin.
    return MakeLayout({{KindOriginal9x9, 0, 0, 1},
                       {KindOriginal9x9, 240, 0, 1},
                       {KindOriginal9x9, 120, 120, 1},
                       {KindOriginal9x9, 0, 240, 1},
                       {KindOriginal9x9, 240, 240, 1}});
}

Layout MakeChain(int n)
{
    std::vector<BoardPlan> boards;
    for (int i = 0; i < n; ++i)
        boards.push_back({KindOriginal9x9, 120 * i, 120 * i, 1});
    return MakeLayout(boards);
}

Layout MakeBrokenDiagonals()
{
    Layout layout = MakeLayout({{}});
    layout.NoStandardBoxes = 1;
    layout.HasCustomRegions = 1;
    for (int way = 0; way < 2; ++way)
        for (int k = 0; k < 9; ++k) {
            Region region;
            for (int x = 0; x < 9; ++x)
                region.push_back({0, x, way == 0 ? (x + k) % 9 : (k + 9 - x) % 9, 0});
            layout.Regions.push_back(region);
        }
    return layout;
}

Layout MakeSeparateBoards(int n)
{
    std::vector<BoardPlan> boards;
    for (int i = 0; i < n; ++i)
        boards.push_back({KindOriginal9x9, 200 * (i % 10), 200 * (i / 10), 1});
    return MakeLayout(boards);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

// One folder per test process, so that runs side by side (other build trees, ctest -j)
// never share files; it goes when the process ends.
const std::filesystem::path& ProcessFolder()
{
    namespace fs = std::filesystem;
    // As a function-local static, the folder is made on the first call and removed by its
    // destructor after main returns; the pid in the name keeps concurrent processes apart.
    static const struct Folder
    {
        fs::path path = fs::temp_directory_path() / ("quadrel-test-" + std::to_string(getpid()));
        Folder() { fs::create_directories(path); }
        ~Folder()
        {
            // The error_code overload keeps the destructor from throwing during process exit.
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

} // namespace

std::string MakeTempDir(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path dir = ProcessFolder() / name;
    // A name used twice in one process is emptied first, so each caller starts with an empty
    // folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

} // namespace quadrel::testing
