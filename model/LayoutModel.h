// The layout model shared by the player, the layout manager, the engine and the tool.
//
// A layout is a set of square Sudoku boards on one surface. A board's kind (FindBoardKind)
// fixes its size and boxes: kind 1 is 9x9 with nine 3x3 boxes, kind 2 is 6x6 with boxes 3
// wide x 2 tall when Orientation is nonzero, 2 wide x 3 tall when it is 0.
//
// Numbering, which is easy to get wrong:
//   * every per-cell grid is indexed [x][y]: x is the column (0 at the left), y the row;
//   * values are 1..SymbolCount, 0 is an empty cell;
//   * boards are 0-based indexes into Boards, except LinkedBoards (1-based numbers);
//   * SharedArea fields are 1-based; RegionCell.Board is 0-based;
//   * CellRegions holds 1-based region numbers; box fields hold counts/sizes minus one.
//
// Boards may overlap cell for cell. A shared cell is one physical cell stored once in
// every board that contains it; BoardLinks says where, and the engine keeps the copies
// equal. Custom regions are sets of cells, possibly on several boards, that must hold
// distinct values. UnitTable, CellRegions and the engine's kept state are derived after a
// load; anything that changes the boards clears them.
//
// This file is plain C++: no toolkit types, so every program and test shares it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quadrel {

using Byte = std::uint8_t;

// Per-cell grid indexed [x][y].
template <class T> using Grid = std::vector<std::vector<T>>;

template <class T> Grid<T> MakeGrid(int cellsX, int cellsY, const T& value)
{
    return Grid<T>(static_cast<std::size_t>(cellsX), std::vector<T>(static_cast<std::size_t>(cellsY), value));
}

constexpr std::int32_t KindOriginal9x9 = 1;
constexpr std::int32_t KindOriginal6x6 = 2;
constexpr std::int32_t White = 0x00FFFFFF; // colours are 0x00BBGGRR

// The most boards any Quadrel program opens. Every board costs pictures and engine work, so
// a file may not ask for any number of them; real layouts stay far below this.
constexpr std::size_t MaxBoards = 10000;

// One cell of one board: the address every layer uses for a cell it names (board 0-based,
// x the column, y the row). A shared cell has one such address per board that holds it.
struct CellRef
{
    int board = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// The candidate (label) record of one cell.
struct CandidateSet
{
    std::vector<Byte> Flags;        // Flags[v-1] == 1: value v is still possible
    std::vector<std::int32_t> List; // values whose flag is 1, ascending (valid after a rebuild)
    std::int32_t Count = 0;         // entries in List
};

// The board's picture. Outside the player nothing is attached and it stays empty;
// the player stores the index of its own picture widget here.
struct ImageHandle
{
    int id = -1;
    bool empty() const { return id < 0; }
};

// What a board is apart from its numbers: kind, size, symbols, box lines, borders and
// colours. The layout manager edits only these; the player's boards add the game to them.
struct BoardFace
{
    std::int32_t Kind = 0;
    std::int32_t CellsX = 0;
    std::int32_t CellsY = 0;
    std::int32_t SymbolCount = 0;
    Byte Orientation = 0;
    Byte UseSymbols = 0;
    std::vector<Byte> Symbols; // Symbols[v-1] is the 8-bit character shown for value v
    Byte DrawBoxLines = 1;
    Grid<std::array<Byte, 4>> Borders; // top, bottom, left, right
    Byte UseCellColors = 0;
    Grid<std::int32_t> CellColors; // 0x00BBGGRR, or a system colour with top byte 0xFF
    bool operator==(const BoardFace&) const = default;
};

struct Board : BoardFace
{
    ImageHandle Image;
    Grid<std::int32_t> Values;
    Grid<Byte> Locked;
    Grid<CandidateSet> Candidates;
    Grid<CandidateSet> RemovedMarks; // only Flags are used: 1 = struck out by hand
    Grid<std::uint16_t> Notes;       // the player's own pencil marks: bit v-1 = value v
    std::int32_t BoxesAcrossMinus1 = 0;
    std::int32_t BoxesDownMinus1 = 0;
    std::int32_t BoxWidthMinus1 = 0;
    std::int32_t BoxHeightMinus1 = 0;
};

struct SharedArea
{
    std::int32_t FirstX = 0;      // first shared column in this board, 1-based
    std::int32_t FirstY = 0;      // first shared row in this board, 1-based
    std::int32_t OtherFirstX = 0; // column of the same physical cell in the linked board, 1-based
    std::int32_t OtherFirstY = 0;
};

struct BoardLinks
{
    std::int32_t PictureLeft = 0; // the four edges are used by the layout manager only
    std::int32_t PictureTop = 0;
    std::int32_t PictureRight = 0;
    std::int32_t PictureBottom = 0;
    std::vector<std::int32_t> LinkedBoards; // 1-based board numbers
    std::vector<SharedArea> LinkAreas;      // parallel to LinkedBoards
};

struct BoardPosition
{
    std::int32_t PosX = 0; // layout units (LayoutUnitsPerCell per cell), as stored in the file
    std::int32_t PosY = 0;
    bool operator==(const BoardPosition&) const = default;
};

struct RegionCell
{
    std::int32_t Board = 0; // 0-based; -1 with X and Y -1 marks an unassigned slot (layout manager)
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Color = 0;
};
using Region = std::vector<RegionCell>;

struct CellRegionNumbers
{
    std::vector<std::int32_t> RegionNumbers; // 1-based, ascending
};

constexpr std::int32_t UnitRow = 1;
constexpr std::int32_t UnitColumn = 2;
constexpr std::int32_t UnitBox = 3;
constexpr std::int32_t UnitRegion = 4;

struct UnitCell
{
    std::int32_t Board = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t UnitSize = 0;
    std::int32_t UnitKind = 0;
};
using Unit = std::vector<UnitCell>;

// What an engine derives from a layout and keeps between calls. A copy of the layout starts
// without it, so it never describes another layout's boards.
class DerivedState
{
public:
    struct Base
    {
        virtual ~Base() = default;
    };

    DerivedState() = default;
    DerivedState(const DerivedState&) noexcept {}
    DerivedState& operator=(const DerivedState&) noexcept
    {
        state_.reset();
        return *this;
    }
    DerivedState(DerivedState&&) noexcept = default;
    DerivedState& operator=(DerivedState&&) noexcept = default;

    Base* get() const { return state_.get(); }
    void reset(std::unique_ptr<Base> state = nullptr) { state_ = std::move(state); }

private:
    std::unique_ptr<Base> state_;
};

// The whole state of one open layout: one instance per program, passed by reference.
struct Layout
{
    std::vector<Board> Boards;
    std::vector<BoardLinks> Links;
    std::vector<BoardPosition> BoardPositions;
    std::vector<Region> Regions; // region number = index + 1
    Byte HasCustomRegions = 0;
    Byte NoStandardBoxes = 0;
    std::vector<Grid<CellRegionNumbers>> CellRegions; // derived
    std::vector<Unit> UnitTable;                      // derived
    DerivedState Derived;                             // the engine's, kept between entries
    Byte Modified = 0;
    Byte ShowLabels = 0;
    Byte HelpMode = 0;
    Byte ShowRegions = 1; // a display choice of the player, never stored in a file
    Byte NotesMode = 0;   // empty cells show the player's notes in place of the labels
    Byte InfoPanelIncluded = 0;
    std::string InfoTitle;   // 8-bit characters as stored, at most 50
    std::string InfoWebsite; // at most 255
    std::int32_t InfoLeft = 0;
    std::int32_t InfoTop = 0;
};

// Box fields of a board kind; all 0 for an unknown kind.
struct BoxFields
{
    std::int32_t BoxesAcrossMinus1 = 0;
    std::int32_t BoxesDownMinus1 = 0;
    std::int32_t BoxWidthMinus1 = 0;
    std::int32_t BoxHeightMinus1 = 0;
};

struct CellPos
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const CellPos&) const = default;
};

// The board kinds a file may hold, by the number it stores in Kind. All that differs
// between kinds is in this table, so a new kind is a new row.
struct BoardKind
{
    std::int32_t Kind = 0;
    std::int32_t Size = 0;         // cells per side, and symbols
    BoxFields Boxes;               // for Orientation 0
    BoxFields TurnedBoxes;         // for any other Orientation
    int LabelRows = 0;             // lines of three candidate labels in an empty cell
    bool EdgesAreBoxLines = false; // the box lines' switch thickens the outer edges and draws
                                   // the frame; otherwise the edges stay thin under a frame
};
// The kind's row, or null for a number no file may hold.
const BoardKind* FindBoardKind(std::int32_t kind);

// The box fields of a kind and orientation; all 0 for an unknown kind.
BoxFields BoxShape(std::int32_t kind, Byte orientation);
// Whether grid line k (0 .. Size, counted from the top when horizontal, else from the left)
// of a board of this kind and orientation runs between boxes; false for an unknown kind.
bool IsBoxLine(std::int32_t kind, Byte orientation, int k, bool horizontal);
// First cell of the box holding (x, y).
CellPos BoxOrigin(const Board& board, std::int32_t x, std::int32_t y);
// First cell of the box in box column boxCol and box row boxRow.
CellPos BoxCell(const Board& board, std::int32_t boxCol, std::int32_t boxRow);

// A board record with every default of a new board. Without labelGrids, Candidates,
// RemovedMarks and Notes stay empty: most of a board's memory, which only the engine and the
// player use.
Board NewBoard(std::int32_t kind, std::int32_t cellsX, std::int32_t cellsY, std::int32_t symbolCount,
               Byte orientation, bool labelGrids = true);

// Model half of adding a board: appends a new board and returns its index. Clears the
// derived tables, which no longer describe the boards.
int AddBoard(Layout& layout, std::int32_t kind, std::int32_t cellsX, std::int32_t cellsY,
             std::int32_t symbolCount, Byte orientation);

// Model half of clearing the boards: empties Boards and BoardPositions and the tables
// derived from them. Links, regions, layout flags and the information panel stay.
void ClearBoards(Layout& layout);

// Board positions are in layout units: the layout manager's pixels, this many to a cell.
constexpr std::int32_t LayoutUnitsPerCell = 20;

// Where a board stands and its size in cells.
struct BoardFrame
{
    BoardPosition At; // top-left corner
    std::int32_t CellsX = 0;
    std::int32_t CellsY = 0;
    std::int32_t SymbolCount = 0;
};

// Which boards share cells and where: the links of each board, in ascending order of the
// other board, every overlapping pair once from each side; but a pile of more than 32 boards
// on one spot is linked one to the next, and only its first board to the boards around.
// Boards that merely touch share nothing; boards of different sizes are never linked. This
// is the layout manager's rule; everything that links boards uses it. Picture edges stay 0.
std::vector<BoardLinks> OverlapLinks(const std::vector<BoardFrame>& boards);

// Sets BoardLinks from BoardPositions by OverlapLinks.
void LinkOverlappingBoards(Layout& layout);

// The cell of the linked board that is the same physical cell as (x, y) of a board with
// symbolCount cells per side, or false when (x, y) lies outside the shared area.
bool MapLinkedCell(const SharedArea& area, std::int32_t symbolCount, std::int32_t x, std::int32_t y,
                   CellPos& other);

} // namespace quadrel
