#include "model/PlayerState.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quadrel {

namespace {

constexpr std::string_view Magic{"QDSTATE\0", 8};
constexpr std::size_t HeaderBytes = 8 + 2 + 4;
constexpr std::size_t FixedPayloadBytes = 8 + 4 + 1 + 4 + 4;
constexpr std::size_t CellBytes = 4 + 1 + 1 + 2 + 2;
constexpr Byte AssistedFlag = 1;
constexpr Byte SolvedFlag = 2;

std::uint32_t Crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes)
        crc = table[(crc ^ static_cast<Byte>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void Put(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

std::uint64_t Take(std::string_view in, std::size_t& at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<Byte>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
    at += static_cast<std::size_t>(bytes);
    return v;
}

std::uint16_t MarkBits(const Board& b, std::size_t x, std::size_t y)
{
    if (x >= b.RemovedMarks.size() || y >= b.RemovedMarks[x].size())
        return 0;
    const std::vector<Byte>& flags = b.RemovedMarks[x][y].Flags;
    std::uint16_t bits = 0;
    for (std::size_t k = 0; k < flags.size() && k < 16; ++k)
        if (flags[k])
            bits = static_cast<std::uint16_t>(bits | 1u << k);
    return bits;
}

std::uint16_t NoteBits(const Board& b, std::size_t x, std::size_t y)
{
    return x < b.Notes.size() && y < b.Notes[x].size() ? b.Notes[x][y] : 0;
}

struct CellEntry
{
    std::size_t board = 0, x = 0, y = 0;
    std::uint16_t marks = 0, notes = 0;
};

PlayerStateResult Ignored(const std::string& why)
{
    return {PlayerStateStatus::Ignored, why};
}

} // namespace

std::string EncodePlayerState(const Layout& layout, const PlayerState& state)
{
    std::string cells;
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const Board& b = layout.Boards[i];
        for (std::size_t x = 0; x < b.Values.size(); ++x)
            for (std::size_t y = 0; y < b.Values[x].size(); ++y) {
                const std::uint16_t marks = MarkBits(b, x, y), notes = NoteBits(b, x, y);
                if (marks == 0 && notes == 0)
                    continue;
                Put(cells, i, 4);
                Put(cells, x, 1);
                Put(cells, y, 1);
                Put(cells, marks, 2);
                Put(cells, notes, 2);
                ++count;
            }
    }
    if (count == 0 && state == PlayerState{})
        return {};
    std::string payload;
    Put(payload, static_cast<std::uint64_t>(state.ElapsedMs), 8);
    Put(payload, static_cast<std::uint32_t>(state.HintsUsed), 4);
    Put(payload, (state.Assisted ? AssistedFlag : 0) | (state.Solved ? SolvedFlag : 0), 1);
    Put(payload, layout.Boards.size(), 4);
    Put(payload, count, 4);
    payload += cells;

    std::string block(Magic);
    Put(block, PlayerStateVersion, 2);
    Put(block, payload.size(), 4);
    block += payload;
    Put(block, Crc32(payload), 4);
    return block;
}

PlayerStateResult DecodePlayerState(std::string_view trailer, Layout& layout, PlayerState& state)
{
    if (trailer.empty())
        return {};
    if (trailer.size() < HeaderBytes || trailer.substr(0, Magic.size()) != Magic)
        return Ignored("The file holds unknown data after its boards.");
    std::size_t at = Magic.size();
    const auto version = static_cast<std::uint16_t>(Take(trailer, at, 2));
    const std::uint64_t length = Take(trailer, at, 4);
    if (version == 0 || version > PlayerStateVersion)
        return Ignored("The game's saved progress is of a newer kind.");
    if (length > trailer.size() - at || trailer.size() - at - length < 4 || length < FixedPayloadBytes)
        return Ignored("The game's saved progress is cut short.");
    const std::string_view payload = trailer.substr(at, length);
    at += length;
    if (Take(trailer, at, 4) != Crc32(payload))
        return Ignored("The game's saved progress is damaged.");

    std::size_t p = 0;
    PlayerState read;
    read.ElapsedMs = static_cast<std::int64_t>(Take(payload, p, 8));
    read.HintsUsed = static_cast<std::int32_t>(Take(payload, p, 4));
    const auto flags = static_cast<Byte>(Take(payload, p, 1));
    read.Assisted = (flags & AssistedFlag) ? 1 : 0;
    read.Solved = (flags & SolvedFlag) ? 1 : 0;
    const std::uint64_t boards = Take(payload, p, 4);
    const std::uint64_t count = Take(payload, p, 4);
    if (read.ElapsedMs < 0 || read.HintsUsed < 0 || count != (payload.size() - p) / CellBytes ||
        (payload.size() - p) % CellBytes != 0)
        return Ignored("The game's saved progress is damaged.");
    if (boards != layout.Boards.size())
        return Ignored("The game's saved progress belongs to another layout.");

    std::vector<CellEntry> cells;
    cells.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t k = 0; k < count; ++k) {
        CellEntry e;
        e.board = static_cast<std::size_t>(Take(payload, p, 4));
        e.x = static_cast<std::size_t>(Take(payload, p, 1));
        e.y = static_cast<std::size_t>(Take(payload, p, 1));
        e.marks = static_cast<std::uint16_t>(Take(payload, p, 2));
        e.notes = static_cast<std::uint16_t>(Take(payload, p, 2));
        if (e.board >= layout.Boards.size())
            return Ignored("The game's saved progress belongs to another layout.");
        const Board& b = layout.Boards[e.board];
        const unsigned values = (1u << static_cast<unsigned>(std::clamp(b.SymbolCount, 0, 16))) - 1;
        if (e.x >= b.RemovedMarks.size() || e.y >= b.RemovedMarks[e.x].size() || e.x >= b.Notes.size() ||
            e.y >= b.Notes[e.x].size() || (e.marks & ~values) != 0 || (e.notes & ~values) != 0)
            return Ignored("The game's saved progress belongs to another layout.");
        cells.push_back(e);
    }
    for (const CellEntry& e : cells) {
        Board& b = layout.Boards[e.board];
        std::vector<Byte>& flags = b.RemovedMarks[e.x][e.y].Flags;
        for (std::size_t v = 0; v < flags.size() && v < 16; ++v)
            flags[v] = (e.marks >> v & 1u) ? 1 : 0;
        b.Notes[e.x][e.y] = e.notes;
    }
    state = read;
    return {PlayerStateStatus::Read, {}};
}

} // namespace quadrel
