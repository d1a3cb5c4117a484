/*
 * Reads and writes the binary layout format: a little-endian float64 version, an optional info
 * panel, a board count, then one block per board holding its header, links, cell grids and a copy
 * of the regions. parse drives a Reader through the header and calls readBoard once per block,
 * then checkCrossReferences, and only after all of that succeeds moves the result into the
 * caller's Layout. Every check fails through Reader::fail, which throws ParseError with the byte
 * offset; parse catches it and returns a ReadResult. EncodeLayoutFile writes the same fields in
 * the same order through Writer, so what it writes reads back.
 */
#include "model/LayoutFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <sstream>

namespace quadrel {

namespace {

// Smallest possible board block: a 1x1 board without links, symbols, colours or regions.
// Used only to reject board counts that the remaining bytes cannot hold.
constexpr std::size_t MinBoardBlockBytes = 30 + 4 + 1 + 2 + 4 + 2 + 4;
// One link record is five int32s: the linked board followed by the four corners of its SharedArea.
constexpr std::size_t LinkBytes = 20;
// One region cell is four int32s: board, X, Y and colour.
constexpr std::size_t RegionCellBytes = 16;

// Thrown only by Reader::fail and caught only in parse, so a bad file never escapes as an
// exception.
struct ParseError
{
    std::string message;
};

// 706835861 as "706,835,861".
std::string grouped(std::int64_t n)
{
    // The magnitude is taken as unsigned, so even the most negative int64 has no signed overflow.
    // For the 9 digits of 706835861, commas go before i = 3 and i = 6, where (9 - i) % 3 == 0.
    const std::string digits =
        std::to_string(n < 0 ? -static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// "1 cell", "9 cells".
std::string counted(std::int64_t n, const std::string& thing)
{
    return grouped(n) + " " + thing + (n == 1 ? "" : "s");
}

// A cursor over the file's bytes. It holds a reference, so the string must outlive it. Every read
// checks bounds first and fails with the field's name and the current offset.
class Reader
{
public:
    explicit Reader(const std::string& bytes) : m_bytes(bytes) {}

    std::size_t offset() const { return m_pos; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }

    [[noreturn]] void fail(const std::string& what, std::size_t at) const
    {
        std::ostringstream s;
        s << what << " (byte offset " << at << ").";
        throw ParseError{s.str()};
    }

    // Checks that remaining() >= n rather than adding to m_pos, so a huge n cannot wrap around.
    void need(std::size_t n, const char* field) const
    {
        if (remaining() < n) [[unlikely]]
            endsEarly(n, field);
    }

    // Kept out of line so that the checks in the reading loops stay a compare and a branch.
    [[noreturn, gnu::noinline, gnu::cold]] void endsEarly(std::size_t n, const char* field) const
    {
        fail("The file ends early: " + std::string(field) + " needs " +
                 counted(static_cast<std::int64_t>(n), "byte") + " but only " +
                 grouped(static_cast<std::int64_t>(remaining())) + " remain",
             m_pos);
    }

    Byte byte(const char* field)
    {
        need(1, field);
        return static_cast<Byte>(m_bytes[m_pos++]);
    }

    // The offset advances only after need succeeds, so a failed read leaves offset() pointing at
    // the field that ran short.
    std::int32_t int32(const char* field)
    {
        need(4, field);
        const std::int32_t v = int32At(reinterpret_cast<const Byte*>(m_bytes.data()) + m_pos);
        m_pos += 4;
        return v;
    }

    // The bytes in the file are little-endian. On a big-endian host the four bytes are reversed,
    // so 01 00 00 00 reads as 1 on either host.
    static std::int32_t int32At(const Byte* p)
    {
        std::uint32_t v = 0;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::big)
            v = (v >> 24) | (v >> 8 & 0xFF00u) | (v << 8 & 0xFF0000u) | v << 24;
        return static_cast<std::int32_t>(v);
    }

    struct Field
    {
        std::size_t size;
        const char* name;
    };

    // A block of n x n cell records made of fields, column by column as the grids are
    // indexed. Each whole record goes to whole(x, y, its bytes, its offset), all of them
    // under one bounds check; where the file ends inside a record, the read fails naming
    // the field that the file cuts short, as a read field by field would.
    template <class Whole> void cellRecords(std::size_t n, std::span<const Field> fields, Whole whole)
    {
        std::size_t size = 0;
        for (const Field& f : fields)
            size += f.size;
        // Dividing by size instead of multiplying n*n*size keeps the bound from overflowing.
        // Example: n = 3, fields {4 Values}, 30 bytes left gives complete = min(9, 7) = 7.
        const std::size_t complete = std::min(n * n, remaining() / size);
        const Byte* p = reinterpret_cast<const Byte*>(m_bytes.data()) + m_pos;
        std::size_t i = 0;
        for (std::size_t x = 0; x < n; ++x)
            for (std::size_t y = 0; y < n; ++y, ++i) {
                // On the first record the file cannot finish, the fields are stepped through one
                // need at a time, so the failure names the right field. With fields of 1,1,1,1,4
                // and 13 bytes left, complete is 1; at i = 1 the four Borders pass and CellColors
                // fails with 1 byte left.
                if (i == complete) [[unlikely]] {
                    m_pos += i * size;
                    for (const Field& f : fields) {
                        need(f.size, f.name);
                        m_pos += f.size;
                    }
                }
                whole(x, y, p + i * size, m_pos + i * size);
            }
        m_pos += i * size;
    }

    // The bits are put together little-endian whatever the host's order, then copied into a
    // double.
    double float64(const char* field)
    {
        need(8, field);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(static_cast<Byte>(m_bytes[m_pos + i])) << (8 * i);
        m_pos += 8;
        double d = 0;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }

    // A length byte followed by a fixed slot of capacity bytes. Both are checked up front, and the
    // whole slot is skipped whatever the length. With capacity 5 and "abc", 6 bytes are consumed
    // and 3 are kept.
    std::string shortString(int capacity, const char* field)
    {
        need(static_cast<std::size_t>(capacity) + 1, field);
        const std::size_t at = m_pos;
        const int length = byte(field);
        if (length > capacity) {
            std::ostringstream s;
            s << field << " has length " << length << ", more than its " << capacity << " characters";
            fail(s.str(), at);
        }
        std::string text = m_bytes.substr(m_pos, static_cast<std::size_t>(length));
        m_pos += static_cast<std::size_t>(capacity);
        return text;
    }

    // A count of things that the rest of the file must be able to hold at itemBytes each;
    // owner() names what holds them ("The file", "Board 2"), made only for a message.
    template <class Owner>
    std::int32_t count(const Owner& owner, const char* things, const char* field, std::size_t itemBytes)
    {
        const std::size_t at = m_pos;
        const std::int32_t n = int32(field);
        if (n < 0)
            fail(owner() + " gives a negative number of " + things + " (" + grouped(n) + ")", at);
        if (static_cast<std::size_t>(n) > remaining() / itemBytes)
            fail(owner() + " says it holds " + grouped(n) + " " + things +
                     ", more than the rest of the file (" +
                     counted(static_cast<std::int64_t>(remaining()), "byte") + ") can hold",
                 at);
        return n;
    }

private:
    const std::string& m_bytes;
    std::size_t m_pos = 0;
};

std::string boardName(std::size_t index)
{
    return "Board " + std::to_string(index + 1);
}

struct RegionsCopy
{
    std::vector<Region> regions;
    std::vector<std::size_t> cellOffsets; // file offset of each region's first cell
    std::size_t offset = 0;
};

// Reads one board block, appending to out.Boards, out.BoardPositions and out.Links so the three
// stay the same length. It replaces regions with this block's copy. Link targets beyond the
// current board and region cells are checked later by checkCrossReferences.
void readBoard(Reader& r, Layout& out, std::size_t index, std::int32_t boardCount, RegionsCopy& regions,
               const ReadOptions& options)
{
    const auto name = [index] { return boardName(index); };
    const std::size_t blockStart = r.offset();
    const std::int32_t kind = r.int32("Kind");
    const std::int32_t cellsX = r.int32("CellsX");
    const std::int32_t cellsY = r.int32("CellsY");
    const std::int32_t symbols = r.int32("SymbolCount");
    // The kind is checked first because the expected symbol count comes from it. Offsets 12 and 4
    // inside the block point at SymbolCount and CellsX.
    const BoardKind* known = FindBoardKind(kind);
    if (!known)
        r.fail(name() + ": unknown board kind " + std::to_string(kind), blockStart);
    const std::int32_t expected = known->Size;
    if (symbols != expected)
        r.fail(name() + ": SymbolCount is " + std::to_string(symbols) + " but a board of kind " +
                   std::to_string(kind) + " has " + std::to_string(expected),
               blockStart + 12);
    // Only square boards whose side equals the symbol count are accepted, so n below serves as
    // both grid dimensions.
    if (cellsX != symbols || cellsY != symbols)
        r.fail(name() + ": the board is " + std::to_string(cellsX) + "x" + std::to_string(cellsY) +
                   " but has " + std::to_string(symbols) + " symbols",
               blockStart + 4);

    const Byte orientation = r.byte("Orientation");
    const Byte useSymbols = r.byte("UseSymbols");
    out.Boards.push_back(NewBoard(kind, cellsX, cellsY, symbols, orientation, options.labelGrids));
    Board& board = out.Boards.back();
    board.UseSymbols = useSymbols;

    BoardPosition pos;
    pos.PosX = r.int32("PosX");
    pos.PosY = r.int32("PosY");
    out.BoardPositions.push_back(pos);

    // Resized rather than pushed, so Links.back() is always this board's entry even though
    // out.Links starts empty.
    out.Links.resize(out.Boards.size());
    BoardLinks& links = out.Links.back();
    const std::int32_t linkCount = r.count(name, "links", "LinkCount", LinkBytes);
    // All five fields are read before any check, so `at` marks the record's start and at + 4 marks
    // FirstX. Link targets are 1-based and may name boards not yet read. Only their range against
    // boardCount is checked here.
    for (std::int32_t k = 0; k < linkCount; ++k) {
        const std::size_t at = r.offset();
        const std::int32_t other = r.int32("LinkedBoards");
        SharedArea area;
        area.FirstX = r.int32("FirstX");
        area.FirstY = r.int32("FirstY");
        area.OtherFirstX = r.int32("OtherFirstX");
        area.OtherFirstY = r.int32("OtherFirstY");
        if (other < 1 || other > boardCount)
            r.fail(name() + ": link " + std::to_string(k + 1) + " names board " + std::to_string(other) +
                       ", outside 1.." + std::to_string(boardCount),
                   at);
        for (std::int32_t v : {area.FirstX, area.FirstY, area.OtherFirstX, area.OtherFirstY})
            if (v < 1 || v > symbols)
                r.fail(name() + ": link " + std::to_string(k + 1) + " has a shared area outside the board",
                       at + 4);
        links.LinkedBoards.push_back(other);
        links.LinkAreas.push_back(area);
    }

    const std::size_t n = static_cast<std::size_t>(symbols);
    const auto badValue = [&](std::size_t x, std::size_t y, std::int32_t v, std::size_t at) {
        r.fail(name() + ": cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " +
                   std::to_string(v) + ", outside 0.." + std::to_string(symbols),
               at);
    };
    static constexpr Reader::Field value[] = {{4, "Values"}};
    // The grids are indexed [x][y] with y running fastest, which matches the file's
    // column-by-column order. Values must lie in 0..symbols; anything else fails at that cell's
    // own offset.
    r.cellRecords(n, value, [&](std::size_t x, std::size_t y, const Byte* p, std::size_t at) {
        const std::int32_t v = Reader::int32At(p);
        if (v < 0 || v > symbols) [[unlikely]]
            badValue(x, y, v, at);
        board.Values[x][y] = v;
    });
    static constexpr Reader::Field lock[] = {{1, "Locked"}};
    r.cellRecords(n, lock,
                  [&](std::size_t x, std::size_t y, const Byte* p, std::size_t) { board.Locked[x][y] = *p; });
    // Symbols are stored only when the board uses them, n bytes in all.
    if (useSymbols)
        for (std::size_t k = 0; k < n; ++k)
            board.Symbols[k] = r.byte("Symbols");
    board.DrawBoxLines = r.byte("DrawBoxLines");
    board.UseCellColors = r.byte("UseCellColors");
    static constexpr Reader::Field style[] = {
        {1, "Borders"}, {1, "Borders"}, {1, "Borders"}, {1, "Borders"}, {4, "CellColors"}};
    const bool colors = board.UseCellColors != 0;
    // With colours off each cell record is the four Borders bytes only, so the last field is
    // dropped from the span. The record size changes from 8 to 4.
    r.cellRecords(n, std::span(style).first(colors ? 5 : 4),
                  [&](std::size_t x, std::size_t y, const Byte* p, std::size_t) {
                      std::memcpy(board.Borders[x][y].data(), p, 4);
                      if (colors)
                          board.CellColors[x][y] = Reader::int32At(p + 4);
                  });

    // These two flags and the regions are repeated in every board block. Each block overwrites the
    // previous values and clears the previous copy, so only the last board's copy survives.
    out.HasCustomRegions = r.byte("HasCustomRegions");
    out.NoStandardBoxes = r.byte("NoStandardBoxes");
    regions.offset = r.offset();
    regions.regions.clear();
    regions.cellOffsets.clear();
    // The smallest possible region is just its 4-byte CellCount, which bounds the region count.
    const std::int32_t regionCount = r.count(name, "regions", "RegionCount", 4);
    regions.regions.reserve(static_cast<std::size_t>(regionCount));
    for (std::int32_t k = 0; k < regionCount; ++k) {
        const std::int32_t cells =
            r.count([&] { return name() + "'s copy of region " + std::to_string(k + 1); }, "cells",
                    "CellCount", RegionCellBytes);
        // Records where each region's cells start in the file, so later checks can report the
        // exact offset of a bad cell.
        regions.cellOffsets.push_back(r.offset());
        Region region(static_cast<std::size_t>(cells));
        for (RegionCell& c : region) {
            c.Board = r.int32("RegionCell.Board");
            c.X = r.int32("RegionCell.X");
            c.Y = r.int32("RegionCell.Y");
            c.Color = r.int32("RegionCell.Color");
        }
        regions.regions.push_back(std::move(region));
    }
}

// Whether (b, x, y) and c are one physical cell: the same cell, or copies of a cell that
// two linked boards share.
bool sameCell(const Layout& out, std::int32_t b, std::int32_t x, std::int32_t y, const RegionCell& c)
{
    // Board indices here are 0-based, while LinkedBoards holds 1-based numbers, hence the - 1
    // below. Only the links stored on board b are searched.
    if (b == c.Board)
        return x == c.X && y == c.Y;
    const auto& links = out.Links[static_cast<std::size_t>(b)];
    for (std::size_t k = 0; k < links.LinkedBoards.size(); ++k) {
        CellPos other;
        if (links.LinkedBoards[k] - 1 == c.Board &&
            MapLinkedCell(links.LinkAreas[k], out.Boards[static_cast<std::size_t>(b)].SymbolCount, x, y,
                          other) &&
            other == CellPos{c.X, c.Y})
            return true;
    }
    return false;
}

// A region is a unit of distinct values, so it may name each physical cell only once.
void checkDistinctCells(const Reader& r, const Layout& out, const Region& region, const std::string& name,
                        std::size_t firstCell)
{
    // Each pair is compared once, so the cost is quadratic in the region's size. The error points
    // at the later cell of the pair; a duplicate at positions 0 and 2 reports firstCell + 32.
    for (std::size_t i = 1; i < region.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const RegionCell& a = region[j];
            const RegionCell& c = region[i];
            if (!sameCell(out, a.Board, a.X, a.Y, c))
                continue;
            const auto cell = [](const RegionCell& x) {
                return "the cell (" + std::to_string(x.X) + ", " + std::to_string(x.Y) + ") of " +
                       boardName(static_cast<std::size_t>(x.Board));
            };
            r.fail(name + " names " + cell(a) +
                       (a.Board == c.Board ? std::string(" twice") : " and its shared copy, " + cell(c)),
                   firstCell + RegionCellBytes * i);
        }
}

// Links may name later boards, and only the last copy of the regions counts, so both are
// checked once every board is known.
void checkCrossReferences(const Reader& r, const Layout& out, const RegionsCopy& regions,
                          const std::vector<std::size_t>& blockOffsets)
{
    // Runs only after every board is read, so LinkedBoards[k] - 1 always indexes an existing
    // board; readBoard has already limited it to 1..boardCount.
    for (std::size_t b = 0; b < out.Boards.size(); ++b) {
        const std::int32_t n = out.Boards[b].SymbolCount;
        const auto& links = out.Links[b];
        for (std::size_t k = 0; k < links.LinkedBoards.size(); ++k) {
            const auto& other = out.Boards[static_cast<std::size_t>(links.LinkedBoards[k] - 1)];
            const SharedArea& a = links.LinkAreas[k];
            // The shared block's far corner must map inside the linked board.
            if (n - a.FirstX >= other.SymbolCount || n - a.FirstY >= other.SymbolCount)
                r.fail(boardName(b) + ": link " + std::to_string(k + 1) + " reaches outside board " +
                           std::to_string(links.LinkedBoards[k]),
                       blockOffsets[b] + 30 + 20 * k);
        }
    }
    // The board and coordinate checks on every cell of a region come before checkDistinctCells,
    // which indexes out.Links and out.Boards by those cells' board numbers. regions.cellOffsets[k]
    // - 4 points at the region's CellCount.
    for (std::size_t k = 0; k < regions.regions.size(); ++k) {
        const Region& region = regions.regions[k];
        const std::string name = "Region " + std::to_string(k + 1);
        for (std::size_t i = 0; i < region.size(); ++i) {
            const RegionCell& c = region[i];
            const std::size_t at = regions.cellOffsets[k] + 16 * i;
            if (c.Board < 0 || static_cast<std::size_t>(c.Board) >= out.Boards.size())
                r.fail(name + ": a cell names board index " + std::to_string(c.Board) +
                           ", which does not exist",
                       at);
            const auto& board = out.Boards[static_cast<std::size_t>(c.Board)];
            if (c.X < 0 || c.X >= board.CellsX || c.Y < 0 || c.Y >= board.CellsY)
                r.fail(name + ": cell (" + std::to_string(c.X) + ", " + std::to_string(c.Y) +
                           ") lies outside " + boardName(static_cast<std::size_t>(c.Board)),
                       at);
            // A region is a unit: the engine gives it one candidate per cell, so it must
            // have exactly as many cells as each of its boards has symbols.
            if (static_cast<std::int32_t>(region.size()) != board.SymbolCount)
                r.fail(name + " has " + counted(static_cast<std::int64_t>(region.size()), "cell") +
                           " but lies on " + boardName(static_cast<std::size_t>(c.Board)) + " with " +
                           counted(board.SymbolCount, "symbol"),
                       regions.cellOffsets[k] - 4);
        }
        if (region.empty())
            r.fail(name + " has no cells", regions.cellOffsets[k] - 4);
        checkDistinctCells(r, out, region, name, regions.cellOffsets[k]);
    }
}

// Uses the stream's default formatting, so 2.0 prints as "2" and 1.5 as "1.5".
std::string versionText(double version)
{
    std::ostringstream s;
    s << version;
    return s.str();
}

// The file is read into a local Layout and copied into layout only on success, so a failed read
// leaves the caller's layout as it was. `version` is declared outside the try so the catch can
// mention it.
ReadResult parse(const std::string& bytes, Layout& layout, const ReadOptions& options)
{
    Reader r(bytes);
    Layout out;
    double version = 0;
    std::string trailer;
    try {
        version = r.float64("LayoutVersion");
        // Written as a negation so that a NaN version is refused along with anything below 1.0.
        if (!(version >= 1.0))
            return {ReadStatus::VersionRefused, NewVersionMessage, version};

        out.InfoPanelIncluded = r.byte("InfoPanelIncluded");
        if (out.InfoPanelIncluded) {
            out.InfoLeft = r.int32("InfoLeft");
            out.InfoTop = r.int32("InfoTop");
            out.InfoTitle = r.shortString(TitleMaxLength, "InfoTitle");
            out.InfoWebsite = r.shortString(WebsiteMaxLength, "InfoWebsite");
        }
        const std::size_t countAt = r.offset();
        const std::int32_t boardCount =
            r.count([] { return std::string("The file"); }, "boards", "BoardCount", MinBoardBlockBytes);
        // This is a second cap on top of the byte-based bound in count.
        if (static_cast<std::size_t>(boardCount) > MaxBoards)
            r.fail("The file holds " + grouped(boardCount) + " boards; Quadrel opens at most " +
                       grouped(static_cast<std::int64_t>(MaxBoards)),
                   countAt);
        RegionsCopy regions;
        std::vector<std::size_t> blockOffsets;
        // The count is bounded by the bytes left, so reserving it allocates nothing the file
        // could not back.
        const auto boards = static_cast<std::size_t>(boardCount);
        blockOffsets.reserve(boards);
        out.Boards.reserve(boards);
        out.BoardPositions.reserve(boards);
        out.Links.reserve(boards);
        for (std::int32_t i = 0; i < boardCount; ++i) {
            blockOffsets.push_back(r.offset());
            readBoard(r, out, static_cast<std::size_t>(i), boardCount, regions, options);
        }
        checkCrossReferences(r, out, regions, blockOffsets);
        out.Regions = std::move(regions.regions);
        // Any bytes after the last board block are kept as the trailer. The caller receives them
        // only when options.trailer is set.
        trailer = bytes.substr(r.offset());
    } catch (const ParseError& e) {
        // A version we do not know may well have another layout after it.
        if (version > NewestKnownVersion)
            return {ReadStatus::Failed,
                    e.message + " The file is of format version " + versionText(version) +
                        ", which this Quadrel does not know; a newer Quadrel may read it.",
                    version};
        return {ReadStatus::Failed, e.message, version};
    }

    layout.Boards = std::move(out.Boards);
    layout.BoardPositions = std::move(out.BoardPositions);
    layout.Links = std::move(out.Links);
    layout.Regions = std::move(out.Regions);
    layout.HasCustomRegions = out.HasCustomRegions;
    layout.NoStandardBoxes = out.NoStandardBoxes;
    // Cleared so that nothing from the previous layout remains in these two tables alongside the
    // new boards and regions.
    layout.UnitTable.clear();
    layout.CellRegions.clear();
    layout.InfoPanelIncluded = out.InfoPanelIncluded;
    // When the panel is absent, the caller's InfoLeft, InfoTop, InfoTitle and InfoWebsite keep
    // their earlier values; only InfoPanelIncluded changes.
    if (out.InfoPanelIncluded) {
        layout.InfoLeft = out.InfoLeft;
        layout.InfoTop = out.InfoTop;
        layout.InfoTitle = std::move(out.InfoTitle);
        layout.InfoWebsite = std::move(out.InfoWebsite);
    }
    if (options.trailer)
        *options.trailer = std::move(trailer);
    return {ReadStatus::Ok, {}, version};
}

// Appends fields in the little-endian order that Reader expects, whatever the host's order.
class Writer
{
public:
    void byte(Byte b) { m_out.push_back(static_cast<char>(b)); }
    // Any nonzero value is written as 1, so the flag bytes in the file are always 0 or 1.
    void flag(Byte b) { byte(b != 0 ? 1 : 0); }
    void int32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            byte(static_cast<Byte>(u >> (8 * i)));
    }
    void float64(double d)
    {
        std::uint64_t u = 0;
        std::memcpy(&u, &d, sizeof u);
        for (int i = 0; i < 8; ++i)
            byte(static_cast<Byte>(u >> (8 * i)));
    }
    // Unused tail bytes are written as zeros.
    void shortString(const std::string& text, int capacity)
    {
        // Text longer than the slot is cut to capacity. "abcdefg" with capacity 5 is written as
        // length 5, then "abcde".
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(capacity));
        byte(static_cast<Byte>(length));
        m_out.append(text, 0, length);
        m_out.append(static_cast<std::size_t>(capacity) - length, '\0');
    }
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

} // namespace

ReadResult ReadLayoutFileBytes(const std::string& bytes, Layout& layout, const ReadOptions& options)
{
    return parse(bytes, layout, options);
}

std::string FileTooLargeMessage(std::int64_t size)
{
    return "The file is larger than any layout (" + counted(size, "byte") + "; Quadrel reads at most " +
           counted(static_cast<std::int64_t>(MaxFileBytes), "byte") + ").";
}

// Writes exactly the layout that parse reads, always as version 1.0. A board with no
// BoardPositions or Links entry gets a default position and no links, so every board still has a
// full block.
std::string EncodeLayoutFile(const Layout& layout)
{
    Writer w;
    w.float64(1.0);
    w.flag(layout.InfoPanelIncluded);
    if (layout.InfoPanelIncluded) {
        w.int32(layout.InfoLeft);
        w.int32(layout.InfoTop);
        w.shortString(layout.InfoTitle, TitleMaxLength);
        w.shortString(layout.InfoWebsite, WebsiteMaxLength);
    }
    w.int32(static_cast<std::int32_t>(layout.Boards.size()));
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const Board& b = layout.Boards[i];
        w.int32(b.Kind);
        w.int32(b.CellsX);
        w.int32(b.CellsY);
        w.int32(b.SymbolCount);
        w.byte(b.Orientation);
        w.flag(b.UseSymbols);
        const BoardPosition pos =
            i < layout.BoardPositions.size() ? layout.BoardPositions[i] : BoardPosition{};
        w.int32(pos.PosX);
        w.int32(pos.PosY);
        static const BoardLinks noLinks;
        const BoardLinks& links = i < layout.Links.size() ? layout.Links[i] : noLinks;
        w.int32(static_cast<std::int32_t>(links.LinkedBoards.size()));
        for (std::size_t k = 0; k < links.LinkedBoards.size(); ++k) {
            const SharedArea& a = links.LinkAreas[k];
            w.int32(links.LinkedBoards[k]);
            w.int32(a.FirstX);
            w.int32(a.FirstY);
            w.int32(a.OtherFirstX);
            w.int32(a.OtherFirstY);
        }
        const auto n = static_cast<std::size_t>(b.SymbolCount);
        for (std::size_t x = 0; x < n; ++x)
            for (std::size_t y = 0; y < n; ++y)
                w.int32(b.Values[x][y]);
        for (std::size_t x = 0; x < n; ++x)
            for (std::size_t y = 0; y < n; ++y)
                w.flag(b.Locked[x][y]);
        if (b.UseSymbols)
            for (std::size_t k = 0; k < n; ++k)
                w.byte(k < b.Symbols.size() ? b.Symbols[k] : 0);
        w.flag(b.DrawBoxLines);
        w.flag(b.UseCellColors);
        for (std::size_t x = 0; x < n; ++x)
            for (std::size_t y = 0; y < n; ++y) {
                // Each cell's four borders and optional colour are written together, which matches
                // the record that readBoard's cellRecords expects.
                for (Byte edge : b.Borders[x][y])
                    w.flag(edge);
                if (b.UseCellColors)
                    w.int32(b.CellColors[x][y]);
            }
        // The region flags and the whole region list are repeated in every board block. The reader
        // keeps only the last copy, so every copy must be identical.
        w.flag(layout.HasCustomRegions);
        w.flag(layout.NoStandardBoxes);
        w.int32(static_cast<std::int32_t>(layout.Regions.size()));
        for (const Region& region : layout.Regions) {
            w.int32(static_cast<std::int32_t>(region.size()));
            for (const RegionCell& c : region) {
                w.int32(c.Board);
                w.int32(c.X);
                w.int32(c.Y);
                w.int32(c.Color);
            }
        }
    }
    return w.take();
}

} // namespace quadrel
