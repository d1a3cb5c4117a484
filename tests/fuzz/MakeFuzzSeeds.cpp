// Writes a few valid files covering every optional part of the format as a fuzzing corpus.
#include "model/LayoutStore.h"
#include "model/PlayerState.h"
#include "tests/support/Fixtures.h"

#include <cstdio>
#include <string>

using namespace quadrel;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    Layout samurai = testing::MakeSamurai();
    samurai.Boards[2].Values[4][4] = 7;
    samurai.Boards[2].Locked[4][4] = 1;

    Layout rich = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1},
                                       {KindOriginal9x9, 120, 120, 1},
                                       {KindOriginal6x6, 400, 0, 0},
                                       {KindOriginal6x6, 400, 200, 1}});
    rich.InfoPanelIncluded = 1;
    rich.InfoTitle = "Seed";
    rich.InfoWebsite = "www.example.org";
    rich.Boards[0].UseSymbols = 1;
    rich.Boards[0].Symbols = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
    rich.Boards[2].UseCellColors = 1;
    rich.Boards[1].Borders[3][3] = {1, 1, 0, 1};
    rich.HasCustomRegions = 1;
    rich.NoStandardBoxes = 1;
    Region region;
    for (int i = 0; i < 9; ++i)
        region.push_back({i < 5 ? 0 : 1, i, 0, 0x008000});
    rich.Regions = {region};

    // A game in progress: struck-out labels, notes and the clock after the boards.
    Layout played = samurai;
    played.Boards[0].RemovedMarks[0][0].Flags[2] = 1;
    played.Boards[0].Notes[7][7] = played.Boards[2].Notes[1][1] = 0b1010;
    const PlayerState state{754000, 2, 1, 0};

    const struct
    {
        const char* name;
        const Layout& layout;
        PlayerState state;
    } seeds[] = {{"samurai.qd2", samurai, {}},
                 {"rich.qd2", rich, {}},
                 {"empty.qd2", Layout{}, {}},
                 {"played.qd2", played, state}};
    for (const auto& seed : seeds) {
        const WriteResult result =
            WriteFileAtomically(folder + "/" + seed.name,
                                EncodeLayoutFile(seed.layout) + EncodePlayerState(seed.layout, seed.state));
        if (!result.ok) {
            std::fprintf(stderr, "%s\n", result.message.c_str());
            return 2;
        }
    }
    return 0;
}
