// Writes a few valid files covering every optional part of the format as a fuzzing corpus.
#include "model/LayoutStore.h"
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

    const struct
    {
        const char* name;
        const Layout& layout;
    } seeds[] = {{"samurai.qd2", samurai}, {"rich.qd2", rich}, {"empty.qd2", Layout{}}};
    for (const auto& seed : seeds) {
        const WriteResult result =
            WriteFileAtomically(folder + "/" + seed.name, EncodeLayoutFile(seed.layout));
        if (!result.ok) {
            std::fprintf(stderr, "%s\n", result.message.c_str());
            return 2;
        }
    }
    return 0;
}
