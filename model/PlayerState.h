// What a player's game keeps besides the layout: the clock, the hints taken, whether help
// filled cells, and per cell the struck-out labels and the player's own notes.
//
// It travels after the last board as one block that a reader following the layout field by
// field never reaches:
//   "QDSTATE" and a zero byte, a 16-bit version, a 32-bit payload length, the payload and
//   the CRC-32 of the payload; all little-endian.
// Payload of version 1: elapsed milliseconds (64 bits), hints taken (32), flags (8: 1
// assisted, 2 solved), the board count (32), a cell count (32) and per cell its board (32),
// x and y (8 each), struck-out labels and notes (16 each, bit v-1 for value v).
// A file with nothing of the kind to keep carries no block and reads as any layout does.
#pragma once

#include "model/LayoutModel.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quadrel {

struct PlayerState
{
    std::int64_t ElapsedMs = 0;
    std::int32_t HintsUsed = 0;
    Byte Assisted = 0; // help mode or Set Numbers filled cells
    Byte Solved = 0;
    bool operator==(const PlayerState&) const = default;
};

inline constexpr std::uint16_t PlayerStateVersion = 1;

// The block for the layout's marks and notes and state; empty when there is nothing to keep.
std::string EncodePlayerState(const Layout& layout, const PlayerState& state);

enum class PlayerStateStatus
{
    None,    // nothing after the boards
    Read,    // marks, notes and state taken in
    Ignored, // damaged, foreign or newer: nothing taken in; message says why
};

struct PlayerStateResult
{
    PlayerStateStatus status = PlayerStateStatus::None;
    std::string message;
};

// Reads the bytes after the last board. Only a whole, sound block that fits the layout's
// boards is taken in: its marks and notes go into the boards (which need their label grids)
// and state is replaced. Otherwise layout and state stay as they were.
PlayerStateResult DecodePlayerState(std::string_view trailer, Layout& layout, PlayerState& state);

} // namespace quadrel
