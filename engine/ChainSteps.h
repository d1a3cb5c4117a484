// The technique chain as one ordered table: a row per step, in the order both runs take them.
//
// The label run walks the rows once per pass, each row over every unit it reads and then a
// link sync; the explain run keeps a queue of (row, unit) pairs in the same order and wakes
// a pair when a label it reads goes. Everything that depends on the chain's shape (the
// number of link syncs, the per-row guards, the explain queue, the level of a step, the
// rating's sizes) is taken from this table.
//
// To add a step: write its finder in the file of its family (or a new one, listed in
// engine/CMakeLists.txt) with the sentence of its kinds beside it, made of the words of
// engine/StepWords.h and declared here; add its Technique kinds
// to Engine.h (and their names to TechniqueName); add a row here at the place in the order
// where it belongs, with the level that turns it on and what it reads, so the explain run
// wakes it when a label there goes. The level digests in tests/engine change only when the
// new row is at or below the level that help mode runs.
#pragma once

#include "engine/Engine.h"

#include <array>
#include <cstddef>
#include <string>

namespace quadrel::detail {

class Chain;
struct ChainStep;
struct StepWords;

// A finder searches one unit (a fish finder: its base line) for its step's patterns and
// removes what they exclude, noting each pattern while the chain explains.
using Finder = void (*)(Chain& chain, const ChainStep& step, int unit);
// The sentence of a step the row found (engine/StepWords.h), written beside its finder.
using Describer = std::string (*)(const StepWords& words);

// What a finder reads beyond its unit's cells: it needs running again only when one of
// those labels has gone.
enum class Reads
{
    Unit,  // the unit's own cells
    Lines, // the lines of the unit's kind on its board (a fish's base line and the later ones)
    Board, // every cell of the unit's board
};

struct ChainStep
{
    const char* name;
    TechniqueLevel level;           // the lowest level that runs it
    std::array<Technique, 3> kinds; // what it reports; by pattern size for subsets
    int kindCount;
    Reads reads;
    int size; // the pattern size (fish lines); 0 where the finder tries every size itself
    Finder finder;
    Describer sentence;

    // A subset row's kind for a pattern of n cells or values.
    constexpr Technique KindOfSize(int n) const
    {
        const int k = n - 2;
        return k >= 0 && k < kindCount ? kinds[static_cast<std::size_t>(k)] : kinds[0];
    }
};

void FindSinglesIn(Chain& chain, const ChainStep& step, int unit);
void FindNakedSubsetsIn(Chain& chain, const ChainStep& step, int unit);
void FindHiddenSubsetsIn(Chain& chain, const ChainStep& step, int unit);
void FindIntersectionsIn(Chain& chain, const ChainStep& step, int unit);
void FindFishIn(Chain& chain, const ChainStep& step, int unit);
std::string SinglesSentence(const StepWords& words);
std::string NakedSubsetSentence(const StepWords& words);
std::string HiddenSubsetSentence(const StepWords& words);
std::string IntersectionSentence(const StepWords& words);
std::string FishSentence(const StepWords& words);

// clang-format off
inline constexpr ChainStep ChainSteps[] = {
    {"singles", TechniqueLevel::Singles,
     {Technique::NakedSingle, Technique::HiddenSingle}, 2, Reads::Unit, 0, FindSinglesIn, SinglesSentence},
    {"naked subsets", TechniqueLevel::Subsets,
     {Technique::NakedPair, Technique::NakedTriple, Technique::NakedQuad}, 3, Reads::Unit, 0, FindNakedSubsetsIn,
     NakedSubsetSentence},
    {"hidden subsets", TechniqueLevel::Subsets,
     {Technique::HiddenPair, Technique::HiddenTriple, Technique::HiddenQuad}, 3, Reads::Unit, 0, FindHiddenSubsetsIn,
     HiddenSubsetSentence},
    {"intersections", TechniqueLevel::Intersections,
     {Technique::Pointing, Technique::Claiming, Technique::RegionIntersection}, 3, Reads::Unit, 0, FindIntersectionsIn,
     IntersectionSentence},
    {"X-Wing", TechniqueLevel::Fish, {Technique::XWing}, 1, Reads::Lines, 2, FindFishIn, FishSentence},
    {"swordfish", TechniqueLevel::Fish, {Technique::Swordfish}, 1, Reads::Lines, 3, FindFishIn, FishSentence},
    {"jellyfish", TechniqueLevel::Fish, {Technique::Jellyfish}, 1, Reads::Lines, 4, FindFishIn, FishSentence},
};
// clang-format on

inline constexpr int ChainStepCount = static_cast<int>(std::size(ChainSteps));

// The label run walks the whole table this many times.
inline constexpr int ChainPasses = 4;

// Link syncs in a label run of the whole chain: one after each row of each pass, then the
// closing one.
inline constexpr int MaxSyncs = ChainPasses * ChainStepCount + 1;

// The largest pattern a subset finder tries: its kinds hold one per size from two.
inline constexpr int LargestSubset = 4;

// The index of a row in the table.
constexpr int RowOf(const ChainStep& step)
{
    return static_cast<int>(&step - ChainSteps);
}

// The row that reports technique.
constexpr const ChainStep& StepOf(Technique technique)
{
    for (const ChainStep& step : ChainSteps)
        for (int k = 0; k < step.kindCount; ++k)
            if (step.kinds[static_cast<std::size_t>(k)] == technique)
                return step;
    return ChainSteps[0];
}

// The fish rows (those reading lines) close the table; a fish search keeps a record per
// line, value and fish row.
constexpr int FirstLinesRow()
{
    int first = ChainStepCount;
    while (first > 0 && ChainSteps[first - 1].reads == Reads::Lines)
        --first;
    return first;
}
inline constexpr int FishRows = ChainStepCount - FirstLinesRow();

constexpr int FishSlot(const ChainStep& step)
{
    return RowOf(step) - FirstLinesRow();
}

constexpr bool LevelsAscend()
{
    for (int i = 1; i < ChainStepCount; ++i)
        if (ChainSteps[i].level < ChainSteps[i - 1].level)
            return false;
    return ChainSteps[0].level == TechniqueLevel::Singles;
}

static_assert(LevelsAscend(), "a level turns on a prefix of the table, so levels never fall along it");
static_assert(static_cast<int>(ChainSteps[ChainStepCount - 1].level) == TechniqueLevelCount,
              "the last row's level is the whole chain");
static_assert(StepOf(Technique::Jellyfish).size == FishRows + 1 && FishSlot(StepOf(Technique::XWing)) == 0,
              "the fish rows close the table, one per size from two");
static_assert(ChainSteps[1].kindCount == LargestSubset - 1 && ChainSteps[2].kindCount == LargestSubset - 1,
              "a subset row names one kind per size from two");

} // namespace quadrel::detail
