// The puzzles of a puzzle book, from files or made on the fly: the page's copy of each (its
// givens alone), its solution and its level. quadrel-tool book and the player's Make Puzzle
// Book both fill their books through here.
#pragma once

#include "model/BookPuzzle.h"
#include "puzzles/Rating.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quadrel::puzzles {

// The book's entry for a puzzle: its givens, solved and rated. False with why when it does
// not have exactly one solution.
bool PrepareBookPuzzle(const Layout& layout, const std::string& name, BookPuzzle& entry, std::string& why);

struct BookRun
{
    int count = 1;
    std::optional<Difficulty> difficulty; // none: any level
    std::uint64_t seed = 1;               // puzzle k is made from seed + k
    int jobs = 1;
    // Called after each puzzle with how many are done.
    std::function<void(int done)> progress;
    const std::atomic<bool>* cancel = nullptr; // stops between and inside puzzles when set
};

// Makes run.count puzzles for layout and appends them to book. False with why when one
// cannot be made; false with an empty why when cancelled.
bool MakeBookPuzzles(const Layout& layout, const std::string& name, const BookRun& run,
                     std::vector<BookPuzzle>& book, std::string& why);

} // namespace quadrel::puzzles
