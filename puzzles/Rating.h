// How hard a puzzle is, measured with the ladder of human techniques (logic/Ladder.h).
//
// From the givens, the ladder takes the simplest step it finds, again and again, until the
// layout is filled. The score is the sum of the steps' weights (the ladder's table); the
// level is the level of the hardest technique needed:
//   easy     singles
//   medium   + intersections and subsets
//   hard     + fish, single-digit patterns, wings and colouring
//   expert   + chains, almost locked sets and uniqueness
//   extreme  + forcing chains and nets
//   beyond   needs "Trial" (guessing)
//   invalid  not exactly one solution
// The hardest technique is the one lowest in the ladder among those used: the ladder is in
// order of difficulty and always takes the simplest step it can.
#pragma once

#include "logic/Ladder.h"
#include "model/LayoutModel.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quadrel::puzzles {

enum class Difficulty
{
    Easy = 1,
    Medium = 2,
    Hard = 3,
    Expert = 4,
    Extreme = 5,
    Beyond = 6,
    Invalid = 7,
};

const char* DifficultyName(Difficulty level);
// "easy" to "extreme", the levels a puzzle can be made for; nothing for any other word.
std::optional<Difficulty> ParseDifficulty(const std::string& word);
// A level word stored before the ladder rated puzzles ("easy", "medium", "hard", "expert" or
// "any") as the level that asks for the same techniques now; other words pass to
// ParseDifficulty. Nothing for "any" and unknown words.
std::optional<Difficulty> ParseStoredDifficulty(const std::string& word);
Difficulty DifficultyOf(logic::Level level);
logic::Level LevelOf(Difficulty level); // Easy..Beyond

struct Rating
{
    Difficulty level = Difficulty::Invalid;
    std::string reason;  // for invalid: why, in plain words
    int score = 0;       // the sum of the steps' weights
    std::string hardest; // the hardest technique used; empty when the givens fill the layout
    std::vector<std::pair<std::string, int>> steps; // technique -> steps taken, in ladder order
    std::vector<Difficulty> boards; // per board: the hardest level of the steps that changed it
    bool stopped = false;           // the limits stopped the search: invalid says nothing
};

// Rates the givens of layout (see ReadGivens). limits bound the search for the solution.
Rating RatePuzzle(const Layout& layout, SearchLimits* limits = nullptr);

// Index of the last ladder row a level may use (every row up to it is allowed).
int LastRowOf(Difficulty level);

// The ladder's side of rating, for one layout whose puzzles are known to have exactly one
// solution. Values hold one value per physical cell of MapPuzzleCells(layout), 0 open.
class Rater
{
public:
    explicit Rater(const Layout& layout);

    struct Walk
    {
        bool solved = false;              // the rows allowed filled the layout
        int score = 0;                    // of the steps taken so far
        int hardestRow = -1;              // ladder row; -1 when no step was needed
        std::vector<int> uses;            // per ladder row: steps taken (with detail only)
        std::vector<logic::Level> boards; // per board (with detail only)
        std::vector<char> boardTouched;   // per board: some step changed it (with detail only)
        bool overBudget = false;          // stopped at a forcing step past the budget

        Difficulty level() const;
    };

    // Walks the ladder from values with rows 0..lastRow; stops at the first state where none
    // of them finds a step (solved false), or between steps once limits say stop. detail
    // fills uses and boards. forcingBudget, when not negative, is the most steps of forcing
    // chains and nets the walk takes: a puzzle that needs more is left there (overBudget), as
    // each of them searches the whole layout.
    Walk Run(const std::vector<int>& values, int lastRow, bool detail = false, SearchLimits* limits = nullptr,
             int forcingBudget = -1) const;

    // The walk as a rating (score, hardest, steps, boards).
    void Describe(const Walk& walk, Rating& rating) const;

    // The candidates values leave, as a walk starts from them.
    logic::CandidateState Start(const std::vector<int>& values) const;

    // Takes steps of rows 0..lastRow until state is solved or none of them finds one (or
    // limits say stop), and says whether it is solved. The rows are tried cheapest first
    // (singles to subsets, then chains, which find most of what the rows between them do)
    // rather than simplest first: whether rows 0..lastRow finish a puzzle does not hang on
    // the order their steps come in, and the walk takes a fraction of the time, but its
    // steps say nothing about the puzzle's level. A screen before the walk that rates.
    // forcingBudget as for Run, spent as the walk goes.
    bool Finishes(logic::CandidateState& state, int lastRow, SearchLimits* limits, int& forcingBudget) const;

private:
    logic::LogicGraph graph_;
    std::vector<int> graphCell_; // physical cell -> graph cell
    int boards_ = 0;
    int belowForcing_ = 0;         // the last row before forcing chains
    std::vector<int> searchOrder_; // every row, in the order Finishes tries them
};

} // namespace quadrel::puzzles
