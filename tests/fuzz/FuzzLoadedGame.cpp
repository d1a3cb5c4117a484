// Any byte string, opened as a file by path, must be refused with a message or load into a
// game that the player's post-load steps (in help mode), both checks and a few entries
// handle without a fault. What follows the boards is read as the player's kept state: it
// is taken in whole, or ignored with a message.
#include "engine/Engine.h"
#include "model/LayoutStore.h"
#include "model/PlayerState.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <string>

using namespace quadrel;
using quadrel::fuzz::writeInput;

namespace {

void expectLabelsInRange(const Layout& layout)
{
    for (const Board& board : layout.Boards)
        for (const auto& column : board.Candidates)
            for (const CandidateSet& c : column)
                for (const std::int32_t v : c.List)
                    if (v < 1 || v > board.SymbolCount)
                        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Layout layout;
    std::string trailer;
    ReadOptions options;
    options.trailer = &trailer;
    const ReadResult result = ReadLayoutFile(writeInput(data, size), layout, options);
    if (!result.ok()) {
        if (result.message.empty())
            std::abort();
        return 0;
    }
    PlayerState state;
    const PlayerStateResult kept = DecodePlayerState(trailer, layout, state);
    if (kept.status == PlayerStateStatus::Ignored ? kept.message.empty() || !(state == PlayerState{})
                                                  : !kept.message.empty())
        std::abort();
    layout.HelpMode = 1;
    PrepareLoadedLayout(layout);
    expectLabelsInRange(layout);
    CheckUnits(layout);
    CheckBoards(layout);
    if (layout.Boards.empty())
        return 0;
    // A few entries chosen by the last bytes, which the mutator changes as freely as the rest.
    for (std::size_t k = 0; k < 3 && size >= 4 * (k + 1); ++k) {
        const std::uint8_t* pick = data + size - 4 * (k + 1);
        const int board = pick[0] % static_cast<int>(layout.Boards.size());
        const Board& b = layout.Boards[static_cast<std::size_t>(board)];
        const int x = pick[1] % b.CellsX;
        const int y = pick[2] % b.CellsY;
        const int value = pick[3] % (b.SymbolCount + 1);
        SetCellValue(layout, board, x, y, value);
        if (layout.Boards[static_cast<std::size_t>(board)]
                .Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != value)
            std::abort();
        expectLabelsInRange(layout);
        CheckUnits(layout);
        CheckBoards(layout);
    }
    return 0;
}
