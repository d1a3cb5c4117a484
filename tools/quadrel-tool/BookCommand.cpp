/*
 * Builds a puzzle book from the command line. Parse turns the arguments into a BookRequest or
 * throws BookUsageError. RunBook then collects BookPuzzle entries, either from each file after
 * --from or by generating count puzzles for one layout, and passes them with the page options to
 * the drawing's book callback, which writes the PDF. Usage errors exit with ExitUsage. An
 * unreadable file, a refused puzzle, a failed generation, or a missing or failing drawer exits
 * with ExitBadFile before the drawer is called or before the success line is printed.
 */
#include "tools/quadrel-tool/BookCommand.h"

#include "puzzles/BookPuzzles.h"
#include "tools/quadrel-tool/PuzzleCommands.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace quadrel::tool {

namespace {

using namespace quadrel::puzzles;

// Only Number and Parse throw this. RunBook catches it and prints the message followed by a short
// usage line.
struct BookUsageError
{
    std::string message;
};

// strtod must consume the whole text, so "" and "12abc" both fail. The negated range test also
// rejects NaN, because every comparison with NaN is false. The bounds are printed as ints, e.g.
// "from 0 to 50". Number("--margins", "7.5", 0, 50) returns 7.5.
double Number(const std::string& option, const std::string& text, double low, double high)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(value >= low && value <= high))
        throw BookUsageError{option + " needs a number from " + std::to_string(static_cast<int>(low)) +
                             " to " + std::to_string(static_cast<int>(high)) + ", not '" + text + "'"};
    return value;
}

// Exactly one source is used: the files in from, or layout together with count.
struct BookRequest
{
    std::string out;
    std::vector<std::string> from;
    std::string layout;
    // Zero means not given. Parse refuses a set layout while count is still zero.
    int count = 0;
    // Left empty both for "any" and when --difficulty is absent.
    std::optional<Difficulty> difficulty;
    // Seed of the first generated puzzle; later puzzles count up from it.
    std::uint64_t seed = 1;
    BookOptions book;
};

// args[0] is the command name, so scanning starts at 1. Bare words go to from while the last
// option was --from. Otherwise the first bare word becomes out, so "book b.pdf --from x y" works,
// but a second bare word outside --from is refused.
BookRequest Parse(const std::vector<std::string>& args)
{
    BookRequest r;
    bool inFrom = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" counts as a bare word, not an option.
        const bool option = a.size() > 1 && a[0] == '-';
        if (!option) {
            if (inFrom)
                r.from.push_back(a);
            else if (r.out.empty())
                r.out = a;
            else
                throw BookUsageError{"unexpected '" + a + "' (puzzle files follow --from)"};
            continue;
        }
        // Any option ends the --from list, so later bare words count as out or as errors again.
        inFrom = false;
        if (a == "--from") {
            inFrom = true;
            continue;
        }
        if (a == "--large-print") {
            r.book.largePrint = true;
            continue;
        }
        if (a == "--no-solutions") {
            r.book.solutions = false;
            continue;
        }
        // Every remaining option takes a value, and the next argument is consumed even if it
        // starts with "-".
        if (i + 1 >= args.size())
            throw BookUsageError{a + " needs a value"};
        const std::string& v = args[++i];
        if (a == "--layout") {
            r.layout = v;
        } else if (a == "--count") {
            // Number accepts fractions, so the value is truncated and compared with a second
            // parse. "2.5" becomes 2, which differs from 2.5 and is refused; "20" passes.
            r.count = static_cast<int>(Number(a, v, 1, 1000));
            if (r.count != Number(a, v, 1, 1000))
                throw BookUsageError{"--count needs a whole number, not '" + v + "'"};
        } else if (a == "--difficulty") {
            // An empty result is accepted only for the word "any", which leaves difficulty empty.
            r.difficulty = ParseDifficulty(v);
            if (!r.difficulty && v != "any")
                throw BookUsageError{"--difficulty takes a level generate takes, or any, not '" + v + "'"};
        } else if (a == "--seed") {
            // A fractional seed is truncated, e.g. "3.9" gives 3.
            r.seed = static_cast<std::uint64_t>(Number(a, v, 0, 2147483647));
        } else if (a == "--per-page") {
            // Only these four exact strings pass, so stoi cannot throw here; "04" is refused.
            if (v != "1" && v != "2" && v != "4" && v != "6")
                throw BookUsageError{"--per-page takes 1, 2, 4 or 6, not '" + v + "'"};
            r.book.perPage = std::stoi(v);
        } else if (a == "--page") {
            if (v == "a4")
                r.book.paper = BookPaper::A4;
            else if (v == "letter")
                r.book.paper = BookPaper::Letter;
            else if (v == "6x9")
                r.book.paper = BookPaper::SixByNine;
            else if (v == "8.5x11")
                r.book.paper = BookPaper::Letter8x11;
            else
                throw BookUsageError{"--page takes a4, letter, 6x9 or 8.5x11, not '" + v + "'"};
        } else if (a == "--margins") {
            r.book.marginsMm = Number(a, v, 0, 50);
        } else if (a == "--gutter") {
            r.book.gutterMm = Number(a, v, 0, 50);
        } else if (a == "--bleed") {
            r.book.bleedMm = Number(a, v, 0, 10);
        } else if (a == "--title") {
            r.book.title = v;
        } else {
            throw BookUsageError{"unknown option '" + a + "'"};
        }
    }
    if (r.out.empty())
        throw BookUsageError{"expected book OUT.pdf (--from FILE... or --layout FILE --count N)"};
    // The check is case-sensitive, so "book.PDF" is refused.
    if (r.out.size() < 4 || r.out.substr(r.out.size() - 4) != ".pdf")
        throw BookUsageError{"book writes a PDF; OUT must end in .pdf, not '" + r.out + "'"};
    // Comparing the two emptiness tests refuses both having neither source and having both, e.g.
    // --from with --layout.
    if (r.from.empty() == r.layout.empty())
        throw BookUsageError{"book takes either --from FILE... or --layout FILE --count N"};
    // --count, --difficulty and --seed are accepted alongside --from, but RunBook only uses them
    // on the layout path.
    if (!r.layout.empty() && r.count == 0)
        throw BookUsageError{"--layout needs --count N"};
    return r;
}

// The layout's own InfoTitle wins. Otherwise the name is the file name without folder or
// extension: "puzzles/hard.qd2" gives "hard".
std::string NameOf(const Layout& layout, const std::string& path)
{
    return layout.InfoTitle.empty() ? std::filesystem::path(path).stem().string() : layout.InfoTitle;
}

// On refusal it prints "path: why" to err, leaves book unchanged and returns false, so RunBook
// stops.
bool AddPuzzle(const Layout& layout, const std::string& name, const std::string& path,
               std::vector<BookPuzzle>& book, std::ostream& err)
{
    BookPuzzle entry;
    std::string why;
    if (!PrepareBookPuzzle(layout, name, entry, why)) {
        err << path << ": " << why << "\n";
        return false;
    }
    book.push_back(std::move(entry));
    return true;
}

} // namespace

const char* const BookHelpText =
    R"(  quadrel-tool book OUT.pdf (--from FILE... | --layout FILE --count N [--difficulty LEVEL] [--seed N])
                [--per-page 1|2|4|6] [--page a4|letter|6x9|8.5x11] [--margins MM] [--gutter MM]
                [--bleed MM] [--large-print] [--title TEXT] [--no-solutions]
      Writes a puzzle book: the puzzles of the files given, or N puzzles generated for the layout
      (levels as generate takes them; seeds N, N + 1, ...), each with its number, name and level,
      --per-page to a page (default 4; a layout larger than a Samurai gets a page of its own,
      turned when that fits better), page numbers, and the solutions at the end, smaller and
      numbered to match (none with --no-solutions). --title adds a title page. Margins default
      to 15 mm; --gutter adds to the inner margin, which alternates for binding; --bleed grows
      every page on each side; --large-print makes digits at least 16 pt (fewer a page) and
      lines thicker. A puzzle without
      exactly one solution is refused, and no file is written.
      Example: quadrel-tool book book.pdf --layout classic.qd2 --count 20 --difficulty easy --seed 1
)";

int RunBook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const Drawing* drawing)
{
    // Declared outside the try so the parsed request stays usable after it.
    BookRequest r;
    try {
        r = Parse(args);
    } catch (const BookUsageError& e) {
        err << "quadrel-tool: " << e.message << "\n"
            << "usage: quadrel-tool book OUT.pdf --from FILE... | --layout FILE --count N (quadrel-tool "
               "--help "
               "explains it)\n";
        return ExitUsage;
    }
    std::vector<BookPuzzle> book;
    // Files are read and prepared in the order given, which sets their order in the book. The
    // first bad file ends the command before anything is drawn.
    for (const std::string& path : r.from) {
        Layout layout;
        if (!ReadPuzzle(path, layout, err, true) || !AddPuzzle(layout, NameOf(layout, path), path, book, err))
            return ExitBadFile;
    }
    if (!r.layout.empty()) {
        Layout layout;
        // Read with forEngine true, as the --from files are, so label grids are loaded too.
        if (!ReadPuzzle(r.layout, layout, err, true))
            return ExitBadFile;
        BookRun run;
        run.count = r.count;
        run.difficulty = r.difficulty;
        run.seed = r.seed;
        std::string why;
        // MakeBookPuzzles appends the generated entries to book. A failure prints its reason
        // against the layout path.
        if (!MakeBookPuzzles(layout, NameOf(layout, r.layout), run, book, why)) {
            err << r.layout << ": " << why << "\n";
            return ExitBadFile;
        }
    }
    // Checked only after every puzzle is prepared, so file errors are reported before a missing
    // drawer.
    if (!drawing || !drawing->book) {
        err << "book is not available here\n";
        return ExitBadFile;
    }
    std::string message;
    if (!drawing->book(book, r.book, r.out, message)) {
        err << message << "\n";
        return ExitBadFile;
    }
    // Reached only after the drawer succeeds; the count is the number of entries handed to it.
    out << book.size() << " puzzles\n";
    return ExitOk;
}

} // namespace quadrel::tool
