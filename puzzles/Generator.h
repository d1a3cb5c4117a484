// Puzzles for any layout: a random complete solution, then givens taken away one by one
// (or in symmetric pairs) while the solution stays the only one and the ladder still
// finishes the puzzle within the level asked for (a removal that needs a harder technique
// is put back at once). What is left is rated; an attempt that did not reach the level, or
// misses an author's option, is thrown away and the next starts from another solution.
//
// For extreme, attempts are screened before they are rated (see Rater::Finishes), and one
// whose rating would take more than fifty forcing steps counts as too hard: the
// puzzles made for extreme need at most that many.
//
// Components that no group joins get puzzles of their own, each from its own seed, so the
// result for a seed is the same whatever number of threads does the work. When the budget
// of attempts runs out, the result is the closest puzzle found and says which level it
// reached; a puzzle that misses an author's option is no result, and the message says
// which option failed.
#pragma once

#include "puzzles/Rating.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quadrel::puzzles {

enum class Symmetry
{
    None,
    Rotational, // half a turn about the centre of the component's cells
    Mirror,     // left to right
    Whole,      // half a turn about the centre of the whole layout, pairing cells of separate parts too
};

// "none", "rotational", "mirror" or "whole"; nothing for any other word.
std::optional<Symmetry> ParseSymmetry(const std::string& word);

struct GenerateOptions
{
    std::optional<Difficulty> difficulty; // Easy..Extreme; none: any of them, never beyond (the
                                          // quickest: techniques up to hard)
    std::string technique;                // the hardest step must be this ladder technique
    bool emptyOverlaps = false;           // no given in a cell that boards share
    bool boardsNeedEachOther = false;     // each board alone, with its own givens, has several solutions
    bool minimal = false;                 // no single given can go
    Symmetry symmetry = Symmetry::None;
    std::uint64_t seed = 1;
    int jobs = 1;
    int attempts = 0; // per component; 0 picks a budget that fits the request
    // Called as work finishes, from any thread but never two at once: done of total steps.
    std::function<void(int done, int total)> progress;
    const std::atomic<bool>* cancel = nullptr; // stops the work early when set
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

struct GenerateResult
{
    bool ok = false;
    std::string message; // why there is no puzzle, in plain words
    Layout layout;       // the input layout with the givens locked in and every other cell open
    Difficulty reached = Difficulty::Invalid; // the rating of the puzzle
    std::string hardest;                      // its hardest technique
    int givens = 0;                           // physical cells given
    bool symmetric = true;                    // false when symmetry was asked but some cells have no partner
    bool stopped = false;                     // cancelled or past the deadline
};

// The techniques a puzzle can be made to need at its hardest step, simplest first.
std::vector<std::string> MadeToOrderTechniques();

// Options from the words of quadrel-tool and the programs' dialogs: difficulty "any" or a
// level, a symmetry word, a technique name or nothing. A technique sets the level itself.
GenerateOptions OptionsFromWords(const std::string& difficulty, const std::string& symmetry,
                                 const std::string& technique);

// Why options cannot be met on layout at all, in plain words; empty when they may be.
std::string CheckOptions(const Layout& layout, const GenerateOptions& options);

GenerateResult GeneratePuzzle(const Layout& layout, const GenerateOptions& options);

} // namespace quadrel::puzzles
