#include "Fixtures.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace quadrel::testing {

Layout MakeLayout(const std::vector<BoardSpec>& boards)
{
    Layout layout;
    for (const BoardSpec& board : boards) {
        const std::int32_t size = board.kind == KindOriginal6x6 ? 6 : 9;
        AddBoard(layout, board.kind, size, size, size, board.orientation);
        layout.BoardPositions.push_back({board.posX, board.posY});
    }
    LinkOverlappingBoards(layout);
    return layout;
}

void LinkOverlappingBoards(Layout& layout)
{
    const std::size_t count = layout.Boards.size();
    layout.BoardLinks.assign(count, {});
    for (std::size_t a = 0; a < count; ++a)
        for (std::size_t b = 0; b < count; ++b) {
            if (a == b || layout.Boards[a].SymbolCount != layout.Boards[b].SymbolCount)
                continue;
            const std::int32_t n = layout.Boards[a].SymbolCount;
            const std::int32_t dx = (layout.BoardPositions[b].PosX - layout.BoardPositions[a].PosX) / 20;
            const std::int32_t dy = (layout.BoardPositions[b].PosY - layout.BoardPositions[a].PosY) / 20;
            if (dx >= n || -dx >= n || dy >= n || -dy >= n)
                continue;
            LinkArea area;
            area.FirstX = dx > 0 ? dx + 1 : 1;
            area.OtherFirstX = dx > 0 ? 1 : -dx + 1;
            area.FirstY = dy > 0 ? dy + 1 : 1;
            area.OtherFirstY = dy > 0 ? 1 : -dy + 1;
            layout.BoardLinks[a].LinkedBoards.push_back(static_cast<std::int32_t>(b + 1));
            layout.BoardLinks[a].LinkAreas.push_back(area);
        }
}

Layout MakeSamurai()
{
    return MakeLayout({{KindOriginal9x9, 0, 0, 1},
                       {KindOriginal9x9, 240, 0, 1},
                       {KindOriginal9x9, 120, 120, 1},
                       {KindOriginal9x9, 0, 240, 1},
                       {KindOriginal9x9, 240, 240, 1}});
}

Layout MakeChain(int n)
{
    std::vector<BoardSpec> boards;
    for (int i = 0; i < n; ++i)
        boards.push_back({KindOriginal9x9, 120 * i, 120 * i, 1});
    return MakeLayout(boards);
}

Layout MakeSeparateBoards(int n)
{
    std::vector<BoardSpec> boards;
    for (int i = 0; i < n; ++i)
        boards.push_back({KindOriginal9x9, 200 * (i % 10), 200 * (i / 10), 1});
    return MakeLayout(boards);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string MakeTempDir(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("quadrel-test-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

} // namespace quadrel::testing
