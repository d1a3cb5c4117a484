// Any file the reader accepts goes through the puzzle side without a fault: a count with a
// guess budget (whose solution must break no rule), the rating, the generator with a small
// budget, and every step of hint --all.
#include "model/LayoutStore.h"
#include "puzzles/Generator.h"
#include "puzzles/Rating.h"
#include "puzzles/Solver.h"
#include "tests/fuzz/FuzzInput.h"
#include "tools/quadrel-tool/ToolCommands.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

using namespace quadrel;
using namespace quadrel::puzzles;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeInput(data, size);
    Layout layout;
    if (!ReadLayoutFile(path, layout).ok() || layout.Boards.empty())
        return 0;
    const PuzzleCells cells = MapPuzzleCells(layout);
    if (!Solver::Refusal(cells).empty())
        return 0;
    const Givens givens = ReadGivens(cells, layout);
    if (givens.conflict.empty()) {
        SearchLimits limits;
        limits.maxGuesses = 2000;
        std::vector<int> solution;
        const int count = Solver(cells).Count(givens.values, 2, &solution, &limits);
        if (count > 0 && !FindConflict(cells, solution).empty())
            std::abort();
    }
    SearchLimits rateLimits;
    rateLimits.maxGuesses = 2000;
    RatePuzzle(layout, true, &rateLimits);
    GenerateOptions options;
    options.attempts = 1;
    options.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    GeneratePuzzle(layout, options);
    std::ostringstream out, err;
    tool::Run({"hint", path, "--all"}, out, err, nullptr);
    return 0;
}
