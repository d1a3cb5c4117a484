// Small layouts built in code, shared by the tests and benchmarks.
#pragma once

#include "model/LayoutModel.h"

#include <string>
#include <vector>

namespace quadrel::testing {

struct BoardPlan
{
    std::int32_t kind = KindOriginal9x9;
    std::int32_t posX = 0; // layout units, 20 per cell
    std::int32_t posY = 0;
    Byte orientation = 1;
};

// Boards at the given positions, linked wherever two boards of equal size overlap
// (links in ascending order of the other board, as the layout manager writes them).
Layout MakeLayout(const std::vector<BoardPlan>& boards);

// The five-board arrangement: four corners around a centre board sharing one box each.
Layout MakeSamurai();

// n 9x9 boards in a diagonal chain, each sharing one 3x3 box with the next.
Layout MakeChain(int n);

// One 9x9 board without boxes whose 18 regions are its broken diagonals, both ways: a
// search that cannot finish soon.
Layout MakeBrokenDiagonals();

// n separate 9x9 boards in rows of ten.
Layout MakeSeparateBoards(int n);

std::string ReadFileBytes(const std::string& path);
// A fresh, empty folder for one test's files.
std::string MakeTempDir(const std::string& name);

} // namespace quadrel::testing
