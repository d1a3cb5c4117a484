#include "tools/quadrel-tool/PuzzleCommands.h"

#include "model/LayoutStore.h"
#include "puzzles/Examine.h"
#include "puzzles/Generator.h"
#include "puzzles/Rating.h"
#include "puzzles/Solver.h"
#include "tools/quadrel-tool/ToolCommands.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <random>

namespace quadrel::tool {

namespace {

using namespace quadrel::puzzles;

struct PuzzleUsageError
{
    std::string message;
};

struct PuzzleOptions
{
    std::vector<std::string> positional;
    long limit = 2;
    bool verbose = false;
    std::optional<Difficulty> difficulty;
    Symmetry symmetry = Symmetry::None;
    std::optional<std::uint64_t> seed;
    long jobs = 1;
    std::optional<long> timeLimit; // seconds
};

long WholeNumber(const std::string& option, const std::string& text, long low, long high)
{
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high)
        throw PuzzleUsageError{option + " needs a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high) + ", not '" + text + "'"};
    return static_cast<long>(value);
}

PuzzleOptions ParsePuzzleOptions(const std::vector<std::string>& args,
                                 const std::vector<std::string>& allowed)
{
    PuzzleOptions o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool known = std::find(allowed.begin(), allowed.end(), a) != allowed.end();
        if (!known && a.size() > 1 && a[0] == '-')
            throw PuzzleUsageError{"unknown option '" + a + "'"};
        if (!known) {
            o.positional.push_back(a);
            continue;
        }
        if (a == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw PuzzleUsageError{a + " needs a value"};
        const std::string& value = args[++i];
        if (a == "--limit") {
            o.limit = WholeNumber(a, value, 1, 1000000000);
        } else if (a == "--time-limit") {
            o.timeLimit = WholeNumber(a, value, 1, 1000000000);
        } else if (a == "--jobs") {
            o.jobs = WholeNumber(a, value, 1, 256);
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint64_t>(WholeNumber(a, value, 0, 2147483647));
        } else if (a == "--difficulty") {
            o.difficulty = ParseDifficulty(value);
            if (!o.difficulty && value != "any")
                throw PuzzleUsageError{"--difficulty takes easy, medium, hard, expert or any, not '" + value +
                                       "'"};
        } else {
            const std::optional<Symmetry> symmetry = ParseSymmetry(value);
            if (!symmetry)
                throw PuzzleUsageError{"--symmetry takes none, rotational or mirror, not '" + value + "'"};
            o.symmetry = *symmetry;
        }
    }
    return o;
}

void ExpectFiles(const PuzzleOptions& o, std::size_t low, std::size_t high, const char* usage)
{
    if (o.positional.size() < low || o.positional.size() > high)
        throw PuzzleUsageError{std::string("expected ") + usage};
}

// Reads a layout as stored, without the player's post-load steps: the puzzle commands
// need the values and the shape only, and those that leave the engine out (count, solve)
// the label grids neither. False (message on err) when refused or empty.
bool ReadPuzzle(const std::string& path, Layout& layout, std::ostream& err, bool forEngine)
{
    ReadOptions options;
    options.labelGrids = forEngine;
    const ReadResult result = ReadLayoutFile(path, layout, options);
    if (!result.ok()) {
        err << (result.status == ReadStatus::VersionRefused ? path + ": " + result.message : result.message)
            << "\n";
        return false;
    }
    if (layout.Boards.empty()) {
        err << path << ": the layout has no boards, so there is no puzzle to work on\n";
        return false;
    }
    return true;
}

bool WritePuzzle(const std::string& path, Layout& layout, std::ostream& err)
{
    const WriteResult written = WriteLayoutFile(path, layout);
    if (!written.ok)
        err << written.message << "\n";
    return written.ok;
}

bool ToTerminal(const std::ostream& err)
{
    return &err == &std::cerr && isatty(STDERR_FILENO) != 0;
}

// The bounds of one long command: Ctrl+C, --time-limit, and a line of progress on stderr
// when that is a terminal, wiped when the command ends.
class CommandLimits
{
public:
    CommandLimits(const PuzzleOptions& o, std::ostream& err, const char* doing)
        : err_(err), terminal_(ToTerminal(err)), seconds_(o.timeLimit.value_or(0))
    {
        limits.cancel = &PuzzleInterrupt();
        const auto start = SearchLimits::Clock::now();
        if (o.timeLimit)
            limits.deadline = start + std::chrono::seconds(*o.timeLimit);
        if (terminal_)
            limits.progress = [this, start, doing](long guesses) {
                const auto seconds =
                    std::chrono::duration_cast<std::chrono::seconds>(SearchLimits::Clock::now() - start)
                        .count();
                err_ << "\r" << doing << ": " << guesses << " guesses, " << seconds << " s" << std::flush;
            };
    }
    ~CommandLimits()
    {
        if (terminal_)
            err_ << "\r\033[K" << std::flush;
    }

    // After a search that stopped: why, and the exit status to go with it.
    int Stopped(const std::string& path, bool timedOut) const
    {
        if (terminal_)
            err_ << "\r\033[K";
        if (timedOut) {
            err_ << path << ": gave up after " << seconds_ << " s\n";
            return ExitGaveUp;
        }
        err_ << path << ": interrupted\n";
        return ExitInterrupted;
    }
    int Stopped(const std::string& path) const { return Stopped(path, limits.TimedOut()); }

    SearchLimits limits;

private:
    std::ostream& err_;
    const bool terminal_;
    const long seconds_;
};

// The givens of a file and the number of their solutions up to limit.
struct Counted
{
    Examination exam;
    int status = ExitOk; // when not ExitOk, the message is out and the count means nothing
};

Counted CountGivens(const std::string& path, const Layout& layout, long limit, CommandLimits& limits,
                    std::ostream& err)
{
    Counted c{ExaminePuzzle(layout, static_cast<int>(limit), &limits.limits)};
    switch (c.exam.outcome) {
    case Examination::Outcome::Refused:
        err << path << ": " << c.exam.reason << "\n";
        c.status = ExitBadFile;
        break;
    case Examination::Outcome::Contradiction:
        err << path << ": the givens contradict each other: " << c.exam.reason << "\n";
        break;
    case Examination::Outcome::Stopped:
        c.status = limits.Stopped(path);
        break;
    case Examination::Outcome::Counted:
        break;
    }
    return c;
}

int Count(const PuzzleOptions& o, std::ostream& out, std::ostream& err)
{
    ExpectFiles(o, 1, 1, "count FILE [--limit N] [--time-limit SECONDS]");
    Layout layout;
    if (!ReadPuzzle(o.positional[0], layout, err, false))
        return ExitBadFile;
    CommandLimits limits(o, err, "counting");
    const Counted c = CountGivens(o.positional[0], layout, o.limit, limits, err);
    if (c.status != ExitOk)
        return c.status;
    out << c.exam.count << "\n";
    return ExitOk;
}

int Solve(const PuzzleOptions& o, std::ostream& out, std::ostream& err)
{
    ExpectFiles(o, 1, 2, "solve FILE [OUT] [--time-limit SECONDS]");
    Layout layout;
    if (!ReadPuzzle(o.positional[0], layout, err, false))
        return ExitBadFile;
    CommandLimits limits(o, err, "solving");
    const Counted c = CountGivens(o.positional[0], layout, 2, limits, err);
    if (c.status != ExitOk)
        return c.status;
    out << (c.exam.count == 0 ? "none" : c.exam.count == 1 ? "unique" : "multiple") << "\n";
    if (o.positional.size() < 2 || c.exam.count == 0)
        return ExitOk;
    if (c.exam.count > 1)
        err << o.positional[1] << ": the puzzle has several solutions; this is one of them\n";
    WriteValues(c.exam.cells, c.exam.solution, false, layout);
    return WritePuzzle(o.positional[1], layout, err) ? ExitOk : ExitBadFile;
}

int Rate(const PuzzleOptions& o, std::ostream& out, std::ostream& err)
{
    ExpectFiles(o, 1, 1, "rate FILE [--verbose] [--time-limit SECONDS]");
    Layout layout;
    if (!ReadPuzzle(o.positional[0], layout, err, true))
        return ExitBadFile;
    CommandLimits limits(o, err, "rating");
    const Rating rating = RatePuzzle(layout, o.verbose, &limits.limits);
    if (rating.stopped)
        return limits.Stopped(o.positional[0]);
    out << DifficultyName(rating.level) << "\n";
    if (rating.level == Difficulty::Invalid) {
        err << o.positional[0] << ": " << rating.reason << "\n";
        return ExitOk;
    }
    if (!o.verbose)
        return ExitOk;
    static constexpr const char* parts[] = {"singles", "subsets", "intersections", "fish"};
    const int used = std::min(static_cast<int>(rating.level), 4);
    for (int k = 0; k < used; ++k)
        out << parts[k] << ": placed " << rating.steps[static_cast<std::size_t>(k)].placed << ", removed "
            << rating.steps[static_cast<std::size_t>(k)].removed << "\n";
    return ExitOk;
}

int Generate(const PuzzleOptions& o, std::ostream& out, std::ostream& err)
{
    ExpectFiles(o, 2, 2,
                "generate LAYOUT OUT [--difficulty easy|medium|hard|expert|any] "
                "[--symmetry none|rotational|mirror] [--seed N] [--jobs N] [--time-limit SECONDS]");
    Layout layout;
    if (!ReadPuzzle(o.positional[0], layout, err, true))
        return ExitBadFile;
    GenerateOptions options;
    options.difficulty = o.difficulty;
    options.symmetry = o.symmetry;
    options.jobs = static_cast<int>(o.jobs);
    if (o.seed) {
        options.seed = *o.seed;
    } else {
        options.seed = std::random_device{}() & 0x7FFFFFFF;
        err << "seed " << options.seed << "\n";
    }
    options.cancel = &PuzzleInterrupt();
    const auto start = std::chrono::steady_clock::now();
    if (o.timeLimit)
        options.deadline = start + std::chrono::seconds(*o.timeLimit);
    const bool terminal = ToTerminal(err);
    if (terminal)
        options.progress = [&](int done, int total) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500))
                err << "\rgenerating: " << done << " of " << total << std::flush;
        };
    GenerateResult result = GeneratePuzzle(layout, options);
    if (terminal)
        err << "\r\033[K" << std::flush;
    if (result.stopped)
        return CommandLimits(o, err, "").Stopped(o.positional[0], !PuzzleInterrupt().load());
    if (!result.ok) {
        err << o.positional[0] << ": " << result.message << "\n";
        return ExitBadFile;
    }
    if (!result.symmetric)
        err << o.positional[0]
            << ": some cells have no partner under that symmetry; they were taken away alone\n";
    if (!WritePuzzle(o.positional[1], result.layout, err))
        return ExitBadFile;
    out << result.givens << " givens, " << DifficultyName(result.reached);
    if (o.difficulty && result.reached != *o.difficulty)
        out << " (" << DifficultyName(*o.difficulty) << " was asked for; the attempts ran out)";
    out << "\n";
    return ExitOk;
}

} // namespace

const char* const PuzzleHelpText =
    R"(  quadrel-tool count FILE [--limit N]
      Prints the number of solutions of the givens (the locked values, or every value when
      none is locked); counting stops at N (default 2).
      count, solve, rate and generate take --time-limit SECONDS: past it they give up (exit
      status 3) and write nothing; Ctrl+C stops them the same way (exit status 130). On a
      terminal they show their progress on stderr.
      Example: quadrel-tool count samurai.qd2 --limit 10
  quadrel-tool solve FILE [OUT]
      Prints unique, multiple or none; with OUT, writes the layout with every cell solved.
      Example: quadrel-tool solve classic.qd2 solved.qd2
  quadrel-tool rate FILE [--verbose]
      Prints easy, medium, hard, expert, beyond (needs guessing) or invalid (not exactly one
      solution): the shortest part of the solving help that fills the layout. --verbose adds
      per part how many cells it placed and how many labels it removed.
      Example: quadrel-tool rate jigsaw.qd2 --verbose
  quadrel-tool generate LAYOUT OUT [--difficulty easy|medium|hard|expert|any]
                [--symmetry none|rotational|mirror] [--seed N] [--jobs N]
      Writes OUT: the layout with a new puzzle of exactly one solution, givens locked, and
      prints the number of givens and the level reached. The same seed gives the same puzzle
      for any number of jobs; without --seed the seed used is printed on stderr.
      Example: quadrel-tool generate samurai.qd2 puzzle.qd2 --difficulty easy --symmetry rotational --seed 7
)";

std::atomic<bool>& PuzzleInterrupt()
{
    static std::atomic<bool> interrupt{false};
    return interrupt;
}

bool IsPuzzleCommand(const std::string& command)
{
    return command == "count" || command == "solve" || command == "rate" || command == "generate";
}

int RunPuzzleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try {
        const std::string& command = args[0];
        if (command == "count")
            return Count(ParsePuzzleOptions(args, {"--limit", "--time-limit"}), out, err);
        if (command == "solve")
            return Solve(ParsePuzzleOptions(args, {"--time-limit"}), out, err);
        if (command == "rate")
            return Rate(ParsePuzzleOptions(args, {"--verbose", "--time-limit"}), out, err);
        return Generate(
            ParsePuzzleOptions(args, {"--difficulty", "--symmetry", "--seed", "--jobs", "--time-limit"}), out,
            err);
    } catch (const PuzzleUsageError& e) {
        err << "quadrel-tool: " << e.message << "\n"
            << "usage: quadrel-tool count|solve|rate|generate ... (quadrel-tool --help explains each)\n";
        return ExitUsage;
    }
}

} // namespace quadrel::tool
