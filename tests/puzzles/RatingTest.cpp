#include "puzzles/Rating.h"
#include "model/LayoutStore.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quadrel {
namespace {

using namespace quadrel::puzzles;

// A classic board from 81 digits, row by row, '0' for an open cell.
Layout Classic(const std::string& digits)
{
    Layout layout = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    for (int i = 0; i < 81; ++i)
        layout.Boards[0].Values[i % 9][i / 9] = digits[static_cast<std::size_t>(i)] - '0';
    return layout;
}

struct Case
{
    const char* what;
    const char* digits;
    Difficulty level;
};
const Case HandPicked[] = {
    {"singles only", "003020600900305001001806400008102900700000008006708200002609500800203009005010300",
     Difficulty::Easy},
    {"a naked pair", "400000938032094100095300240370609004529001673604703090957008300003900400240030709",
     Difficulty::Medium},
    {"an XY-Wing", "520010007080040032007500100000000700410060059002000000009006200360070080200050043",
     Difficulty::Hard},
    {"chains", "001030400040806050900004008098000070600000005070000820400200007010709040007050900",
     Difficulty::Expert},
    {"a forcing chain", "700000810040008200000206003000320900200804007003067000800602000009500080051000002",
     Difficulty::Extreme},
    {"guessing", "800000000003600000070090200050007000000045700000100030001000068008500010090000400",
     Difficulty::Beyond},
};

TEST(Rating, HandPickedPuzzlesPerLevel)
{
    int lastScore = 0;
    for (const Case& c : HandPicked) {
        SCOPED_TRACE(c.what);
        const Rating rating = RatePuzzle(Classic(c.digits));
        EXPECT_EQ(rating.level, c.level);
        EXPECT_EQ(rating.reason, "");
        // The score adds the weight of every step, the hardest technique makes the level,
        // and the one board has the puzzle's level.
        int score = 0;
        bool hardestUsed = false;
        for (const auto& [name, count] : rating.steps) {
            const logic::TechniqueRow* row = logic::FindTechnique(name);
            ASSERT_NE(row, nullptr) << name;
            EXPECT_LE(DifficultyOf(row->level), rating.level) << name;
            score += row->weight * count;
            hardestUsed = hardestUsed || name == rating.hardest;
        }
        EXPECT_EQ(rating.score, score);
        EXPECT_TRUE(hardestUsed) << rating.hardest;
        ASSERT_NE(logic::FindTechnique(rating.hardest), nullptr);
        EXPECT_EQ(DifficultyOf(logic::FindTechnique(rating.hardest)->level), c.level);
        EXPECT_EQ(rating.boards, std::vector<Difficulty>{c.level});
        // Harder puzzles score higher.
        EXPECT_GT(rating.score, lastScore);
        lastScore = rating.score;
    }
}

TEST(Rating, TheScreenFinishesWhatTheRatingFinishesAndForcingStepsKeepToTheBudget)
{
    for (const Case& c : HandPicked) {
        SCOPED_TRACE(c.what);
        const Layout layout = Classic(c.digits);
        const Rater rater(layout);
        const std::vector<int> values = ReadGivens(MapPuzzleCells(layout), layout).values;
        for (int level = static_cast<int>(Difficulty::Easy); level <= static_cast<int>(Difficulty::Extreme);
             ++level) {
            if (c.level == Difficulty::Beyond && level == static_cast<int>(Difficulty::Extreme))
                continue; // forcing nets that fail to the end: slow, and no other answer is possible
            logic::CandidateState state = rater.Start(values);
            int budget = -1;
            EXPECT_EQ(rater.Finishes(state, LastRowOf(static_cast<Difficulty>(level)), nullptr, budget),
                      level >= static_cast<int>(c.level))
                << DifficultyName(static_cast<Difficulty>(level));
        }
    }
    // The forcing chain's puzzle needs forcing steps: with none allowed the walk stops there.
    const Layout layout = Classic(HandPicked[4].digits);
    const Rater rater(layout);
    const std::vector<int> values = ReadGivens(MapPuzzleCells(layout), layout).values;
    const Rater::Walk free = rater.Run(values, LastRowOf(Difficulty::Extreme), true);
    ASSERT_TRUE(free.solved);
    int forcing = 0;
    for (std::size_t r = 0; r < free.uses.size(); ++r)
        if (logic::Ladder()[r].level == logic::Level::Extreme)
            forcing += free.uses[r];
    ASSERT_GT(forcing, 0);
    const Rater::Walk none = rater.Run(values, LastRowOf(Difficulty::Extreme), false, nullptr, 0);
    EXPECT_FALSE(none.solved);
    EXPECT_TRUE(none.overBudget);
    const Rater::Walk enough = rater.Run(values, LastRowOf(Difficulty::Extreme), false, nullptr, forcing);
    EXPECT_TRUE(enough.solved);
    EXPECT_EQ(enough.score, free.score);
    EXPECT_FALSE(rater.Run(values, LastRowOf(Difficulty::Extreme), false, nullptr, forcing - 1).solved);
}

TEST(Rating, EachBoardHasTheLevelOfTheStepsOnIt)
{
    Layout samurai;
    ASSERT_TRUE(ReadLayoutFile(QUADREL_SOURCE_DIR "/examples/samurai.qd2", samurai).ok());
    const Rating rating = RatePuzzle(samurai);
    ASSERT_NE(rating.level, Difficulty::Invalid) << rating.reason;
    ASSERT_EQ(rating.boards.size(), 5U);
    EXPECT_EQ(*std::max_element(rating.boards.begin(), rating.boards.end()), rating.level);

    // A board whose every cell is given needs no step at all.
    Layout twoBoards = testing::MakeSeparateBoards(2);
    const Layout solved =
        Classic("483921657967345821251876493548132976729564138136798245372689514814253769695417382");
    twoBoards.Boards[0].Values = solved.Boards[0].Values;
    twoBoards.Boards[1].Values =
        Classic("483921657967345821251876493548132976729564138136798245372689514814253769695417300")
            .Boards[0]
            .Values;
    const Rating two = RatePuzzle(twoBoards);
    EXPECT_EQ(two.level, Difficulty::Easy);
    EXPECT_EQ(two.boards, (std::vector<Difficulty>{Difficulty::Easy, Difficulty::Easy}));
    EXPECT_EQ(two.score, 2);
    EXPECT_EQ(two.hardest, "Naked single");
}

TEST(Rating, LevelWordsStoredBeforeKeepTheirTechniques)
{
    const std::pair<const char*, std::optional<Difficulty>> cases[] = {
        {"easy", Difficulty::Easy},       {"medium", Difficulty::Medium},
        {"hard", Difficulty::Medium},     {"expert", Difficulty::Hard},
        {"extreme", Difficulty::Extreme}, {"any", std::nullopt},
        {"beyond", std::nullopt},         {"", std::nullopt},
    };
    for (const auto& [word, level] : cases)
        EXPECT_EQ(ParseStoredDifficulty(word), level) << word;
    EXPECT_EQ(ParseDifficulty("hard"), Difficulty::Hard);
    EXPECT_EQ(ParseDifficulty("beyond"), std::nullopt);
}

TEST(Rating, PuzzlesWithoutExactlyOneSolutionAreInvalid)
{
    const std::string unique =
        "003020600900305001001806400008102900700000008006708200002609500800203009005010300";
    std::string two = unique, none = unique, clash = unique;
    two.replace(0, 9, "000000000");
    two.replace(9, 9, "000000000");
    none[0] = '5'; // fits its row, column and box, but not the rest
    clash[0] = '2';
    struct Case
    {
        std::string digits;
        const char* reason;
    };
    const Case cases[] = {
        {two, "the puzzle has more than one solution"},
        {none, "the puzzle has no solution"},
        {clash, "the givens contradict each other: row 1 of board 1 holds 2 twice"},
    };
    for (const Case& c : cases) {
        const Rating rating = RatePuzzle(Classic(c.digits));
        EXPECT_EQ(rating.level, Difficulty::Invalid);
        EXPECT_EQ(rating.reason, c.reason);
    }
    EXPECT_EQ(RatePuzzle(Layout{}).reason, "the layout has no boards");
}

} // namespace
} // namespace quadrel
