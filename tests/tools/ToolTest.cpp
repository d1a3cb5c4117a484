#include "engine/Engine.h"
#include "model/LayoutStore.h"
#include "puzzles/Templates.h"
#include "render/BoardRenderer.h"
#include "tests/support/Fixtures.h"
#include "tests/tools/RunTool.h"
#include "tools/quadrel-tool/ToolCommands.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quadrel;
namespace fs = std::filesystem;
namespace qt = quadrel::testing;

namespace {

using qt::Outcome;
using qt::run;

std::string writeFixture(const std::string& dir, const std::string& name, const Layout& layout)
{
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(WriteFileAtomically(path, EncodeLayoutFile(layout)).ok);
    return path;
}

// A valid solution for a single 9x9 board.
int solution(int x, int y)
{
    return (x * 3 + x / 3 + y) % 9 + 1;
}

Layout SolvedBoard()
{
    Layout layout = qt::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            layout.Boards[0].Values[x][y] = solution(x, y);
    return layout;
}

class Tool : public qt::InFolder
{};

} // namespace

TEST_F(Tool, HelpExplainsEveryCommandWithAnExample)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* command :
         {"info", "labels", "check", "hint", "resave", "render", "template", "export", "import"}) {
        EXPECT_NE(help.out.find(std::string("quadrel-tool ") + command + " "), std::string::npos) << command;
        EXPECT_NE(help.out.find(std::string("Example: quadrel-tool ") + command), std::string::npos)
            << command;
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "quadrel-tool 2.2\n");
}

TEST_F(Tool, UsageErrorsExitOneWithAUsageLineOnStderr)
{
    const std::string file = writeFixture(dir, "one.qd2", SolvedBoard());
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"play", file},
        {"info"},
        {"info", file, "extra"},
        {"labels", file, "--boards"},
        {"check", file, "--fast"},
        {"resave", file},
        {"render", file, "out.png", "--board"},
        {"render", file, "out.png", "--board", "zero"},
        {"labels", file, "--enter"},
        {"labels", file, "--enter", "0,1,2"},
        {"check", file, "--enter", "0,1,2,3,4"},
        {"check", file, "--enter", "0,-1,2,3"},
        {"labels", file, "--enter", "0,1, 2,3"},
        {"check", file, "--enter", "a,b,c,d"},
        {"info", file, "--enter", "0,0,0,1"},
        {"hint", file, "--boards"},
        {"labels", file, "--all"},
        {"check", file, "--json"},
        {"template"},
        {"template", "samurai"},
        {"export"},
        {"import", file, file},
        {"template", "samurai", "out.qd2", "--list"},
        {"template", "nosuch", (fs::path(dir) / "never.qd2").string()},
    };
    for (const auto& args : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 1) << (args.empty() ? "" : args[0]);
        EXPECT_TRUE(o.out.empty());
        EXPECT_NE(o.err.find("usage: quadrel-tool"), std::string::npos);
    }
}

TEST_F(Tool, InfoDescribesTheWholeFile)
{
    Layout layout = qt::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 120, 120, 1}});
    layout.InfoPanelIncluded = 1;
    layout.InfoLeft = 10;
    layout.InfoTop = 8;
    layout.InfoTitle = "Caf\xE9 \"Duo\"";
    layout.InfoWebsite = "www.example.org";
    layout.Boards[1].UseSymbols = 1;
    layout.Boards[1].Symbols = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'};
    layout.Boards[1].UseCellColors = 1;
    layout.Boards[0].Values[0][0] = 4;
    layout.Boards[0].Values[1][0] = 5;
    layout.Boards[0].Locked[0][0] = 1;
    layout.HasCustomRegions = 1;
    Region region;
    for (int i = 0; i < 9; ++i)
        region.push_back({0, i, 1, 32768});
    layout.Regions = {region};
    const Outcome o = run({"info", writeFixture(dir, "duo.qd2", layout)});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, R"({
  "version": 1,
  "infoPanel": {"left": 10, "top": 8, "title": "Café \"Duo\"", "website": "www.example.org"},
  "hasCustomRegions": true,
  "noStandardBoxes": false,
  "boards": [
    {"number": 1, "kind": 1, "cellsX": 9, "cellsY": 9, "symbolCount": 9, "orientation": 1, "useSymbols": false, "symbols": "", "pos": [0, 0], "links": [{"board": 2, "firstX": 7, "firstY": 7, "otherFirstX": 1, "otherFirstY": 1}], "drawBoxLines": true, "useCellColors": false, "filled": 2, "locked": 1},
    {"number": 2, "kind": 1, "cellsX": 9, "cellsY": 9, "symbolCount": 9, "orientation": 1, "useSymbols": true, "symbols": "ABCDEFGHI", "pos": [120, 120], "links": [{"board": 1, "firstX": 1, "firstY": 1, "otherFirstX": 7, "otherFirstY": 7}], "drawBoxLines": true, "useCellColors": true, "filled": 0, "locked": 0}
  ],
  "regions": [
    [{"board": 0, "boardNumber": 1, "x": 0, "y": 1, "color": 32768}, {"board": 0, "boardNumber": 1, "x": 1, "y": 1, "color": 32768}, {"board": 0, "boardNumber": 1, "x": 2, "y": 1, "color": 32768}, {"board": 0, "boardNumber": 1, "x": 3, "y": 1, "color": 32768}, {"board": 0, "boardNumber": 1, "x": 4, "y": 1, "color": 32768}, {"board": 0, "boardNumber": 1, "x": 5, "y": 1, "color": 32768}, {"board": 0, "boardNumber": 1, "x": 6, "y": 1, "color": 32768}, {"board": 0, "boardNumber": 1, "x": 7, "y": 1, "color": 32768}, {"board": 0, "boardNumber": 1, "x": 8, "y": 1, "color": 32768}]
  ]
}
)");

    const Outcome empty = run({"info", writeFixture(dir, "empty.qd2", Layout{})});
    EXPECT_EQ(empty.out, "{\n  \"version\": 1,\n  \"infoPanel\": null,\n  \"hasCustomRegions\": false,\n"
                         "  \"noStandardBoxes\": false,\n  \"boards\": [],\n  \"regions\": []\n}\n");
}

TEST_F(Tool, LabelsListEveryCellAsThePlayerComputesThem)
{
    Layout layout = qt::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    layout.Boards[0].Values[0][0] = 5;
    const Outcome o = run({"labels", writeFixture(dir, "five.qd2", layout)});
    EXPECT_EQ(o.code, 0) << o.err;
    std::istringstream lines(o.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    ASSERT_EQ(all.size(), 81u);
    EXPECT_EQ(all[0], "0 0 0 5 12346789"); // x outer, y inner
    EXPECT_EQ(all[1], "0 0 1 0 12346789");
    EXPECT_EQ(all[9], "0 1 0 0 12346789");
    EXPECT_EQ(all[40], "0 4 4 0 123456789");

    // Help mode narrows: on a solved board with one cell emptied, that cell has one label.
    Layout nearly = SolvedBoard();
    nearly.Boards[0].Values[4][4] = 0;
    const Outcome help = run({"labels", writeFixture(dir, "nearly.qd2", nearly), "--help-mode"});
    EXPECT_NE(help.out.find("0 4 4 0 " + std::to_string(solution(4, 4)) + "\n"), std::string::npos);
}

TEST_F(Tool, CheckGivesThePlayersOutcome)
{
    Layout complete = SolvedBoard();
    Layout duplicate = SolvedBoard();
    duplicate.Boards[0].Values[0][0] = duplicate.Boards[0].Values[1][0];
    Layout incomplete = SolvedBoard();
    incomplete.Boards[0].Values[8][8] = 0;
    const Layout none;
    struct Case
    {
        const Layout& layout;
        std::vector<std::string> flags;
        const char* expected;
    };
    const Case cases[] = {
        {complete, {}, "complete\n"},
        {complete, {"--boards"}, "complete\n"},
        {duplicate, {}, "duplicate\n"},
        {duplicate, {"--boards", "--help-mode"}, "duplicate\n"},
        {incomplete, {}, "incomplete\n"},
        {incomplete, {"--boards"}, "incomplete\n"},
        {incomplete, {"--enter", "0,8,8," + std::to_string(solution(8, 8))}, "complete\n"},
        {incomplete, {"--enter", "0,8,8," + std::to_string(solution(0, 8))}, "duplicate\n"},
        {complete, {"--enter", "0,0,0,0", "--boards"}, "incomplete\n"},
        {none, {}, "no boards\n"},
        {none, {"--boards"}, "no boards\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"check", writeFixture(dir, "check.qd2", c.layout)};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(o.out, c.expected);
    }
}

// Entries are made in order after loading, as the player makes them, so the labels are
// those of a file saved after the same entries; the ones the player refuses are skipped.
TEST_F(Tool, EntriesAreMadeInOrderAsThePlayerMakesThem)
{
    Layout layout = qt::MakeSamurai();
    layout.Boards[2].Values[4][4] = 3;
    layout.Boards[2].Locked[4][4] = 1;
    const Outcome o =
        run({"labels", writeFixture(dir, "samurai.qd2", layout), "--help-mode", //
             "--enter", "0,8,8,5", "--enter", "2,0,0,6", "--enter", "0,8,8,0", "--enter", "4,1,1,2",
             "--enter", "2,4,4,1", "--enter", "1,0,0,10", "--enter", "5,0,0,1", "--enter", "0,9,0,1"});
    EXPECT_EQ(o.code, 0) << o.err;
    Layout after = layout;
    PrepareLoadedLayout(after);
    SetCellValue(after, 2, 0, 0, 6); // also cell (6, 6) of board 0
    SetCellValue(after, 4, 1, 1, 2);
    EXPECT_EQ(o.out, run({"labels", writeFixture(dir, "after.qd2", after), "--help-mode"}).out);
    for (const char* note : {"entry 2,4,4,1 refused: the cell is locked",
                             "entry 1,0,0,10 refused: the board cannot hold the value",
                             "entry 5,0,0,1 refused: there is no such board",
                             "entry 0,9,0,1 refused: the board has no such cell"})
        EXPECT_NE(o.err.find(note), std::string::npos) << note << "\n" << o.err;
}

// The step the player would be shown, in words or as JSON; the solved state has none and a
// broken one names the unit that lost every place for a value.
TEST_F(Tool, HintExplainsTheNextStep)
{
    Layout nearly = SolvedBoard();
    nearly.Boards[0].Values[4][4] = 0;
    const std::string v = std::to_string(solution(4, 4));
    const std::string single =
        "Naked single on board 1: the cell at row 5, column 5 can only hold " + v + ".";
    Layout broken = qt::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    for (int x = 0; x < 8; ++x)
        broken.Boards[0].Values[x][0] = x + 1;
    broken.Boards[0].Values[8][5] = 9;
    const std::string filled = "Every cell is filled: there is no further step.\n";
    struct Case
    {
        const Layout& layout;
        std::vector<std::string> flags;
        std::string expected;
    };
    const Case cases[] = {
        {nearly, {}, single + "\n"},
        {nearly, {"--help-mode", "--all"}, single + "\n"},
        {nearly,
         {"--json"},
         "{\"technique\": \"Naked single\", \"cells\": [[0, 4, 4]], \"placed\": [[0, 4, 4, " + v +
             "]], \"removed\": [], \"links\": [], \"text\": \"" + single + "\"}\n"},
        {nearly, {"--enter", "0,4,4," + v}, filled},
        {SolvedBoard(), {"--all"}, filled},
        {nearly, {"--technique", "X-Wing"}, "There is no X-Wing step here.\n"},
        {nearly,
         {"--technique", "Naked single"},
         "Naked single: board 1, row 5, column 5 can only hold " + v + ".\n"},
        {broken, {}, "Contradiction on board 1: no cell of row 1 can hold 9.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"hint", writeFixture(dir, "hint.qd2", c.layout)};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(o.out, c.expected);
    }
}

// --all prints the engine's steps in order; the first of them that places a value is the
// plain hint, and --json gives one object a line for each.
TEST_F(Tool, HintAllFollowsTheEngine)
{
    const std::string file = std::string(QUADREL_SOURCE_DIR) + "/examples/samurai.qd2";
    Layout layout;
    ASSERT_TRUE(ReadLayoutFile(file, layout).ok());
    PrepareLoadedLayout(layout);
    const std::vector<ExplainedStep> steps = ExplainSteps(layout);
    ASSERT_FALSE(steps.empty());
    std::string all;
    std::string first;
    for (const ExplainedStep& step : steps) {
        all += step.Text + "\n";
        if (first.empty() && !step.Placed.empty())
            first = step.Text + "\n";
    }
    EXPECT_EQ(run({"hint", file, "--all"}).out, all);
    EXPECT_EQ(run({"hint", file}).out, first);
    std::istringstream json(run({"hint", file, "--all", "--json"}).out);
    std::size_t lines = 0;
    for (std::string line; std::getline(json, line); ++lines) {
        ASSERT_LT(lines, steps.size());
        std::string name = TechniqueName(steps[lines].Kind);
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        EXPECT_EQ(line.rfind("{\"technique\": \"" + name + "\"", 0), 0u) << line;
        EXPECT_NE(line.find("\"text\": \"" + steps[lines].Text + "\"}"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, steps.size());
}

TEST_F(Tool, TemplateWritesTheNamedShapeAndListsThemAll)
{
    const Outcome list = run({"template", "--list"});
    EXPECT_EQ(list.code, 0);
    std::istringstream lines(list.out);
    std::string line;
    std::vector<std::string> names;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name, title;
        words >> name;
        std::getline(words >> std::ws, title);
        EXPECT_TRUE(puzzles::MakeTemplate(name)) << name;
        ASSERT_LT(names.size(), puzzles::Templates().size());
        EXPECT_EQ(title, puzzles::Templates()[names.size()].title);
        names.push_back(name);
    }
    EXPECT_EQ(names.size(), puzzles::Templates().size());
    EXPECT_NE(list.out.find("samurai     Samurai\n"), std::string::npos);
    EXPECT_NE(list.out.find("twin-6x6    6x6 Twin\n"), std::string::npos);

    const std::string out = dir + "/sumo.qd2";
    const Outcome made = run({"template", "sumo", out});
    EXPECT_EQ(made.code, 0);
    EXPECT_EQ(made.err, "");
    EXPECT_EQ(qt::ReadFileBytes(out), EncodeLayoutFile(*puzzles::MakeTemplate("sumo")));

    const Outcome unknown = run({"template", "Sumo", dir + "/other.qd2"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.err.find("there is no template 'Sumo'"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir + "/other.qd2"));
    const Outcome unwritable = run({"template", "classic", dir + "/no/such/folder/x.qd2"});
    EXPECT_EQ(unwritable.code, 2);
    EXPECT_NE(unwritable.err.find("x.qd2"), std::string::npos);
}

// Where the chain stalls, --all goes on with the ladder until every cell is filled.
TEST_F(Tool, HintAllFinishesAHardPuzzle)
{
    Layout hard = qt::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    const std::string digits =
        "100000002090400050006000700050903000000070000000850040700000600030009080002000001";
    for (int i = 0; i < 81; ++i)
        hard.Boards[0].Values[i % 9][i / 9] = digits[static_cast<std::size_t>(i)] - '0';
    const std::string file = writeFixture(dir, "hard.qd2", hard);
    std::istringstream all(run({"hint", file, "--all", "--json"}).out);
    int placed = 0;
    bool trial = false;
    bool branches = false;
    for (std::string line; std::getline(all, line);) {
        trial = trial || line.find("\"technique\": \"Trial\"") != std::string::npos;
        // A forcing step's links name their branch last: 0, then 1 for the second premise.
        if (line.find("\"technique\": \"Forcing") != std::string::npos) {
            EXPECT_NE(line.find("\"links\": [[0, "), std::string::npos) << line;
            branches = branches || line.find(", 1]") != std::string::npos;
        }
        // Singles place most values; a forcing chain or BUG+1 may place one too.
        placed += line.find("\"placed\": []") == std::string::npos ? 1 : 0;
    }
    EXPECT_TRUE(trial);
    EXPECT_TRUE(branches);
    EXPECT_EQ(placed, 81 - 21) << "every open cell gets its value";
    EXPECT_EQ(run({"hint", file, "--technique", "Nonsense"}).code, 1);
}

TEST_F(Tool, ExportedTextImportsIntoTheEmptyLayoutAsTheSamePuzzle)
{
    const std::string example = std::string(QUADREL_SOURCE_DIR) + "/examples/samurai.qd2";
    const Outcome exported = run({"export", example});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 5);

    const std::string empty = dir + "/empty.qd2";
    ASSERT_EQ(run({"template", "samurai", empty}).code, 0);
    const std::string text = dir + "/puzzle.txt";
    std::ofstream(text) << exported.out;
    const std::string game = dir + "/game.qd2";
    const Outcome imported = run({"import", empty, text, game});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(run({"export", game}).out, exported.out);
    Layout read;
    ASSERT_TRUE(ReadLayoutFile(game, read).ok());
    EXPECT_EQ(run({"check", game}).out, "incomplete\n");
    EXPECT_EQ(read.Boards[2].Locked[4][4] != 0, read.Boards[2].Values[4][4] != 0) << "givens are locked";

    // A line too few, and a line whose shared corner says otherwise than board 1: nothing written.
    std::vector<std::string> lines;
    std::istringstream in(exported.out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::ofstream(dir + "/short.txt") << lines[0] << "\n" << lines[1] << "\n";
    std::string centre = lines[2];
    centre[0] = centre[0] == '1' ? '2' : '1';
    std::ofstream(dir + "/clash.txt") << lines[0] << "\n"
                                      << lines[1] << "\n"
                                      << centre << "\n"
                                      << lines[3] << "\n"
                                      << lines[4] << "\n";
    const std::string never = dir + "/never.qd2";
    const Outcome tooShort = run({"import", empty, dir + "/short.txt", never});
    EXPECT_EQ(tooShort.code, 2);
    EXPECT_NE(tooShort.err.find("2 lines for 5 boards"), std::string::npos) << tooShort.err;
    const Outcome clash = run({"import", empty, dir + "/clash.txt", never});
    EXPECT_EQ(clash.code, 2);
    EXPECT_NE(clash.err.find("line 3: row 1, column 1 of board 3 is shared with board 1"), std::string::npos)
        << clash.err;
    EXPECT_FALSE(fs::exists(never));
}

TEST_F(Tool, ResaveWritesTheSameBytes)
{
    Layout layout = qt::MakeSamurai();
    layout.Boards[2].Values[4][4] = 7;
    layout.Boards[2].Locked[4][4] = 1;
    const std::string in = writeFixture(dir, "in.qd2", layout);
    const Outcome o = run({"resave", in, dir + "/out.qd2"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(qt::ReadFileBytes(dir + "/out.qd2"), qt::ReadFileBytes(in));
}

TEST_F(Tool, ResaveOfEveryExampleIsByteIdentical)
{
    const fs::path examples = fs::path(QUADREL_SOURCE_DIR) / "examples";
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() != ".qd2")
            continue;
        ++seen;
        const std::string out = dir + "/" + entry.path().filename().string();
        const Outcome o = run({"resave", entry.path().string(), out});
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(qt::ReadFileBytes(out), qt::ReadFileBytes(entry.path().string())) << entry.path();
        EXPECT_EQ(run({"check", entry.path().string()}).out, "incomplete\n") << entry.path();
    }
    EXPECT_GT(seen, 0);
}

TEST_F(Tool, BadFilesExitTwoWithTheReadersMessage)
{
    const std::string good = EncodeLayoutFile(SolvedBoard());
    auto withInt = [&](std::size_t at, std::int32_t v) {
        std::string b = good;
        std::memcpy(b.data() + at, &v, 4); // the test host is little-endian like the file
        return b;
    };
    std::string oldVersion = good;
    const double half = 0.5;
    std::memcpy(oldVersion.data(), &half, 8);
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"truncated.qd2", good.substr(0, 500), "ends early"},
        {"old.qd2", oldVersion, "A new version of Quadrel seems to be available."},
        {"negative.qd2", withInt(9, -1), "negative number of boards"},
        {"huge.qd2", withInt(9, 1 << 30), "holds 1,073,741,824 boards, more than the rest of the file"},
        {"kind.qd2", withInt(13, 7), "unknown board kind 7"},
        {"value.qd2", withInt(43, 12), "holds 12"},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        ASSERT_TRUE(WriteFileAtomically(path, c.bytes).ok);
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"info", path},
                                                   {"labels", path},
                                                   {"check", path},
                                                   {"resave", path, dir + "/never.qd2"},
                                                   {"render", path, dir + "/never.png"}}) {
            const Outcome o = run(args);
            EXPECT_EQ(o.code, 2) << c.name << " " << args[0];
            EXPECT_TRUE(o.out.empty());
            EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
            EXPECT_NE(o.err.find(path), std::string::npos) << o.err;
        }
    }
    EXPECT_FALSE(fs::exists(dir + "/never.qd2"));
    EXPECT_FALSE(fs::exists(dir + "/never.png"));
    EXPECT_EQ(run({"info", dir + "/missing.qd2"}).code, 2);
}

TEST_F(Tool, RenderDrawsWhatThePlayersRendererDraws)
{
    Layout layout = qt::MakeSamurai();
    layout.Boards[2].Values[4][4] = 7;
    layout.Boards[2].Locked[4][4] = 1;
    const std::string file = writeFixture(dir, "samurai.qd2", layout);

    // What the player shows after loading the same file.
    Layout loaded;
    ASSERT_TRUE(ReadLayoutFile(file, loaded).ok());
    PrepareLoadedLayout(loaded);

    ASSERT_EQ(run({"render", file, dir + "/all.png"}).code, 0);
    const QImage all(QString::fromStdString(dir + "/all.png"));
    const QImage expected = ComposeSurface(loaded);
    ASSERT_EQ(all.size(), expected.size());
    EXPECT_EQ(all.size(), QSize(361 + 270 + 1, 361 + 270 + 1));
    EXPECT_EQ(all.pixelColor(0, 0), QColor(0x00, 0x80, 0x80)); // teal surface
    EXPECT_EQ(all.pixelColor(1 + 15, 1 + 15), QColor(Qt::white));
    // The locked 7 in the centre of the centre board sits on the locked shade.
    EXPECT_EQ(all.pixelColor(181 + 4 * 30 + 3, 181 + 4 * 30 + 3), QColor(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(all.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));

    ASSERT_EQ(run({"render", file, dir + "/centre.png", "--board", "3", "--labels"}).code, 0);
    loaded.ShowLabels = 1;
    const QImage centre(QString::fromStdString(dir + "/centre.png"));
    EXPECT_EQ(centre.size(), QSize(270, 270));
    EXPECT_EQ(centre.convertToFormat(QImage::Format_RGB32),
              RedrawBoard(loaded, 2).convertToFormat(QImage::Format_RGB32));

    const Outcome missing = run({"render", file, dir + "/none.png", "--board", "6"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("no board 6"), std::string::npos);
}

TEST_F(Tool, ReadErrorsFoldersAndReadOnlyTargetsExitTwoWithAMessage)
{
    // The read of /proc/self/mem fails at offset 0 (EIO), as a failing disk's read does.
    for (const std::string& path : {std::string("/proc/self/mem"), dir}) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"info", path}, {"labels", path}, {"check", path}, {"render", path, dir + "/never.png"}}) {
            const Outcome o = run(args);
            EXPECT_EQ(o.code, 2) << args[0] << " " << path;
            EXPECT_NE(o.err.find("\"" + path + "\""), std::string::npos) << o.err;
        }
    }
    const std::string in = writeFixture(dir, "in.qd2", SolvedBoard());
    const std::string target = writeFixture(dir, "kept.qd2", qt::MakeSamurai());
    fs::permissions(target, fs::perms::owner_read);
    const Outcome o = run({"resave", in, target});
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("marked read-only"), std::string::npos) << o.err;
    EXPECT_EQ(qt::ReadFileBytes(target), EncodeLayoutFile(qt::MakeSamurai()));
}

TEST_F(Tool, RenderShowsBoardsAtNegativePositionsAndLeavesTheirPositions)
{
    Layout layout = qt::MakeLayout({{KindOriginal9x9, -200, -400, 1}, {KindOriginal6x6, 0, 0, 1}});
    layout.Boards[0].Values[0][0] = 3;
    const std::string file = writeFixture(dir, "negative.qd2", layout);
    ASSERT_EQ(run({"render", file, dir + "/negative.png"}).code, 0);

    // The same boards moved right and down until every one is on the surface.
    Layout shifted = layout;
    for (BoardPosition& p : shifted.BoardPositions) {
        p.PosX += 200;
        p.PosY += 400;
    }
    PrepareLoadedLayout(shifted);
    const QImage drawn(QString::fromStdString(dir + "/negative.png"));
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32),
              ComposeSurface(shifted).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(qt::ReadFileBytes(file), EncodeLayoutFile(layout));
}

TEST_F(Tool, RenderDrawsATallSurfaceInBandsWithEveryBoardWhole)
{
    // A column of 110 boards, 32,972 pixels tall: more than one band of rows (about 32 MB
    // at this width), with board 103 across the first band's edge.
    std::vector<qt::BoardPlan> column;
    for (int i = 0; i < 110; ++i)
        column.push_back({KindOriginal9x9, 0, 200 * i, 1});
    Layout layout = qt::MakeLayout(column);
    for (int i = 0; i < 110; ++i)
        layout.Boards[static_cast<std::size_t>(i)].Values[i % 9][i / 9 % 9] = i % 9 + 1;
    const std::string file = writeFixture(dir, "column.qd2", layout);
    ASSERT_EQ(run({"render", file, dir + "/column.png"}).code, 0);
    PrepareLoadedLayout(layout);
    const QImage drawn =
        QImage(QString::fromStdString(dir + "/column.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.size(), QSize(272, 109 * 300 + 272));
    for (int i = 0; i < 110; ++i) {
        const QImage board = RedrawBoard(layout, i).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(drawn.copy(1, 1 + 300 * i, 270, 270), board) << "board " << i + 1;
    }
}

TEST_F(Tool, RenderRefusesAPictureBeyondItsLimitAndWritesNothing)
{
    const Layout wide = qt::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 40000, 0, 1}});
    const Outcome o = run({"render", writeFixture(dir, "wide.qd2", wide), dir + "/wide.png"});
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("would be 60,272 x 272 pixels; render draws at most 50,000"), std::string::npos)
        << o.err;
    EXPECT_FALSE(fs::exists(dir + "/wide.png"));
    EXPECT_EQ(run({"render", dir + "/wide.qd2", dir + "/one.png", "--board", "2"}).code, 0);
}

TEST_F(Tool, TheInstalledProgramAnswersLikeTheLibrary)
{
    const std::string file = writeFixture(dir, "solved.qd2", SolvedBoard());
    const std::string program = std::string(QUADREL_BINARY_DIR) + "/bin/quadrel-tool";
    FILE* pipe = ::popen((program + " check '" + file + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[64] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    const int status = ::pclose(pipe);
    EXPECT_EQ(std::string(buffer, n), "complete\n");
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(WEXITSTATUS(std::system((program + " info /nonexistent.qd2 2>/dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((program + " 2>/dev/null").c_str())), 1);
}

int main(int argc, char** argv)
{
    // ctest lists the cases by running this program without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
