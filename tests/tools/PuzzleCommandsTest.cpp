/*
 * Runs quadrel-tool's count, solve, rate and generate commands as child processes on layouts
 * written into a fresh folder, then checks their stdout, stderr and exit status. The exit codes
 * checked are 0 for success, 1 for usage errors (which also print the usage text), 2 for layouts
 * or files the commands refuse, 3 for hitting the time limit, and 130 for an interrupt. Classic
 * builds a one-board puzzle from digits and the fixture's Write saves it, returning its path. The
 * last two tests use MakeBrokenDiagonals, whose search does not end on its own, to check that
 * stopping early leaves no output file.
 */
#include "model/LayoutStore.h"
#include "puzzles/Rating.h"
#include "tests/support/Fixtures.h"
#include "tests/tools/RunTool.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quadrel;
namespace qt = quadrel::testing;

namespace {

using qt::Outcome;
using qt::run;

// The classic puzzle from 81 digits, row by row; a 0 is an open cell.
Layout Classic(const std::string& digits)
{
    Layout layout = qt::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    for (int i = 0; i < 81; ++i)
        layout.Boards[0].Values[i % 9][i / 9] = digits[static_cast<std::size_t>(i)] - '0';
    return layout;
}

const std::string Easy = "003020600900305001001806400008102900700000008006708200002609500800203009005010300";

class PuzzleCommands : public ::testing::Test
{
protected:
    // Every test reuses one name; MakeTempDir empties that folder first, so no test sees another
    // test's files.
    void SetUp() override { dir = qt::MakeTempDir("puzzle-commands"); }

    std::string Write(const std::string& name, const Layout& layout)
    {
        const std::string path = dir + "/" + name;
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value; the path is returned either way.
        EXPECT_TRUE(WriteFileAtomically(path, EncodeLayoutFile(layout)).ok);
        return path;
    }

    std::string dir;
};

} // namespace

TEST_F(PuzzleCommands, HelpShowsEachWithAnExample)
{
    const Outcome help = run({"--help"});
    for (const char* command : {"count", "solve", "rate", "generate"}) {
        EXPECT_NE(help.out.find(std::string("quadrel-tool ") + command + " "), std::string::npos) << command;
        EXPECT_NE(help.out.find(std::string("Example: quadrel-tool ") + command), std::string::npos)
            << command;
    }
}

TEST_F(PuzzleCommands, CountSolveAndRateAnswerForTheGivens)
{
    std::string two = Easy;
    // Blanks the first 18 digits, rows 1 and 2. The cases below expect count to report 2 with no
    // limit given and 5 with --limit 5.
    two.replace(0, 18, std::string(18, '0'));
    std::string clash = Easy;
    // The expected message shows the new first digit repeats a 2 already in row 1.
    clash[0] = '2';
    const std::string unique = Write("unique.qd2", Classic(Easy));
    const std::string several = Write("several.qd2", Classic(two));
    const std::string contradicting = Write("clash.qd2", Classic(clash));
    struct Case
    {
        std::vector<std::string> args;
        const char* out;
        const char* err; // a part of stderr
    };
    const Case cases[] = {
        {{"count", unique}, "1\n", ""},
        {{"count", several}, "2\n", ""},
        {{"count", several, "--limit", "5"}, "5\n", ""},
        {{"count", contradicting}, "0\n", "the givens contradict each other: row 1 of board 1 holds 2 twice"},
        {{"solve", unique}, "unique\n", ""},
        {{"solve", several}, "multiple\n", ""},
        {{"solve", contradicting}, "none\n", "row 1 of board 1 holds 2 twice"},
        {{"rate", unique}, "easy\n", ""},
        {{"rate", unique, "--verbose"}, "easy\nsingles: placed 49, removed 110\n", ""},
        {{"rate", several}, "invalid\n", "more than one solution"},
    };
    for (const Case& c : cases) {
        const Outcome a = run(c.args);
        // Every case here exits 0, even with no solution or several; the verdict goes to stdout
        // and the reason to stderr.
        EXPECT_EQ(a.code, 0) << c.args[0] << " " << a.err;
        EXPECT_EQ(a.out, c.out) << c.args[0];
        // find of an empty string returns 0, so a case with an empty err accepts any stderr.
        EXPECT_NE(a.err.find(c.err), std::string::npos) << a.err;
    }

    // solve OUT: the same layout, every cell filled, the givens still the locked ones.
    Layout puzzle = Classic(Easy);
    for (int i = 0; i < 81; ++i)
        puzzle.Boards[0].Locked[i % 9][i / 9] = Easy[static_cast<std::size_t>(i)] != '0' ? 1 : 0;
    ASSERT_EQ(run({"solve", Write("locked.qd2", puzzle), dir + "/solved.qd2"}).code, 0);
    Layout solved;
    ASSERT_TRUE(ReadLayoutFile(dir + "/solved.qd2", solved).ok());
    EXPECT_EQ(solved.Boards[0].Values[0][0], 4);
    EXPECT_EQ(solved.Boards[0].Locked, puzzle.Boards[0].Locked);
}

TEST_F(PuzzleCommands, GenerateWritesAPuzzleOfTheLevelAskedFor)
{
    Layout layout = qt::MakeSamurai();
    // The info panel fields are set so that the check of InfoTitle below shows generate carries
    // them over into its output.
    layout.InfoPanelIncluded = 1;
    layout.InfoTitle = "Five";
    const std::string in = Write("samurai.qd2", layout);
    const std::string out = dir + "/puzzle.qd2";
    const Outcome a = run({"generate", in, out, "--difficulty", "easy", "--symmetry", "rotational", "--seed",
                           "7", "--jobs", "2"});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.out.find(" givens, easy\n"), std::string::npos) << a.out;
    EXPECT_EQ(a.err, "");
    EXPECT_EQ(run({"count", out}).out, "1\n");
    EXPECT_EQ(run({"rate", out}).out, "easy\n");
    Layout written;
    ASSERT_TRUE(ReadLayoutFile(out, written).ok());
    EXPECT_EQ(written.InfoTitle, "Five");
    const std::string first = qt::ReadFileBytes(out);
    // The same seed without --jobs must write byte-identical output, so the result does not depend
    // on the number of jobs.
    ASSERT_EQ(
        run({"generate", in, out, "--difficulty", "easy", "--symmetry", "rotational", "--seed", "7"}).code,
        0);
    EXPECT_EQ(qt::ReadFileBytes(out), first);
}

TEST_F(PuzzleCommands, RefusalsAndUsageErrors)
{
    const std::string file = Write("classic.qd2", Classic(Easy));
    // A default Layout has no boards.
    const std::string empty = Write("empty.qd2", Layout{});
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* err;
    };
    const Case cases[] = {
        {{"count"}, 1, "expected count FILE"},
        {{"count", file, "--limit", "0"}, 1, "--limit needs a whole number from 1"},
        {{"solve", file, "a", "b"}, 1, "expected solve FILE [OUT]"},
        {{"rate", file, "--fast"}, 1, "unknown option '--fast'"},
        {{"generate", file}, 1, "expected generate LAYOUT OUT"},
        {{"generate", file, "out.qd2", "--difficulty", "fiendish"}, 1, "--difficulty takes easy"},
        {{"generate", file, "out.qd2", "--symmetry", "diagonal"}, 1, "--symmetry takes none"},
        {{"generate", file, "out.qd2", "--seed"}, 1, "--seed needs a value"},
        {{"count", empty}, 2, "the layout has no boards"},
        {{"generate", empty, dir + "/out.qd2"}, 2, "the layout has no boards"},
        {{"rate", dir + "/missing.qd2"}, 2, "missing.qd2"},
    };
    for (const Case& c : cases) {
        const Outcome a = run(c.args);
        EXPECT_EQ(a.code, c.code) << c.args[0];
        EXPECT_EQ(a.out, "");
        EXPECT_NE(a.err.find(c.err), std::string::npos) << a.err;
        // Usage errors (code 1) also print the usage line.
        if (c.code == 1) {
            EXPECT_NE(a.err.find("usage: quadrel-tool"), std::string::npos);
        }
    }
}

// A search that cannot end soon gives up at --time-limit with exit status 3, and writes no
// output file.
TEST_F(PuzzleCommands, LongSearchesGiveUpAtTheTimeLimitWithoutWriting)
{
    const std::string diagonals = Write("diagonals.qd2", qt::MakeBrokenDiagonals());
    const std::string out = dir + "/out.qd2";
    // The huge --limit keeps count from stopping on its limit before the one-second time limit.
    const std::vector<std::vector<std::string>> commands = {
        {"count", diagonals, "--limit", "1000000000", "--time-limit", "1"},
        {"solve", diagonals, out, "--time-limit", "1"},
        {"generate", diagonals, out, "--seed", "1", "--time-limit", "1"},
    };
    for (const std::vector<std::string>& args : commands) {
        const Outcome a = run(args);
        EXPECT_EQ(a.code, 3) << args[0];
        EXPECT_EQ(a.out, "") << args[0];
        EXPECT_NE(a.err.find("gave up after 1 s"), std::string::npos) << a.err;
        EXPECT_FALSE(std::filesystem::exists(out)) << args[0];
    }
}

// Ctrl+C (SIGINT) stops a long solve: exit status 130 and no output file.
TEST_F(PuzzleCommands, InterruptStopsWithoutWriting)
{
    const std::string diagonals = Write("diagonals.qd2", qt::MakeBrokenDiagonals());
    const std::string out = dir + "/out.qd2";
    // The tool is expected in the same folder as the test binary, found through Linux's
    // /proc/self/exe.
    const std::string tool =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quadrel-tool").string();
    std::vector<std::string> args = {tool, "solve", diagonals, out};
    std::vector<char*> argv;
    // argv points into the strings held by args, so args must outlive posix_spawn.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), environ), 0) << tool;
    // The half-second wait gives the tool time to start its search before SIGINT is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WIFEXITED requires the tool to exit by itself and not die from the signal; 130 is 128 plus
    // SIGINT's number, 2.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_FALSE(std::filesystem::exists(out));
}
