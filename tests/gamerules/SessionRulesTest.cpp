/*
 * Tests the game clock and notes on a Samurai layout. GameClock adds time only between Start and
 * Stop, on top of a value loaded with Reset, and a clock source that steps back adds nothing.
 * FormatDuration shows milliseconds as m:ss, or h:mm:ss from an hour up. The notes fixture builds
 * a Samurai whose shared cells have a copy on two boards, and checks that toggling, clearing from
 * peers, undo data and restart each reach every copy.
 */
#include "engine/Engine.h"
#include "gamerules/GameClock.h"
#include "gamerules/GameRules.h"
#include "gamerules/Notes.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace quadrel {
namespace {

TEST(GameClock, CountsOnlyTheRunsAndNeverRunsBackwards)
{
    GameClock clock;
    clock.Reset(5000); // as kept in a file
    EXPECT_EQ(clock.Elapsed(100), 5000);
    clock.Start(1000);
    clock.Start(1500); // a second start changes nothing
    // 5000 loaded plus 4000 - 1000 running gives 8000, so the second Start at 1500 did not move
    // the start.
    EXPECT_EQ(clock.Elapsed(4000), 8000);
    clock.Stop(4000);
    EXPECT_EQ(clock.Elapsed(90000), 8000) << "stopped";
    clock.Start(100000);
    // At 99000 the clock is before the start at 100000, so the run adds nothing rather than a
    // negative amount; at 100500 it adds 500.
    EXPECT_EQ(clock.Elapsed(99000), 8000) << "a source that steps back";
    EXPECT_EQ(clock.Elapsed(100500), 8500);
}

TEST(GameClock, FormatsMinutesAndHours)
{
    // 3723000 ms is 1 h 2 min 3 s, hence "1:02:03", and the -5 row shows that negative values
    // display as "0:00".
    struct Row
    {
        Millis ms;
        const char* text;
    };
    // clang-format off
    const Row rows[] = {
        {0,          "0:00"},
        {59999,      "0:59"},
        {754000,     "12:34"},
        {3599000,    "59:59"},
        {3723000,    "1:02:03"},
        {-5,         "0:00"},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(FormatDuration(row.ms), row.text) << row.ms;
}

// Samurai: cell (7, 7) of board 0 is cell (1, 1) of the centre board 2.
class NotesOnSamurai : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game = testing::MakeSamurai();
        PrepareLoadedLayout(game);
    }
    bool Note(int board, int x, int y, int value) { return HasNote(game.Boards[board], x, y, value); }
    Layout game;
};

TEST_F(NotesOnSamurai, ANoteOnASharedCellIsOnEveryCopy)
{
    // The returned boards are those whose copy changed: cell (7, 7) of board 0 is also cell (1, 1)
    // of board 2.
    EXPECT_EQ(ToggleNote(game, {0, 7, 7}, 4), (std::vector<int>{0, 2}));
    EXPECT_TRUE(Note(0, 7, 7, 4));
    EXPECT_TRUE(Note(2, 1, 1, 4));
    ToggleNote(game, {2, 1, 1}, 4);
    EXPECT_FALSE(Note(0, 7, 7, 4));
    EXPECT_FALSE(Note(2, 1, 1, 4));

    game.Boards[0].Values[0][0] = 3;
    game.Boards[0].Locked[1][0] = 1;
    // Each refused toggle returns no boards and leaves the cell as it was.
    EXPECT_TRUE(ToggleNote(game, {0, 0, 0}, 4).empty()) << "filled";
    EXPECT_TRUE(ToggleNote(game, {0, 1, 0}, 4).empty()) << "locked";
    EXPECT_TRUE(ToggleNote(game, {0, 2, 0}, 10).empty()) << "beyond the board's values";
    EXPECT_TRUE(ToggleNote(game, {0, 9, 0}, 4).empty()) << "beyond the board";
}

TEST_F(NotesOnSamurai, AnEntryClearsItsValueFromThePeersOfEveryCopy)
{
    const CellRef peers[] = {
        {0, 7, 0}, // column 7 of board 0
        {2, 1, 5}, // column 1 of board 2, through the copy
        {2, 0, 2}, // the shared box, also cell (6, 8) of board 0
    };
    for (const CellRef& cell : peers)
        ToggleNote(game, cell, 4);
    ToggleNote(game, {0, 0, 8}, 4); // sees neither copy
    ToggleNote(game, {0, 7, 0}, 5); // another value

    SetCellValue(game, 0, 7, 7, 4);
    EXPECT_EQ(ClearNoteFromPeers(game, {0, 7, 7}, 4), (std::vector<int>{0, 2}));
    for (const CellRef& cell : peers)
        EXPECT_FALSE(Note(cell.board, cell.x, cell.y, 4)) << cell.board << " " << cell.x << "," << cell.y;
    // Cell (6, 8) of board 0 is the same cell as (0, 2) of board 2, so it loses the note too.
    EXPECT_FALSE(Note(0, 6, 8, 4));
    EXPECT_TRUE(Note(0, 0, 8, 4));
    EXPECT_TRUE(Note(0, 7, 0, 5));
}

TEST_F(NotesOnSamurai, RestartAndUndoDataCarryNotes)
{
    ToggleNote(game, {0, 7, 7}, 4);
    const GameSnapshot before = TakeSnapshot(game);
    ToggleNote(game, {0, 7, 7}, 6);
    const std::vector<CellChange> changes = ChangesSince(before, game);
    // A single toggle on a shared cell records one change for each of its two copies.
    EXPECT_EQ(changes.size(), 2u) << "both copies";
    // With false, the changes bring back the snapshot, which drops note 6 and keeps note 4.
    ApplyChanges(game, changes, false);
    EXPECT_FALSE(Note(2, 1, 1, 6));
    EXPECT_TRUE(Note(2, 1, 1, 4));

    // A restart clears notes on unlocked cells as well as their values.
    ResetUnlockedCells(game);
    EXPECT_FALSE(Note(0, 7, 7, 4));
}

} // namespace
} // namespace quadrel
