/*
 * Checks that a game's progress (values, struck-out marks, notes and the PlayerState fields) is
 * written as a block after the layout's boards and comes back intact. GameWithProgress builds the
 * shared fixture. ReadBack writes bytes to a temporary file and reads them with ReadLayoutFile,
 * which hands whatever follows the boards back as a trailer string; DecodePlayerState then applies
 * that trailer to the read layout. The tests cover a full round trip, a game without progress that
 * writes no block, the layout reader stepping over the block, and damaged or foreign blocks being
 * refused without touching the layout or the state.
 */
#include "model/PlayerState.h"
#include "model/LayoutStore.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quadrel {
namespace {

// Sets one value, two struck-out marks on different boards and the same notes on two cells that
// the comments treat as one shared cell. It also gives the state out-parameter non-default values,
// so a round trip cannot pass by comparing defaults.
Layout GameWithProgress(PlayerState& state)
{
    Layout game = testing::MakeSamurai();
    game.Boards[0].Values[4][4] = 7;
    game.Boards[0].RemovedMarks[0][0].Flags[2] = 1; // 3 struck out
    game.Boards[4].RemovedMarks[8][8].Flags[8] = 1;
    game.Boards[0].Notes[7][7] = 0b1010; // notes 2 and 4 on the shared cell
    game.Boards[2].Notes[1][1] = 0b1010;
    state = {754000, 3, 1, 0};
    return game;
}

// What the player reads back: the layout by the reader, then its state from the trailer.
Layout ReadBack(const std::string& bytes, std::string& trailer)
{
    const std::string path = testing::MakeTempDir("player-state") + "/game.qd2";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadLayoutFile opens it. Binary mode keeps the block's bytes exactly as encoded.
    std::ofstream(path, std::ios::binary) << bytes;
    Layout read;
    ReadOptions options;
    // Setting options.trailer to the caller's string is how the reader hands back the bytes that
    // follow the boards.
    options.trailer = &trailer;
    // This uses EXPECT rather than ASSERT because gtest's fatal assertions can only be used in
    // functions returning void, and this one returns a Layout.
    EXPECT_TRUE(ReadLayoutFile(path, read, options).ok());
    return read;
}

TEST(PlayerState, MarksNotesAndClockComeBackAfterTheBoards)
{
    PlayerState state;
    const Layout game = GameWithProgress(state);
    const std::string block = EncodePlayerState(game, state);
    // An empty block would let every later comparison pass trivially.
    ASSERT_FALSE(block.empty());

    std::string trailer;
    Layout read = ReadBack(EncodeLayoutFile(game) + block, trailer);
    // The reader must return exactly the appended block, neither more nor less.
    EXPECT_EQ(trailer, block);
    PlayerState readState;
    EXPECT_EQ(DecodePlayerState(trailer, read, readState).status, PlayerStateStatus::Read);
    EXPECT_EQ(readState, state);
    for (std::size_t b = 0; b < game.Boards.size(); ++b) {
        EXPECT_EQ(read.Boards[b].Values, game.Boards[b].Values);
        // Streaming b names the failing board when a board's notes differ.
        EXPECT_EQ(read.Boards[b].Notes, game.Boards[b].Notes) << b;
        for (std::size_t x = 0; x < 9; ++x)
            for (std::size_t y = 0; y < 9; ++y)
                EXPECT_EQ(read.Boards[b].RemovedMarks[x][y].Flags, game.Boards[b].RemovedMarks[x][y].Flags);
    }
}

TEST(PlayerState, AGameWithoutProgressIsWrittenAsBefore)
{
    const Layout game = testing::MakeSamurai();
    // With no progress and a default state, no block is encoded, so the file is byte for byte the
    // plain layout file.
    EXPECT_EQ(EncodePlayerState(game, {}), "");
    // The trailer starts as "x", so the check below proves that the reader clears it when nothing
    // follows the boards.
    std::string trailer = "x";
    ReadBack(EncodeLayoutFile(game), trailer);
    EXPECT_EQ(trailer, "");
    Layout read = game;
    // A state with non-default values must survive a None result unchanged.
    PlayerState state{1, 2, 1, 1};
    EXPECT_EQ(DecodePlayerState(trailer, read, state).status, PlayerStateStatus::None);
    EXPECT_EQ(state, (PlayerState{1, 2, 1, 1}));
}

TEST(PlayerState, TheReaderOfTheLayoutStepsOverTheBlock)
{
    PlayerState state;
    const Layout game = GameWithProgress(state);
    Layout plain, withBlock;
    ASSERT_TRUE(ReadLayoutFileBytes(EncodeLayoutFile(game), plain).ok());
    ASSERT_TRUE(ReadLayoutFileBytes(EncodeLayoutFile(game) + EncodePlayerState(game, state), withBlock).ok());
    // Comparing the two re-encoded layouts shows that the block adds nothing to what the reader
    // builds.
    EXPECT_EQ(EncodeLayoutFile(withBlock), EncodeLayoutFile(plain));
}

TEST(PlayerState, ADamagedOrForeignBlockIsIgnoredWholly)
{
    PlayerState state;
    const Layout game = GameWithProgress(state);
    const std::string block = EncodePlayerState(game, state);
    const std::size_t payload = 14; // magic, version, length
    // Returns a copy of the block with the byte at the given offset XORed by the mask, so each row
    // damages exactly one spot.
    auto changed = [&](std::size_t at, char by) {
        std::string bytes = block;
        bytes[at] = static_cast<char>(bytes[at] ^ by);
        return bytes;
    };
    // other has a single 9x9 board. small keeps five boards but makes them 6x6, so cells the block
    // addresses, such as (7, 7), lie beyond them.
    Layout other = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    Layout small = testing::MakeLayout({{KindOriginal6x6, 0, 0, 1},
                                        {KindOriginal6x6, 200, 0, 1},
                                        {KindOriginal6x6, 400, 0, 1},
                                        {KindOriginal6x6, 600, 0, 1},
                                        {KindOriginal6x6, 800, 0, 1}});
    struct Row
    {
        const char* what;
        std::string bytes;
        const Layout* layout;
        const char* message;
    };
    // A flipped magic byte reads as unknown data. A flipped version byte reads as newer, and a
    // truncated block or inflated length reads as cut short. A flipped payload byte or final byte
    // reads as damaged.
    const Row rows[] = {
        {"not ours", "garbage after the boards", &game, "The file holds unknown data after its boards."},
        {"magic", changed(0, 1), &game, "The file holds unknown data after its boards."},
        {"newer", changed(8, 2), &game, "The game's saved progress is of a newer kind."},
        {"cut short", block.substr(0, block.size() - 5), &game, "The game's saved progress is cut short."},
        {"length", changed(10, 0x40), &game, "The game's saved progress is cut short."},
        {"a bit of the payload", changed(payload + 3, 0x10), &game, "The game's saved progress is damaged."},
        {"checksum", changed(block.size() - 1, 1), &game, "The game's saved progress is damaged."},
        {"another layout", block, &other, "The game's saved progress belongs to another layout."},
        {"cells beyond 6x6 boards", block, &small, "The game's saved progress belongs to another layout."},
    };
    for (const Row& row : rows) {
        // Each row decodes into a copy of its layout. Afterwards the state must still be default
        // and the notes unchanged, so a refused block is not applied even in part.
        Layout read = *row.layout;
        PlayerState readState;
        const PlayerStateResult result = DecodePlayerState(row.bytes, read, readState);
        EXPECT_EQ(result.status, PlayerStateStatus::Ignored) << row.what;
        EXPECT_EQ(result.message, row.message) << row.what;
        EXPECT_EQ(readState, PlayerState{}) << row.what;
        for (std::size_t b = 0; b < read.Boards.size(); ++b)
            EXPECT_EQ(read.Boards[b].Notes, row.layout->Boards[b].Notes) << row.what;
    }
}

} // namespace
} // namespace quadrel
