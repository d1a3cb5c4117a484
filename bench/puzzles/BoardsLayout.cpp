// Writes layouts for the comparison with other solvers and for the memory and time figures:
//   boards_layout N OUT.qd2           N empty separate 9x9 boards
//   boards_layout - OUT.qd2 < FILE    one board per line of FILE (81 characters, digits are
//                                     givens, anything else is open)
//   boards_layout chain N OUT.qd2     N empty 9x9 boards in a diagonal chain, each sharing a
//                                     box with the next
//   boards_layout stack N OUT.qd2     N empty 9x9 boards on one spot, each linked to the
//                                     board before and the board after it
//   boards_layout diagonals OUT.qd2   one empty 9x9 board without boxes whose 18 regions are
//                                     its broken diagonals, both ways
#include "model/LayoutStore.h"
#include "tests/support/Fixtures.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace quadrel;

int Write(const char* path, Layout layout)
{
    const WriteResult written = WriteLayoutFile(path, layout);
    if (!written.ok)
        std::cerr << written.message << "\n";
    return written.ok ? 0 : 2;
}

// Boards on one spot linked as a chain: every board overlaps every other, but only
// neighbours are linked, so the links stay linear in the boards.
Layout Stack(int n)
{
    Layout layout = testing::MakeSeparateBoards(n);
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        layout.BoardPositions[b] = {};
        BoardLinks& links = layout.Links[b];
        links.LinkedBoards.clear();
        links.LinkAreas.clear();
        for (const std::size_t other : {b - 1, b + 1})
            if (other < layout.Boards.size()) {
                links.LinkedBoards.push_back(static_cast<std::int32_t>(other + 1));
                links.LinkAreas.push_back({1, 1, 1, 1});
            }
    }
    return layout;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "chain")
        return Write(argv[3], testing::MakeChain(std::atoi(argv[2])));
    if (args.size() == 3 && args[0] == "stack")
        return Write(argv[3], Stack(std::atoi(argv[2])));
    if (args.size() == 2 && args[0] == "diagonals")
        return Write(argv[2], testing::MakeBrokenDiagonals());
    if (args.size() != 2) {
        std::cerr
            << "usage: boards_layout N|- OUT.qd2 | chain N OUT.qd2 | stack N OUT.qd2 | diagonals OUT.qd2\n";
        return 1;
    }
    std::vector<std::string> lines;
    if (args[0] == "-") {
        for (std::string line; std::getline(std::cin, line);)
            if (line.size() >= 81)
                lines.push_back(line);
    } else {
        lines.assign(static_cast<std::size_t>(std::atoi(argv[1])), std::string(81, '.'));
    }
    Layout layout = testing::MakeSeparateBoards(static_cast<int>(lines.size()));
    for (std::size_t b = 0; b < lines.size(); ++b)
        for (int i = 0; i < 81; ++i) {
            const char c = lines[b][static_cast<std::size_t>(i)];
            const int v = c >= '1' && c <= '9' ? c - '0' : 0;
            layout.Boards[b].Values[i % 9][i / 9] = v;
            layout.Boards[b].Locked[i % 9][i / 9] = v != 0 ? 1 : 0;
        }
    return Write(argv[2], layout);
}
