/*
 * Turns layouts into book entries. PrepareBookPuzzle keeps only the givens in the page copy,
 * solves a second copy for the answer and rates the puzzle. MakeBookPuzzles generates each puzzle,
 * passes it through PrepareBookPuzzle and stops at the first failure or cancel.
 */
#include "puzzles/BookPuzzles.h"

#include "puzzles/Generator.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"

namespace quadrel::puzzles {

namespace {

// The page's copy of a puzzle: its givens alone, no labels or help colours.
void ForPaper(Layout& layout)
{
    layout.ShowLabels = 0;
    layout.HelpMode = 0;
}

} // namespace

bool PrepareBookPuzzle(const Layout& layout, const std::string& name, BookPuzzle& entry, std::string& why)
{
    entry = BookPuzzle{layout, layout, name, {}, -1};
    const PuzzleCells cells = MapPuzzleCells(layout);
    const Givens givens = ReadGivens(cells, layout);
    // Rewrites the page copy with the givens alone, so filled values that are not givens drop out
    // of it.
    WriteValues(cells, givens.values, true, entry.puzzle);
    if (!SolveLayout(entry.solution, why))
        return false;
    const Rating rating = RatePuzzle(layout);
    if (rating.level != Difficulty::Invalid) {
        // An invalid rating leaves the level and score as they were when the entry was made.
        entry.level = DifficultyName(rating.level);
        entry.score = rating.score;
    }
    ForPaper(entry.puzzle);
    ForPaper(entry.solution);
    return true;
}

bool MakeBookPuzzles(const Layout& layout, const std::string& name, const BookRun& run,
                     std::vector<BookPuzzle>& book, std::string& why)
{
    const auto cancelled = [&] { return run.cancel != nullptr && run.cancel->load(); };
    for (int k = 0; k < run.count; ++k) {
        GenerateOptions options;
        options.difficulty = run.difficulty;
        // Seeds are consecutive: with seed 1 and count 3, the puzzles come from 1, 2 and 3.
        options.seed = run.seed + static_cast<std::uint64_t>(k);
        options.jobs = run.jobs;
        options.cancel = run.cancel;
        const GenerateResult made = GeneratePuzzle(layout, options);
        // Checked before made.ok, since a cancelled generation also fails; the empty why marks the
        // cancel.
        if (cancelled()) {
            why.clear();
            return false;
        }
        if (!made.ok) {
            why = made.message;
            return false;
        }
        BookPuzzle entry;
        if (!PrepareBookPuzzle(made.layout, name, entry, why))
            return false;
        // The generator's reached level replaces the level from the rating in PrepareBookPuzzle.
        entry.level = DifficultyName(made.reached);
        book.push_back(std::move(entry));
        if (run.progress)
            run.progress(k + 1);
    }
    return true;
}

} // namespace quadrel::puzzles
