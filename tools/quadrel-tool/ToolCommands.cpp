#include "tools/quadrel-tool/ToolCommands.h"

#include "engine/Engine.h"
#include "gamerules/BoardText.h"
#include "gamerules/Hints.h"
#include "logic/Ladder.h"
#include "model/LayoutStore.h"
#include "model/Windows1252.h"
#include "puzzles/Solver.h"
#include "puzzles/Templates.h"
#include "tools/quadrel-tool/BookCommand.h"
#include "tools/quadrel-tool/PuzzleCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>

namespace quadrel::tool {

namespace {

constexpr const char* Version = "quadrel-tool 2.2";

constexpr const char* HelpText =
    R"(quadrel-tool: inspect, check, resave and render Quadrel layout and game files (.qd2)
without opening a window, and solve, rate and make puzzles for them. Files are loaded
exactly as the player loads them.

  quadrel-tool info FILE
      Prints a JSON summary: version, information panel, region flags, boards, regions.
      Boards carry their number from 1, as links name them and --board takes them; a region's
      cell names its board twice: "board" from 0, as labels prints it, and "boardNumber" from 1.
      Example: quadrel-tool info samurai.qd2
  quadrel-tool labels FILE [--help-mode] [--enter BOARD,X,Y,VALUE]...
      Prints every cell as "board x y value labels" (0-based; labels ascending, "-" for none),
      as the player computes them after loading, with its solving help when --help-mode is given.
      Each --enter makes one entry after loading, in order, as a player makes it on that cell
      (0-based board, x and y as printed; value 0 clears). An entry the player would refuse
      (a locked cell, a value the board cannot hold, a cell not in the file) is skipped with a
      note on stderr.
      Example: quadrel-tool labels classic.qd2 --help-mode --enter 0,4,4,7
  quadrel-tool check FILE [--help-mode] [--boards] [--enter BOARD,X,Y,VALUE]...
      Prints duplicate, complete or incomplete: the player's check after an entry, or with
      --boards the check after "Set Numbers"; "no boards" for a file without a board, which
      the player refuses. --enter as for labels.
      Example: quadrel-tool check mygame.qd2
  quadrel-tool hint FILE [--help-mode] [--all] [--technique NAME] [--json] [--enter BOARD,X,Y,VALUE]...
      Explains the next step of the solving techniques as a sentence, as the player's Hint:
      the first value the help chain places, or, when the file shows its labels or with
      --help-mode, the first placement or removal of a label still shown; where the chain has
      nothing, the simplest step of the full ladder of techniques (singles, intersections,
      subsets, fish and, last, "Trial": a value tried that led to a contradiction) on the
      labels as shown, less those struck out, on the first group of linked boards that has
      one (empty boards that allow more than one solution are passed over). On a
      puzzle with exactly one solution there is always a step; otherwise the message says
      why not (filled, contradicting itself, or more than one solution).
      --all prints every step in order, the chain's and then the ladder's, until the boards
      are filled, one a line. --technique NAME prints the first step of that technique (as
      "X-Wing" or "Hidden pair") if there is one now. --json prints each step as one JSON
      object a line: technique, cells (the cells that prove it, each [board, x, y], 0-based as
      in labels), placed and removed (each [board, x, y, value]), links (the nodes of a chain in
      order, each [board, x, y, value, "strong" or "weak"], the kind of the link to the next
      node) and text. When the state contradicts itself, the step names the unit that lost
      every place for a value. --enter as for labels.
      Example: quadrel-tool hint classic.qd2 --all
  quadrel-tool resave IN OUT
      Reads IN and writes it again as the player saves a game.
      Example: quadrel-tool resave old.qd2 new.qd2
  quadrel-tool render FILE OUT [--cell-size PX] [--dpi N] [--labels] [--solution] [--help-mode] [--board N]
      Draws the boards as the player shows them into OUT: a PNG, PDF or SVG by its extension
      (.png, .pdf, .svg). PDF and SVG hold the information panel too, their text is text, and a
      PDF has one page the size of the picture. --cell-size is the pixels a cell (default 30,
      4 to 1000), --dpi the pixels an inch (default 96), which sets a PDF's page size and an
      SVG's. --solution draws the solved layout; a layout without exactly one solution is
      refused. --board N draws board N (1-based) alone. Boards at negative positions are drawn
      too (the picture is shifted); a PNG larger than 50,000 x 1,000,000 pixels or
      1,000,000,000 pixels in all is refused. On any failure no file is left at OUT.
      Example: quadrel-tool render samurai.qd2 samurai.pdf --solution
  quadrel-tool template NAME OUT
      Writes an empty layout of a well-known shape (Samurai, Sumo, ...) to OUT, its boards
      linked as the layout manager links them.
      Example: quadrel-tool template samurai my-samurai.qd2
  quadrel-tool template --list
      Prints every template, one a line: its NAME, then its title.
  quadrel-tool export FILE
      Prints every board as one line of its cells, row by row, "." for an empty cell and a
      digit or the board's symbol for a value, one line per board in board order: what the
      player's Copy puts on the clipboard.
      Example: quadrel-tool export samurai.qd2 > samurai.txt
  quadrel-tool import LAYOUT TEXT OUT
      Reads TEXT (one line per board, in board order; "-" reads standard input) into the
      boards of LAYOUT as the player's Paste does, and writes the game to OUT. A line holds
      digits or the board's symbols, with ".", "0" or "-" for an empty cell; spaces count for
      nothing and blank lines are skipped. A board without entries takes its line as locked
      givens, any other keeps its givens and takes the line as entries. A line that does not
      fit its board, or that contradicts a given or a shared cell, is refused with its number
      and nothing is written.
      Example: quadrel-tool import samurai.qd2 puzzle.txt my-samurai.qd2
)";

constexpr const char* HelpTail = R"(  quadrel-tool --help | --version

Exit status: 0 success, 1 usage error, 2 a file refused or unreadable (message on stderr),
3 a puzzle command gave up at its --time-limit, 130 a puzzle command stopped by Ctrl+C.
)";

// One --enter: a player's entry on a cell.
struct Entry
{
    int board = 0;
    int x = 0;
    int y = 0;
    int value = 0;
};

struct Options
{
    std::vector<std::string> positional;
    std::vector<Entry> entries;
    bool helpMode = false;
    bool boards = false;
    bool labels = false;
    bool all = false;
    bool json = false;
    std::string technique; // empty: any
    int board = 0;         // 1-based, 0 for all
    int cellPixels = 30;
    int dpi = 96;
    bool solution = false;
};

struct UsageError
{
    std::string message;
};

// BOARD,X,Y,VALUE: four whole numbers from 0, separated by commas.
Entry parseEntry(const std::string& text)
{
    int parts[4];
    std::size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        const std::size_t end = k < 3 ? text.find(',', at) : text.size();
        const std::string part = end == std::string::npos ? "" : text.substr(at, end - at);
        char* stop = nullptr;
        const long value = std::strtol(part.c_str(), &stop, 10);
        if (part.empty() || std::isdigit(static_cast<unsigned char>(part[0])) == 0 || *stop != '\0' ||
            value > 1000000)
            throw UsageError{"--enter needs BOARD,X,Y,VALUE (whole numbers from 0), not '" + text + "'"};
        parts[k] = static_cast<int>(value);
        at = end + 1;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

Options parseOptions(const std::vector<std::string>& args, std::size_t first, bool allowHelpMode,
                     bool allowBoards, bool allowRender, bool allowEnter = false, bool allowHint = false)
{
    Options o;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--enter" && allowEnter) {
            if (i + 1 >= args.size())
                throw UsageError{"--enter needs BOARD,X,Y,VALUE"};
            o.entries.push_back(parseEntry(args[++i]));
        } else if (a == "--help-mode" && allowHelpMode) {
            o.helpMode = true;
        } else if (a == "--all" && allowHint) {
            o.all = true;
        } else if (a == "--json" && allowHint) {
            o.json = true;
        } else if (a == "--technique" && allowHint) {
            if (i + 1 >= args.size())
                throw UsageError{"--technique needs a technique name, as \"X-Wing\""};
            o.technique = args[++i];
            if (!logic::FindTechnique(o.technique))
                throw UsageError{"unknown technique '" + o.technique + "'"};
        } else if (a == "--boards" && allowBoards) {
            o.boards = true;
        } else if (a == "--labels" && allowRender) {
            o.labels = true;
        } else if (a == "--solution" && allowRender) {
            o.solution = true;
        } else if ((a == "--cell-size" || a == "--dpi") && allowRender) {
            const bool cell = a == "--cell-size";
            const long low = cell ? 4 : 24, high = cell ? 1000 : 2400;
            const std::string n = i + 1 < args.size() ? args[++i] : std::string();
            char* end = nullptr;
            const long value = std::strtol(n.c_str(), &end, 10);
            if (n.empty() || *end != '\0' || value < low || value > high)
                throw UsageError{a + " needs a whole number from " + std::to_string(low) + " to " +
                                 std::to_string(high) + ", not '" + n + "'"};
            (cell ? o.cellPixels : o.dpi) = static_cast<int>(value);
        } else if (a == "--board" && allowRender) {
            if (i + 1 >= args.size())
                throw UsageError{"--board needs a board number"};
            const std::string& n = args[++i];
            char* end = nullptr;
            const long value = std::strtol(n.c_str(), &end, 10);
            if (n.empty() || *end != '\0' || value < 1 || value > 1000000)
                throw UsageError{"--board needs a board number from 1, not '" + n + "'"};
            o.board = static_cast<int>(value);
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option '" + a + "'"};
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

void expectPositional(const Options& o, std::size_t count, const char* what)
{
    if (o.positional.size() != count)
        throw UsageError{std::string("expected ") + what};
}

// Loads a file and runs the player's post-load steps. Returns false (message on err) when
// the file is refused or unreadable.
bool load(const std::string& path, bool helpMode, Layout& layout, std::ostream& err)
{
    const ReadResult result = ReadLayoutFile(path, layout);
    if (!result.ok()) {
        err << (result.status == ReadStatus::VersionRefused ? path + ": " + result.message : result.message)
            << "\n";
        return false;
    }
    layout.HelpMode = helpMode ? 1 : 0;
    PrepareLoadedLayout(layout);
    layout.Modified = 0;
    return true;
}

// Makes the entries in order as the player makes them: a locked cell or a value the board
// cannot hold is refused (noted on err), anything else goes through the engine's entry.
void enter(Layout& layout, const std::vector<Entry>& entries, std::ostream& err)
{
    for (const Entry& e : entries) {
        const auto refuse = [&](const char* why) {
            err << "entry " << e.board << ',' << e.x << ',' << e.y << ',' << e.value << " refused: " << why
                << "\n";
        };
        if (static_cast<std::size_t>(e.board) >= layout.Boards.size()) {
            refuse("there is no such board");
            continue;
        }
        const Board& board = layout.Boards[static_cast<std::size_t>(e.board)];
        if (e.x >= board.CellsX || e.y >= board.CellsY)
            refuse("the board has no such cell");
        else if (board.Locked[static_cast<std::size_t>(e.x)][static_cast<std::size_t>(e.y)] != 0)
            refuse("the cell is locked");
        else if (e.value > board.SymbolCount)
            refuse("the board cannot hold the value");
        else
            SetCellValue(layout, e.board, e.x, e.y, e.value);
    }
}

} // namespace

std::string jsonString(const std::string& utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

std::string text(const std::string& bytes)
{
    return jsonString(Windows1252ToUtf8(bytes));
}

const char* boolean(Byte b)
{
    return b ? "true" : "false";
}

std::string number(double d)
{
    if (!std::isfinite(d))
        return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    // Prefer the shortest form that reads back the same.
    for (int precision = 1; precision < 17; ++precision) {
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, d);
        if (std::strtod(shorter, nullptr) == d)
            return shorter;
    }
    return buf;
}

int info(const Options& o, std::ostream& out, std::ostream& err)
{
    expectPositional(o, 1, "info FILE");
    Layout layout;
    const ReadResult result = ReadLayoutFile(o.positional[0], layout);
    if (!result.ok()) {
        err << (result.status == ReadStatus::VersionRefused ? o.positional[0] + ": " + result.message
                                                            : result.message)
            << "\n";
        return ExitBadFile;
    }
    std::ostringstream j;
    j << "{\n  \"version\": " << number(result.version) << ",\n  \"infoPanel\": ";
    if (layout.InfoPanelIncluded)
        j << "{\"left\": " << layout.InfoLeft << ", \"top\": " << layout.InfoTop
          << ", \"title\": " << text(layout.InfoTitle) << ", \"website\": " << text(layout.InfoWebsite)
          << "}";
    else
        j << "null";
    j << ",\n  \"hasCustomRegions\": " << boolean(layout.HasCustomRegions)
      << ",\n  \"noStandardBoxes\": " << boolean(layout.NoStandardBoxes) << ",\n  \"boards\": [";
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const Board& board = layout.Boards[b];
        int filled = 0, locked = 0;
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                filled += board.Values[x][y] != 0;
                locked += board.Locked[x][y] != 0;
            }
        const std::string symbols =
            board.UseSymbols ? std::string(board.Symbols.begin(), board.Symbols.end()) : std::string();
        j << (b ? ",\n" : "\n") << "    {\"number\": " << b + 1 << ", \"kind\": " << board.Kind
          << ", \"cellsX\": " << board.CellsX << ", \"cellsY\": " << board.CellsY
          << ", \"symbolCount\": " << board.SymbolCount << ", \"orientation\": " << int(board.Orientation)
          << ", \"useSymbols\": " << boolean(board.UseSymbols) << ", \"symbols\": " << text(symbols)
          << ", \"pos\": [" << layout.BoardPositions[b].PosX << ", " << layout.BoardPositions[b].PosY
          << "], \"links\": [";
        const BoardLinks& links = layout.Links[b];
        for (std::size_t k = 0; k < links.LinkedBoards.size(); ++k) {
            const SharedArea& a = links.LinkAreas[k];
            j << (k ? ", " : "") << "{\"board\": " << links.LinkedBoards[k] << ", \"firstX\": " << a.FirstX
              << ", \"firstY\": " << a.FirstY << ", \"otherFirstX\": " << a.OtherFirstX
              << ", \"otherFirstY\": " << a.OtherFirstY << "}";
        }
        j << "], \"drawBoxLines\": " << boolean(board.DrawBoxLines)
          << ", \"useCellColors\": " << boolean(board.UseCellColors) << ", \"filled\": " << filled
          << ", \"locked\": " << locked << "}";
    }
    j << (layout.Boards.empty() ? "],\n" : "\n  ],\n") << "  \"regions\": [";
    for (std::size_t r = 0; r < layout.Regions.size(); ++r) {
        j << (r ? ",\n" : "\n") << "    [";
        for (std::size_t i = 0; i < layout.Regions[r].size(); ++i) {
            const RegionCell& c = layout.Regions[r][i];
            j << (i ? ", " : "") << "{\"board\": " << c.Board << ", \"boardNumber\": " << c.Board + 1
              << ", \"x\": " << c.X << ", \"y\": " << c.Y << ", \"color\": " << c.Color << "}";
        }
        j << "]";
    }
    j << (layout.Regions.empty() ? "]\n" : "\n  ]\n") << "}\n";
    out << j.str();
    return ExitOk;
}

int labels(const Options& o, std::ostream& out, std::ostream& err)
{
    expectPositional(o, 1, "labels FILE [--help-mode] [--enter BOARD,X,Y,VALUE]...");
    Layout layout;
    if (!load(o.positional[0], o.helpMode, layout, err))
        return ExitBadFile;
    enter(layout, o.entries, err);
    std::ostringstream s;
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const Board& board = layout.Boards[b];
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y) {
                s << b << ' ' << x << ' ' << y << ' ' << board.Values[x][y] << ' ';
                const CandidateSet& c = board.Candidates[x][y];
                if (c.List.empty())
                    s << '-';
                for (std::int32_t v : c.List)
                    s << v;
                s << '\n';
            }
    }
    out << s.str();
    return ExitOk;
}

int check(const Options& o, std::ostream& out, std::ostream& err)
{
    expectPositional(o, 1, "check FILE [--help-mode] [--boards] [--enter BOARD,X,Y,VALUE]...");
    Layout layout;
    if (!load(o.positional[0], o.helpMode, layout, err))
        return ExitBadFile;
    if (layout.Boards.empty()) {
        out << "no boards\n";
        return ExitOk;
    }
    enter(layout, o.entries, err);
    const CheckOutcome outcome = o.boards ? CheckBoards(layout) : CheckUnits(layout);
    out << (outcome == CheckOutcome::Duplicate  ? "duplicate"
            : outcome == CheckOutcome::Complete ? "complete"
                                                : "incomplete")
        << "\n";
    return ExitOk;
}

// [[board, x, y(, value)], ...]
template <class Cell, class Fields> std::string jsonCells(const std::vector<Cell>& cells, Fields fields)
{
    std::string text = "[";
    for (const Cell& cell : cells) {
        text += text.size() > 1 ? ", [" : "[";
        bool first = true;
        for (const int n : fields(cell)) {
            text += (first ? "" : ", ") + std::to_string(n);
            first = false;
        }
        text += "]";
    }
    return text + "]";
}

std::string jsonHint(const Hint& hint)
{
    const ExplainedStep& step = hint.step;
    const auto value = [](const StepValue& v) {
        return std::vector<int>{v.cell.board, v.cell.x, v.cell.y, v.value};
    };
    std::string links = "[";
    for (const HintLink& link : hint.links)
        links += std::string(links.size() > 1 ? ", " : "") + "[" + std::to_string(link.cell.board) + ", " +
                 std::to_string(link.cell.x) + ", " + std::to_string(link.cell.y) + ", " +
                 std::to_string(link.value) + (link.strong ? ", \"strong\", " : ", \"weak\", ") +
                 std::to_string(link.branch) + "]";
    return std::string("{\"technique\": ") + jsonString(hint.technique) + ", \"cells\": " +
           jsonCells(step.Cells,
                     [](const CellRef& c) {
                         return std::vector<int>{c.board, c.x, c.y};
                     }) +
           ", \"placed\": " + jsonCells(step.Placed, value) +
           ", \"removed\": " + jsonCells(step.Removed, value) + ", \"links\": " + links +
           "], \"text\": " + jsonString(step.Text) + "}";
}

int hint(const Options& o, std::ostream& out, std::ostream& err)
{
    expectPositional(
        o, 1, "hint FILE [--help-mode] [--all] [--technique NAME] [--json] [--enter BOARD,X,Y,VALUE]...");
    Layout layout;
    if (!load(o.positional[0], o.helpMode, layout, err))
        return ExitBadFile;
    enter(layout, o.entries, err);
    // Without --all, the player's hint: the first step the screen does not show yet.
    HintSearch found;
    if (o.all) {
        found.hints = AllHints(layout);
    } else if (!o.technique.empty()) {
        found.hints = HintsOfTechnique(layout, o.technique);
        found.noHint = "There is no " + o.technique + " step here.";
    } else {
        found = SearchHints(layout, 1);
    }
    const std::vector<Hint>& hints = found.hints;
    if (hints.empty()) {
        const std::string message = o.all ? NoHintMessage(layout) : found.noHint;
        out << (o.json ? "{\"text\": " + jsonString(message) + "}" : message) << "\n";
        return ExitOk;
    }
    for (const Hint& h : hints) {
        out << (o.json ? jsonHint(h) : h.step.Text) << "\n";
        if (!o.all)
            break;
    }
    return ExitOk;
}

int resave(const Options& o, std::ostream&, std::ostream& err)
{
    expectPositional(o, 2, "resave IN OUT");
    Layout layout;
    if (!load(o.positional[0], false, layout, err))
        return ExitBadFile;
    const WriteResult written = WriteLayoutFile(o.positional[1], layout);
    if (!written.ok) {
        err << written.message << "\n";
        return ExitBadFile;
    }
    return ExitOk;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

int render(const Options& o, std::ostream&, std::ostream& err, const Drawing* drawing)
{
    expectPositional(o, 2,
                     "render FILE OUT.png|OUT.pdf|OUT.svg [--cell-size PX] [--dpi N] [--labels] [--solution] "
                     "[--help-mode] [--board N]");
    const std::string& out = o.positional[1];
    if (!endsWith(out, ".png") && !endsWith(out, ".pdf") && !endsWith(out, ".svg"))
        throw UsageError{"render writes .png, .pdf or .svg, by OUT's extension, not '" + out + "'"};
    Layout layout;
    if (!load(o.positional[0], o.helpMode, layout, err))
        return ExitBadFile;
    layout.ShowLabels = o.labels ? 1 : 0;
    if (o.board > static_cast<int>(layout.Boards.size())) {
        err << o.positional[0] << ": there is no board " << o.board << " (the file has "
            << layout.Boards.size() << ")\n";
        return ExitBadFile;
    }
    if (o.solution) {
        std::string why;
        if (!puzzles::SolveLayout(layout, why)) {
            err << o.positional[0] << ": " << why << "\n";
            return ExitBadFile;
        }
    }
    std::string message;
    if (!drawing || !drawing->picture) {
        err << "render is not available here\n";
        return ExitBadFile;
    }
    RenderRequest request;
    request.board = o.board - 1;
    request.cellPixels = o.cellPixels;
    request.dpi = o.dpi;
    if (!drawing->picture(layout, request, out, message)) {
        err << message << "\n";
        return ExitBadFile;
    }
    return ExitOk;
}

int makeTemplate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() == 2 && args[1] == "--list") {
        for (const puzzles::TemplateInfo& t : puzzles::Templates()) {
            std::string name = t.name;
            name.resize(std::max<std::size_t>(name.size() + 1, 12), ' ');
            out << name << t.title << "\n";
        }
        return ExitOk;
    }
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i].size() > 1 && args[i][0] == '-')
            throw UsageError{"unknown option '" + args[i] + "'"};
    if (args.size() != 3)
        throw UsageError{"expected template NAME OUT or template --list"};
    std::optional<Layout> layout = puzzles::MakeTemplate(args[1]);
    if (!layout)
        throw UsageError{"there is no template '" + args[1] + "' (template --list names them)"};
    const WriteResult written = WriteLayoutFile(args[2], *layout);
    if (!written.ok) {
        err << written.message << "\n";
        return ExitBadFile;
    }
    return ExitOk;
}

int exportText(const Options& o, std::ostream& out, std::ostream& err)
{
    expectPositional(o, 1, "export FILE");
    Layout layout;
    if (!load(o.positional[0], false, layout, err))
        return ExitBadFile;
    out << Windows1252ToUtf8(LayoutText(layout));
    return ExitOk;
}

// The lines of a text file with something on them; false (message on err) when it cannot
// be read. A puzzle text is small, so a larger file is refused rather than read whole.
bool readLines(const std::string& path, std::istream& in, std::vector<std::string>& lines, std::ostream& err)
{
    constexpr std::size_t MaxTextBytes = 16 << 20;
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MaxTextBytes) {
            err << path << ": the text is larger than 16 MiB; a puzzle takes one short line per board\n";
            return false;
        }
    }
    if (in.bad()) {
        err << path << ": the text cannot be read\n";
        return false;
    }
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        if (line.find_first_not_of(" \t\r\v\f") != std::string::npos)
            lines.push_back(Utf8ToWindows1252(line));
        at = end + 1;
    }
    return true;
}

int importText(const Options& o, std::ostream&, std::ostream& err)
{
    expectPositional(o, 3, "import LAYOUT TEXT OUT");
    const std::string& textPath = o.positional[1];
    Layout layout;
    if (!load(o.positional[0], false, layout, err))
        return ExitBadFile;
    std::vector<std::string> lines;
    if (textPath == "-") {
        if (!readLines("standard input", std::cin, lines, err))
            return ExitBadFile;
    } else {
        std::ifstream file(textPath, std::ios::binary);
        if (!file) {
            err << textPath << ": the text cannot be opened\n";
            return ExitBadFile;
        }
        if (!readLines(textPath, file, lines, err))
            return ExitBadFile;
    }
    if (lines.size() != layout.Boards.size()) {
        err << textPath << ": " << lines.size() << (lines.size() == 1 ? " line" : " lines") << " for "
            << layout.Boards.size() << (layout.Boards.size() == 1 ? " board" : " boards")
            << "; the text needs one line per board, in board order\n";
        return ExitBadFile;
    }
    for (std::size_t b = 0; b < lines.size(); ++b) {
        const BoardPaste paste = PasteBoardLine(layout, static_cast<int>(b), lines[b]);
        if (!paste.error.empty()) {
            err << textPath << ": line " << b + 1 << ": " << paste.error << "\n";
            return ExitBadFile;
        }
        ApplyChanges(layout, paste.changes, true);
    }
    const WriteResult written = WriteLayoutFile(o.positional[2], layout);
    if (!written.ok) {
        err << written.message << "\n";
        return ExitBadFile;
    }
    return ExitOk;
}

} // namespace

bool IsDrawingCommand(const std::string& command)
{
    return command == "render" || command == "book";
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Drawing* drawing)
{
    try {
        if (args.empty())
            throw UsageError{"no command given"};
        const std::string& command = args[0];
        if (command == "--help" || command == "-h") {
            out << HelpText << PuzzleHelpText << BookHelpText << HelpTail;
            return ExitOk;
        }
        if (command == "--version") {
            out << Version << "\n";
            return ExitOk;
        }
        if (IsPuzzleCommand(command))
            return RunPuzzleCommand(args, out, err);
        if (command == "info")
            return info(parseOptions(args, 1, false, false, false), out, err);
        if (command == "labels")
            return labels(parseOptions(args, 1, true, false, false, true), out, err);
        if (command == "check")
            return check(parseOptions(args, 1, true, true, false, true), out, err);
        if (command == "hint")
            return hint(parseOptions(args, 1, true, false, false, true, true), out, err);
        if (command == "resave")
            return resave(parseOptions(args, 1, false, false, false), out, err);
        if (command == "template")
            return makeTemplate(args, out, err);
        if (command == "export")
            return exportText(parseOptions(args, 1, false, false, false), out, err);
        if (command == "import")
            return importText(parseOptions(args, 1, false, false, false), out, err);
        if (command == "render")
            return render(parseOptions(args, 1, true, false, true), out, err, drawing);
        if (command == "book")
            return RunBook(args, out, err, drawing);
        throw UsageError{"unknown command '" + command + "'"};
    } catch (const UsageError& e) {
        err << "quadrel-tool: " << e.message << "\n"
            << "usage: quadrel-tool "
               "info|labels|check|hint|resave|render|template|import|export|count|solve|rate|"
               "generate|book "
               "... "
               "(quadrel-tool --help explains "
               "each)\n";
        return ExitUsage;
    } catch (const std::bad_alloc&) {
        err << "quadrel-tool: there is not enough memory for this command.\n";
        return ExitBadFile;
    } catch (const std::exception& e) {
        err << "quadrel-tool: the command failed: " << e.what() << "\n";
        return ExitBadFile;
    } catch (...) {
        err << "quadrel-tool: the command failed.\n";
        return ExitBadFile;
    }
}

} // namespace quadrel::tool
