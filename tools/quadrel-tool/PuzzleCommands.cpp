/*
 * Runs the count, solve, rate and generate commands. RunPuzzleCommand picks the command from
 * args[0], parses its options against that command's allow-list, and turns PuzzleUsageError into
 * ExitUsage. Each command reads its file with ReadPuzzle. count, solve and rate search under
 * CommandLimits, which ties --time-limit and the process-wide PuzzleInterrupt flag to the search,
 * draws a progress line on a terminal, and maps a stopped search to ExitGaveUp or ExitInterrupted.
 * generate sets the same deadline and cancel flag directly on its GenerateOptions and loops over
 * seeds, writing one file or a numbered folder.
 */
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
#include <filesystem>
#include <iostream>
#include <ostream>
#include <random>

namespace quadrel::tool {

namespace {

using namespace quadrel::puzzles;

// Thrown while parsing, and by Generate when CheckOptions refuses the options; RunPuzzleCommand
// prints it with a usage line.
struct PuzzleUsageError
{
    std::string message;
};

// Holds every command's options together. The allow-list given to ParsePuzzleOptions decides which
// of them a command can set.
struct PuzzleOptions
{
    std::vector<std::string> positional;
    // Cap on the solutions count looks for. The default of 2 is enough to tell unique from
    // multiple.
    long limit = 2;
    bool verbose = false;
    bool json = false;
    bool emptyOverlaps = false;
    bool boardsNeedEachOther = false;
    bool minimal = false;
    std::string technique;
    std::optional<long> count; // generate: puzzles into a folder
    // Empty means any level.
    std::optional<Difficulty> difficulty;
    Symmetry symmetry = Symmetry::None;
    // Empty means Generate draws a random seed and prints it.
    std::optional<std::uint64_t> seed;
    long jobs = 1;
    std::optional<long> timeLimit; // seconds
};

// strtoll in base 10 must consume the whole text, and the range is checked on the long long before
// narrowing. "", "12x" and an overflowing value, which strtoll clamps beyond high, are all
// refused.
long WholeNumber(const std::string& option, const std::string& text, long low, long high)
{
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high)
        throw PuzzleUsageError{option + " needs a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high) + ", not '" + text + "'"};
    return static_cast<long>(value);
}

// An argument outside the allow-list that looks like an option (starts with "-" and is longer than
// one character) is an error. Other words, including a lone "-", become positional.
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
        // Picks the bool field to set by name. A null result means the option takes a value.
        if (bool* flag = a == "--verbose"                  ? &o.verbose
                         : a == "--json"                   ? &o.json
                         : a == "--empty-overlaps"         ? &o.emptyOverlaps
                         : a == "--boards-need-each-other" ? &o.boardsNeedEachOther
                         : a == "--minimal"                ? &o.minimal
                                                           : nullptr) {
            *flag = true;
            continue;
        }
        // The value is consumed even if it begins with "-".
        if (i + 1 >= args.size())
            throw PuzzleUsageError{a + " needs a value"};
        const std::string& value = args[++i];
        if (a == "--limit") {
            o.limit = WholeNumber(a, value, 1, 1000000000);
        } else if (a == "--time-limit") {
            o.timeLimit = WholeNumber(a, value, 1, 1000000000);
        } else if (a == "--count") {
            o.count = WholeNumber(a, value, 1, 100000);
        } else if (a == "--technique") {
            o.technique = value;
        } else if (a == "--jobs") {
            o.jobs = WholeNumber(a, value, 1, 256);
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint64_t>(WholeNumber(a, value, 0, 2147483647));
        } else if (a == "--difficulty") {
            o.difficulty = ParseDifficulty(value);
            if (!o.difficulty && value != "any")
                throw PuzzleUsageError{
                    "--difficulty takes easy, medium, hard, expert, extreme or any, not '" + value + "'"};
        } else {
            // Only --symmetry reaches here, since it is the one allowed name not matched above in
            // any command's list.
            const std::optional<Symmetry> symmetry = ParseSymmetry(value);
            if (!symmetry)
                throw PuzzleUsageError{"--symmetry takes none, rotational, mirror or whole, not '" + value +
                                       "'"};
            o.symmetry = *symmetry;
        }
    }
    return o;
}

// The positional count must fall in [low, high]; otherwise the usage text becomes the error.
void ExpectFiles(const PuzzleOptions& o, std::size_t low, std::size_t high, const char* usage)
{
    if (o.positional.size() < low || o.positional.size() > high)
        throw PuzzleUsageError{std::string("expected ") + usage};
}

bool WritePuzzle(const std::string& path, Layout& layout, std::ostream& err)
{
    const WriteResult written = WriteLayoutFile(path, layout);
    if (!written.ok)
        err << written.message << "\n";
    return written.ok;
}

// True only for the real std::cerr attached to a terminal. A redirected stderr or any other stream
// gets no progress line or escape codes.
bool ToTerminal(const std::ostream& err)
{
    return &err == &std::cerr && isatty(STDERR_FILENO) != 0;
}

// The bounds of one long command: Ctrl+C, --time-limit, and a line of progress on stderr
// when that is a terminal, wiped when the command ends.
class CommandLimits
{
public:
    // The deadline and the elapsed seconds both count from the same start, taken at construction.
    // The progress callback is installed only for a terminal.
    CommandLimits(const PuzzleOptions& o, std::ostream& err, const char* doing)
        : err_(err), terminal_(ToTerminal(err)), seconds_(o.timeLimit.value_or(0))
    {
        // Every command shares the one process-wide flag, so setting it stops whichever search is
        // running.
        limits.cancel = &PuzzleInterrupt();
        const auto start = SearchLimits::Clock::now();
        if (o.timeLimit)
            limits.deadline = start + std::chrono::seconds(*o.timeLimit);
        if (terminal_)
            limits.progress = [this, start, doing](long guesses) {
                const auto seconds =
                    std::chrono::duration_cast<std::chrono::seconds>(SearchLimits::Clock::now() - start)
                        .count();
                // "\r" returns to the start of the line, so each report overwrites the last.
                err_ << "\r" << doing << ": " << guesses << " guesses, " << seconds << " s" << std::flush;
            };
    }
    // "\r\033[K" returns to the start of the line and erases it, removing the progress line when
    // the command ends.
    ~CommandLimits()
    {
        if (terminal_)
            err_ << "\r\033[K" << std::flush;
    }

    // After a search that stopped: why, and the exit status to go with it.
    int Stopped(const std::string& path, bool timedOut) const
    {
        // Wipes the progress line first so the message starts on a clean line.
        if (terminal_)
            err_ << "\r\033[K";
        // A timeout reports the configured seconds and exits with ExitGaveUp. Any other stop is
        // taken as an interrupt.
        if (timedOut) {
            err_ << path << ": gave up after " << seconds_ << " s\n";
            return ExitGaveUp;
        }
        err_ << path << ": interrupted\n";
        return ExitInterrupted;
    }
    // Lets the limits decide whether the deadline passed.
    int Stopped(const std::string& path) const { return Stopped(path, limits.TimedOut()); }

    // Public so searches can be passed &limits.limits.
    SearchLimits limits;

private:
    std::ostream& err_;
    const bool terminal_;
    // Zero when no --time-limit was given; used only in the give-up message.
    const long seconds_;
};

// The givens of a file and the number of their solutions up to limit.
struct Counted
{
    Examination exam;
    int status = ExitOk; // when not ExitOk, the message is out and the count means nothing
};

// ExaminePuzzle counts up to limit. Parsing caps limit at 1000000000, so narrowing it to int is
// exact. Refused sets ExitBadFile and Stopped sets the CommandLimits status. Contradiction prints
// its reason but keeps ExitOk, so callers still go on to use the count.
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
    // Read with forEngine false: counting needs only values and shape, not label grids.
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
    // A limit of 2 is enough to print none, unique or multiple.
    const Counted c = CountGivens(o.positional[0], layout, 2, limits, err);
    if (c.status != ExitOk)
        return c.status;
    out << (c.exam.count == 0 ? "none" : c.exam.count == 1 ? "unique" : "multiple") << "\n";
    // Nothing is written without OUT or when there is no solution, and both cases still exit
    // ExitOk.
    if (o.positional.size() < 2 || c.exam.count == 0)
        return ExitOk;
    // With several solutions, the one found is still written, with a warning naming OUT.
    if (c.exam.count > 1)
        err << o.positional[1] << ": the puzzle has several solutions; this is one of them\n";
    WriteValues(c.exam.cells, c.exam.solution, false, layout);
    return WritePuzzle(o.positional[1], layout, err) ? ExitOk : ExitBadFile;
}

int Rate(const PuzzleOptions& o, std::ostream& out, std::ostream& err)
{
    ExpectFiles(o, 1, 1, "rate FILE [--verbose] [--json] [--time-limit SECONDS]");
    Layout layout;
    // Rating needs the label grids, so this read uses forEngine true.
    if (!ReadPuzzle(o.positional[0], layout, err, true))
        return ExitBadFile;
    CommandLimits limits(o, err, "rating");
    const Rating rating = RatePuzzle(layout, &limits.limits);
    if (rating.stopped)
        return limits.Stopped(o.positional[0]);
    // An invalid puzzle still exits ExitOk: its level prints as usual, and the reason goes to err.
    if (rating.level == Difficulty::Invalid)
        err << o.positional[0] << ": " << rating.reason << "\n";
    // The JSON is built by hand. Strings go through jsonString and numbers are written raw, e.g.
    // {"level": "hard", "score": 40, ...}. "reason" is added only for invalid puzzles.
    if (o.json) {
        out << "{\"level\": " << jsonString(DifficultyName(rating.level)) << ", \"score\": " << rating.score
            << ", \"hardest\": " << jsonString(rating.hardest) << ", \"steps\": {";
        for (std::size_t i = 0; i < rating.steps.size(); ++i)
            out << (i > 0 ? ", " : "") << jsonString(rating.steps[i].first) << ": " << rating.steps[i].second;
        out << "}, \"boards\": [";
        for (std::size_t b = 0; b < rating.boards.size(); ++b)
            out << (b > 0 ? ", " : "") << jsonString(DifficultyName(rating.boards[b]));
        out << "]";
        if (rating.level == Difficulty::Invalid)
            out << ", \"reason\": " << jsonString(rating.reason);
        out << "}\n";
        return ExitOk;
    }
    out << DifficultyName(rating.level) << "\n";
    // Details are skipped for invalid puzzles even with --verbose.
    if (!o.verbose || rating.level == Difficulty::Invalid)
        return ExitOk;
    out << "score " << rating.score << "\n";
    if (!rating.hardest.empty())
        out << "hardest " << rating.hardest << "\n";
    for (const auto& [technique, count] : rating.steps)
        out << technique << ": " << count << "\n";
    // Boards are printed numbered from 1.
    for (std::size_t b = 0; b < rating.boards.size(); ++b)
        out << "board " << b + 1 << ": " << DifficultyName(rating.boards[b]) << "\n";
    return ExitOk;
}

const char* const GenerateUsage =
    "generate LAYOUT OUT [--count N] [--difficulty easy|medium|hard|expert|extreme|any] [--technique NAME] "
    "[--empty-overlaps] [--boards-need-each-other] [--minimal] [--symmetry none|rotational|mirror|whole] "
    "[--seed N] [--jobs N] [--time-limit SECONDS]";

// "12 givens, hard (Swordfish)", and what was asked for when that was not reached.
std::string Summary(const GenerateResult& result, const PuzzleOptions& o)
{
    std::string line = std::to_string(result.givens) + " givens, " + DifficultyName(result.reached);
    if (!result.hardest.empty())
        line += " (" + result.hardest + ")";
    // Only when a level was asked for: with "any" difficulty is empty, so the note never appears.
    if (o.difficulty && result.reached != *o.difficulty)
        line +=
            std::string("; ") + DifficultyName(*o.difficulty) + " was asked for, and the attempts ran out";
    return line;
}

int Generate(const PuzzleOptions& o, std::ostream& out, std::ostream& err)
{
    ExpectFiles(o, 2, 2, GenerateUsage);
    Layout layout;
    if (!ReadPuzzle(o.positional[0], layout, err, true))
        return ExitBadFile;
    GenerateOptions options;
    options.difficulty = o.difficulty;
    options.technique = o.technique;
    options.emptyOverlaps = o.emptyOverlaps;
    options.boardsNeedEachOther = o.boardsNeedEachOther;
    options.minimal = o.minimal;
    options.symmetry = o.symmetry;
    options.jobs = static_cast<int>(o.jobs);
    // A refused combination is a usage error (ExitUsage), raised before any seed is drawn or file
    // read beyond LAYOUT.
    if (const std::string refusal = CheckOptions(layout, options); !refusal.empty())
        throw PuzzleUsageError{refusal};
    if (o.seed) {
        options.seed = *o.seed;
    } else {
        // Masked to 31 bits so the printed seed fits the --seed range and can be passed back to
        // repeat the run.
        options.seed = std::random_device{}() & 0x7FFFFFFF;
        err << "seed " << options.seed << "\n";
    }
    options.cancel = &PuzzleInterrupt();
    // Shared by the deadline and the progress delay, so the whole run, not each puzzle, has one
    // time limit.
    const auto start = std::chrono::steady_clock::now();
    if (o.timeLimit)
        options.deadline = start + std::chrono::seconds(*o.timeLimit);
    const bool terminal = ToTerminal(err);
    const long count = o.count.value_or(1);
    // With --count, OUT is a folder and puzzle i (from 1) is NAME-00i.qd2 from seed + i - 1.
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(o.positional[1]);
    // The folder is made only with --count. create_directories' error is ignored, and is_directory
    // alone decides.
    if (o.count) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (!fs::is_directory(folder, error)) {
            err << o.positional[1] << ": cannot make this folder\n";
            return ExitBadFile;
        }
    }
    const std::string stem = fs::path(o.positional[0]).stem().string();
    const std::uint64_t firstSeed = options.seed;
    for (long i = 0; i < count; ++i) {
        // Puzzle i uses firstSeed + i: seed 7 with --count 3 uses 7, 8 and 9.
        options.seed = firstSeed + static_cast<std::uint64_t>(i);
        // Captures i and start by reference. The 500 ms quiet period counts from the command's
        // start, so only early puzzles are affected.
        if (terminal)
            options.progress = [&](int done, int total) {
                if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500))
                    return;
                err << "\rgenerating";
                if (o.count)
                    err << " puzzle " << i + 1 << " of " << count;
                err << ": attempt " << done << " of " << total << "\033[K" << std::flush;
            };
        GenerateResult result = GeneratePuzzle(layout, options);
        if (terminal)
            err << "\r\033[K" << std::flush;
        // A temporary CommandLimits only formats the message. A stop with the interrupt flag clear
        // is taken as a timeout. Puzzles already written stay on disk.
        if (result.stopped)
            return CommandLimits(o, err, "").Stopped(o.positional[0], !PuzzleInterrupt().load());
        if (!result.ok) {
            err << o.positional[0] << ": " << result.message << "\n";
            return ExitBadFile;
        }
        // Warned once, for the first puzzle only.
        if (!result.symmetric && i == 0)
            err << o.positional[0]
                << ": some cells have no partner under that symmetry; they were taken away alone\n";
        std::string path = o.positional[1];
        if (o.count) {
            char number[32];
            // For i = 0 this gives "-001.qd2", so stem "samurai" becomes "samurai-001.qd2". Past
            // 999 the number widens to four digits.
            std::snprintf(number, sizeof number, "-%03ld.qd2", i + 1);
            path = (folder / fs::path(stem + number)).string();
        }
        if (!WritePuzzle(path, result.layout, err))
            return ExitBadFile;
        // With --count each summary line is prefixed with its file name.
        out << (o.count ? fs::path(path).filename().string() + ": " : std::string()) << Summary(result, o)
            << "\n";
    }
    return ExitOk;
}

} // namespace

// Reads a layout as stored, without the player's post-load steps: the puzzle commands
// need the values and the shape only, and those that leave the engine out (count, solve)
// the label grids neither. False (message on err) when refused or empty.
bool ReadPuzzle(const std::string& path, Layout& layout, std::ostream& err, bool forEngine)
{
    ReadOptions options;
    // Label grids are loaded only when the engine will use them.
    options.labelGrids = forEngine;
    const ReadResult result = ReadLayoutFile(path, layout, options);
    if (!result.ok()) {
        // A version refusal gets the path prepended; other messages are printed as they come.
        err << (result.status == ReadStatus::VersionRefused ? path + ": " + result.message : result.message)
            << "\n";
        return false;
    }
    // A layout that reads but has no boards is refused too, since every command needs a board.
    if (layout.Boards.empty()) {
        err << path << ": the layout has no boards, so there is no puzzle to work on\n";
        return false;
    }
    return true;
}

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
  quadrel-tool rate FILE [--verbose] [--json]
      Solves the puzzle with the ladder of human techniques, simplest step first, and prints
      its level: easy (singles), medium (+ intersections, subsets), hard (+ fish, single-digit
      patterns, wings, colouring), expert (+ chains, almost locked sets, uniqueness), extreme
      (+ forcing chains and nets), beyond (needs guessing) or invalid (not exactly one
      solution). --verbose adds the score (the sum of the steps' weights), the hardest
      technique, how many steps each technique took and each board's level. --json prints all
      of it as one object: level, score, hardest, steps (technique: count), boards (levels).
      Example: quadrel-tool rate jigsaw.qd2 --json
  quadrel-tool generate LAYOUT OUT [--difficulty easy|medium|hard|expert|extreme|any]
                [--technique NAME] [--empty-overlaps] [--boards-need-each-other] [--minimal]
                [--symmetry none|rotational|mirror|whole] [--count N] [--seed N] [--jobs N]
      Writes OUT: the layout with a new puzzle of exactly one solution, givens locked, and
      prints the number of givens, the level reached and its hardest technique. any (the
      default) is any level from easy to extreme. --technique asks for a puzzle whose hardest
      step is that technique (as quadrel-tool hint names it); --empty-overlaps leaves every
      cell that boards share open; --boards-need-each-other makes every board unsolvable from
      its own givens alone; --minimal leaves no given that could go (with --symmetry, no given
      together with its partner); --symmetry whole turns about the centre of the whole layout,
      even across boards that share no cell. A request
      that cannot be met in its attempts says which part failed. With --count N, OUT is a
      folder that receives LAYOUTNAME-001.qd2 to LAYOUTNAME-N.qd2 (from the seed, the seed + 1, ...); Ctrl+C
      keeps the puzzles already written. The same seed gives the same puzzle for any number
      of jobs; without --seed the seed used is printed on stderr.
      Example: quadrel-tool generate samurai.qd2 puzzles --count 20 --difficulty hard --jobs 2
)";

std::atomic<bool>& PuzzleInterrupt()
{
    // A function-local static: one flag per process, created on first use. Generate reads it with
    // load() to tell an interrupt from a timeout.
    static std::atomic<bool> interrupt{false};
    return interrupt;
}

// The same four names that RunPuzzleCommand dispatches on.
bool IsPuzzleCommand(const std::string& command)
{
    return command == "count" || command == "solve" || command == "rate" || command == "generate";
}

// args must be non-empty, and args[0] must be one that IsPuzzleCommand accepts; any other name
// falls through to generate. Each command gets its own allow-list, so, for example, count refuses
// --json.
int RunPuzzleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try {
        const std::string& command = args[0];
        if (command == "count")
            return Count(ParsePuzzleOptions(args, {"--limit", "--time-limit"}), out, err);
        if (command == "solve")
            return Solve(ParsePuzzleOptions(args, {"--time-limit"}), out, err);
        if (command == "rate")
            return Rate(ParsePuzzleOptions(args, {"--verbose", "--json", "--time-limit"}), out, err);
        return Generate(ParsePuzzleOptions(args, {"--difficulty", "--technique", "--empty-overlaps",
                                                  "--boards-need-each-other", "--minimal", "--symmetry",
                                                  "--count", "--seed", "--jobs", "--time-limit"}),
                        out, err);
    } catch (const PuzzleUsageError& e) {
        err << "quadrel-tool: " << e.message << "\n"
            << "usage: quadrel-tool count|solve|rate|generate ... (quadrel-tool --help explains each)\n";
        return ExitUsage;
    }
}

} // namespace quadrel::tool
