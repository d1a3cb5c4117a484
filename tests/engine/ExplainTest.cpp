#include "model/LayoutStore.h"
#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace quadrel {
namespace {

using namespace quadrel::testing;

Layout OneBoard()
{
    return MakeLayout({{}});
}

// Two separate boards and one region over the first row of both: five cells of board 0,
// four of board 1.
Layout RegionAcrossTwoBoards()
{
    Layout layout = MakeSeparateBoards(2);
    Region region;
    for (int x = 0; x < 5; ++x)
        region.push_back({0, x, 0, 0});
    for (int x = 0; x < 4; ++x)
        region.push_back({1, x, 0, 0});
    layout.Regions.push_back(region);
    layout.HasCustomRegions = 1;
    return layout;
}

struct ExplainCase
{
    std::string name;
    std::function<Layout()> make;
    std::function<void(Layout&)> setUp;
    ExplainFrom from;
    Technique kind;
    std::vector<StepValue> placed;
    std::vector<StepValue> someRemoved;
    std::string text; // empty: not checked
};

void PrintTo(const ExplainCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExplainTest : public ::testing::TestWithParam<ExplainCase>
{};

TEST_P(ExplainTest, FirstStepNamesTheTechniqueAndItsEffect)
{
    const ExplainCase& c = GetParam();
    Layout layout = Prepared(c.make());
    c.setUp(layout);
    const std::vector<ExplainedStep> steps = ExplainSteps(layout, c.from);
    ASSERT_FALSE(steps.empty());
    const ExplainedStep& first = steps.front();
    EXPECT_EQ(TechniqueName(first.Kind), std::string(TechniqueName(c.kind)));
    EXPECT_EQ(first.Placed, c.placed);
    for (const StepValue& r : c.someRemoved)
        EXPECT_NE(std::find(first.Removed.begin(), first.Removed.end(), r), first.Removed.end())
            << "board " << r.cell.board << " (" << r.cell.x << ", " << r.cell.y << ") value " << r.value;
    for (const StepValue& r : first.Removed)
        EXPECT_EQ(layout.Boards[r.cell.board].Values[r.cell.x][r.cell.y], 0)
            << "a removal names an empty cell";
    if (!c.text.empty()) {
        EXPECT_EQ(first.Text, c.text);
    }
    EXPECT_FALSE(first.Cells.empty());
    EXPECT_EQ(Has(layout, 0, 4, 4, 1), true) << "the layout itself keeps its labels";
}

// clang-format off
const ExplainCase explainCases[] = {
    {"NakedSingle", OneBoard, [](Layout& l) { Keep(l, 0, 0, 0, {5}); }, ExplainFrom::Labels,
     Technique::NakedSingle, {{{0, 0, 0}, 5}}, {{{0, 4, 0}, 5}, {{0, 0, 6}, 5}, {{0, 2, 2}, 5}},
     "Naked single on board 1: the cell at row 1, column 1 can only hold 5."},
    {"HiddenSingle", OneBoard, [](Layout& l) { OnlyInRow(l, 0, 7, {3}); }, ExplainFrom::Labels,
     Technique::HiddenSingle, {{{0, 3, 0}, 7}}, {{{0, 3, 0}, 1}, {{0, 3, 5}, 7}},
     "Hidden single on board 1: in row 1, only column 4 can hold 7."},
    {"NakedPair", OneBoard, [](Layout& l) { Keep(l, 0, 1, 0, {2, 8}); Keep(l, 0, 4, 0, {2, 8}); }, ExplainFrom::Labels,
     Technique::NakedPair, {}, {{{0, 0, 0}, 2}, {{0, 8, 0}, 8}},
     "Naked pair on board 1: in row 1, columns 2 and 5 hold only 2 and 8, so 2 and 8 leave the other cells of row 1."},
    {"NakedTriple", OneBoard,
     [](Layout& l) { Keep(l, 0, 0, 0, {1, 2}); Keep(l, 0, 3, 0, {2, 3}); Keep(l, 0, 6, 0, {1, 3}); }, ExplainFrom::Labels,
     Technique::NakedTriple, {}, {{{0, 8, 0}, 1}, {{0, 8, 0}, 2}, {{0, 8, 0}, 3}}, ""},
    {"NakedQuad", OneBoard,
     [](Layout& l) { Keep(l, 0, 0, 0, {1, 2}); Keep(l, 0, 3, 0, {2, 3}); Keep(l, 0, 5, 0, {3, 4}); Keep(l, 0, 7, 0, {1, 4}); },
     ExplainFrom::Labels, Technique::NakedQuad, {}, {{{0, 8, 0}, 1}, {{0, 1, 0}, 4}}, ""},
    {"HiddenTriple", OneBoard,
     [](Layout& l) { OnlyInRow(l, 0, 3, {1, 4, 7}); OnlyInRow(l, 0, 5, {1, 4}); OnlyInRow(l, 0, 6, {4, 7}); },
     ExplainFrom::Labels, Technique::HiddenTriple, {}, {{{0, 1, 0}, 1}, {{0, 7, 0}, 9}}, ""},
    {"HiddenQuad", OneBoard,
     [](Layout& l) {
         OnlyInRow(l, 0, 2, {0, 2}); OnlyInRow(l, 0, 3, {2, 6}); OnlyInRow(l, 0, 5, {6, 8}); OnlyInRow(l, 0, 8, {0, 8});
     },
     ExplainFrom::Labels, Technique::HiddenQuad, {}, {{{0, 0, 0}, 1}, {{0, 8, 0}, 9}}, ""},
    {"HiddenPair", OneBoard, [](Layout& l) { OnlyInRow(l, 0, 3, {2, 7}); OnlyInRow(l, 0, 6, {2, 7}); }, ExplainFrom::Labels,
     Technique::HiddenPair, {}, {{{0, 2, 0}, 1}, {{0, 7, 0}, 9}},
     "Hidden pair on board 1: in row 1, 3 and 6 fit only in columns 3 and 8, so those cells keep only 3 and 6."},
    {"Pointing", OneBoard,
     [](Layout& l) { for (int x = 0; x < 3; ++x) { Drop(l, 0, x, 0, 4); Drop(l, 0, x, 2, 4); } }, ExplainFrom::Labels,
     Technique::Pointing, {}, {{{0, 5, 1}, 4}, {{0, 8, 1}, 4}},
     "Pointing on board 1: in box 1, 4 lies only in row 2, so 4 leaves the rest of row 2."},
    {"Claiming", OneBoard, [](Layout& l) { OnlyInRow(l, 0, 9, {0, 1, 2}); }, ExplainFrom::Labels,
     Technique::Claiming, {}, {{{0, 1, 1}, 9}, {{0, 2, 2}, 9}},
     "Claiming on board 1: in row 1, 9 lies only in box 1, so 9 leaves the rest of box 1."},
    {"PointingInRegion", [] { return BoxesAsRegions(1); },
     [](Layout& l) { for (int x = 0; x < 3; ++x) { Drop(l, 0, x, 0, 4); Drop(l, 0, x, 2, 4); } }, ExplainFrom::Labels,
     Technique::RegionIntersection, {}, {{{0, 5, 1}, 4}},
     "Region intersection on board 1: in region 1, 4 lies only in row 2, so 4 leaves the rest of row 2."},
    {"ClaimingRegion", [] { return BoxesAsRegions(1); }, [](Layout& l) { OnlyInRow(l, 0, 9, {0, 1, 2}); },
     ExplainFrom::Labels, Technique::RegionIntersection, {}, {{{0, 1, 1}, 9}},
     "Region intersection on board 1: in row 1, 9 lies only in region 1, so 9 leaves the rest of region 1."},
    {"XWing", OneBoard, [](Layout& l) { OnlyInRow(l, 1, 3, {2, 6}); OnlyInRow(l, 5, 3, {2, 6}); }, ExplainFrom::Labels,
     Technique::XWing, {}, {{{0, 2, 0}, 3}, {{0, 6, 8}, 3}},
     "X-Wing on board 1: 3 sits in rows 2 and 6 only in columns 3 and 7, so 3 leaves the other cells of columns 3 and 7."},
    {"Swordfish", OneBoard,
     [](Layout& l) { OnlyInColumn(l, 1, 2, {1, 4}); OnlyInColumn(l, 4, 2, {4, 7}); OnlyInColumn(l, 7, 2, {1, 7}); },
     ExplainFrom::Labels, Technique::Swordfish, {}, {{{0, 0, 1}, 2}, {{0, 5, 4}, 2}},
     "Swordfish on board 1: 2 sits in columns 2, 5 and 8 only in rows 2, 5 and 8, so 2 leaves the other cells of rows 2, 5 and 8."},
    {"Jellyfish", OneBoard,
     [](Layout& l) {
         OnlyInRow(l, 0, 5, {0, 3}); OnlyInRow(l, 2, 5, {3, 7}); OnlyInRow(l, 4, 5, {4, 7}); OnlyInRow(l, 6, 5, {0, 4});
     },
     ExplainFrom::Labels, Technique::Jellyfish, {}, {{{0, 0, 1}, 5}, {{0, 7, 7}, 5}},
     "Jellyfish on board 1: 5 sits in rows 1, 3, 5 and 7 only in columns 1, 4, 5 and 8, so 5 leaves the other cells of "
     "columns 1, 4, 5 and 8."},
    // Board 0's cell (6, 6) is board 2's (0, 0): the single's removals reach the copies.
    {"AcrossASharedCell", MakeSamurai, [](Layout& l) { Keep(l, 0, 6, 6, {5}); }, ExplainFrom::Labels,
     Technique::NakedSingle, {{{0, 6, 6}, 5}}, {{{0, 7, 7}, 5}, {{2, 1, 1}, 5}, {{2, 2, 0}, 5}}, ""},
    {"RegionAcrossTwoBoards", RegionAcrossTwoBoards,
     [](Layout& l) {
         for (int x = 0; x < 5; ++x) Drop(l, 0, x, 0, 6);
         for (int x = 0; x < 4; ++x) if (x != 2) Drop(l, 1, x, 0, 6);
     },
     ExplainFrom::Labels, Technique::HiddenSingle, {{{1, 2, 0}, 6}}, {{{1, 2, 0}, 1}, {{1, 2, 5}, 6}},
     "Hidden single on boards 1 and 2: in region 1, only the cell at board 2, row 1, column 3 can hold 6."},
    // Row 0 holds 1..8 and column 8 holds a 9 lower down: (8, 0) has no label left.
    {"Contradiction", OneBoard,
     [](Layout& l) {
         for (int x = 0; x < 8; ++x) l.Boards[0].Values[x][0] = x + 1;
         l.Boards[0].Values[8][5] = 9;
     },
     ExplainFrom::Values, Technique::Contradiction, {}, {},
     "Contradiction on board 1: no cell of row 1 can hold 9."},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Explain, ExplainTest, ::testing::ValuesIn(explainCases),
                         [](const auto& info) { return info.param.name; });

// Nothing to find on an empty board, and nothing on a layout the chain cannot hold.
TEST(Explain, QuietStatesGiveNoSteps)
{
    EXPECT_TRUE(ExplainSteps(Prepared(OneBoard())).empty());
    Layout odd = Prepared(OneBoard());
    odd.Boards[0].Values.pop_back();
    EXPECT_TRUE(ExplainSteps(odd).empty());
}

// Applying every step, from the labels the values leave, gives the labels of help mode.
TEST(Explain, StepsOfEveryExampleReachTheHelpModeLabels)
{
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QUADREL_SOURCE_DIR) + "/examples")) {
        SCOPED_TRACE(entry.path().filename().string());
        Layout layout;
        ASSERT_TRUE(ReadLayoutFile(entry.path().string(), layout).ok());
        layout.HelpMode = 0;
        PrepareLoadedLayout(layout);
        const std::vector<ExplainedStep> steps = ExplainSteps(layout);
        EXPECT_FALSE(steps.empty());
        Layout applied = layout;
        for (const ExplainedStep& step : steps) {
            EXPECT_FALSE(step.Text.empty());
            for (const StepValue& r : step.Removed) {
                ASSERT_TRUE(Has(applied, r.cell.board, r.cell.x, r.cell.y, r.value)) << step.Text;
                Drop(applied, r.cell.board, r.cell.x, r.cell.y, r.value);
            }
        }
        layout.HelpMode = 1;
        Recompute(layout);
        for (std::size_t b = 0; b < layout.Boards.size(); ++b)
            for (int x = 0; x < layout.Boards[b].CellsX; ++x)
                for (int y = 0; y < layout.Boards[b].CellsY; ++y)
                    if (layout.Boards[b].Values[x][y] == 0) {
                        EXPECT_EQ(applied.Boards[b].Candidates[x][y].Flags,
                                  layout.Boards[b].Candidates[x][y].Flags)
                            << "board " << b << " (" << x << ", " << y << ")";
                    }
    }
}

} // namespace
} // namespace quadrel
