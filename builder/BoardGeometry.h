// The layout manager's model: its boards, where they stand, which of their cells coincide,
// and the custom regions. Plain C++ so that every rule here is tested without a window.
//
// The builder places boards on a surface of 20-pixel cells. A board's position is the
// top-left corner of its picture on the surface, in pixels, independent of how far the
// surface is scrolled. Two boards overlap when their pictures share cells; the links say
// where (SharedArea fields are 1-based, LinkedBoards holds 1-based board numbers), and a
// colour, border or region slot given to a shared cell must reach its twin on the other
// board.
//
// A region is a list of slots, one per symbol of board 1. A slot names a cell by 0-based
// board, column and row, or is empty (all three -1). Region number n is entry n - 1.
#pragma once

#include "model/LayoutModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quadrel::builder {

constexpr int BuilderCellPixels = LayoutUnitsPerCell;
// Every board costs two full pictures, so a file may not ask for any number of them.
constexpr std::size_t MaxLoadedBoards = MaxBoards;
constexpr std::int32_t SpaceSymbol = 32;

// One board of the builder: the model's board face where the layout manager's surface
// shows it. The widget side owns the board's panel and pictures; PosX and PosY are the
// panel's position on the surface.
struct PlacedBoard : BoardFace, BoardPosition
{
    int pixelWidth() const { return CellsX * BuilderCellPixels; }
    int pixelHeight() const { return CellsY * BuilderCellPixels; }
    bool operator==(const PlacedBoard&) const = default;
};

struct BuilderLayout
{
    std::vector<PlacedBoard> Boards;
    std::vector<BoardLinks> Links; // derived; valid after ComputeBoardLinks
    std::vector<Region> Regions;
    Byte HasCustomRegions = 0;
    Byte NoStandardBoxes = 0;
    bool Modified = false;
};

// A new board with every default: white cells, no borders, symbols all spaces.
PlacedBoard MakeBoard(std::int32_t cellsX, std::int32_t cellsY, std::int32_t symbolCount, std::int32_t kind,
                      Byte orientation, Byte drawBoxLines, Byte useCellColors);

// Where a panel at (left, top) of the visible part of the surface lands on the 20-pixel
// grid when the surface is scrolled by (h, v): the nearest grid line on the surface, so a
// drop a pixel or two short still lands where the user aimed.
struct PixelPos
{
    int left = 0;
    int top = 0;
    bool operator==(const PixelPos&) const = default;
};
PixelPos SnapToGrid(PixelPos visible, int h, int v);

// Where the surface shows the boards. A file may put boards left of or above the origin,
// or millions of pixels apart, and a scrolling widget reaches neither; so along each axis
// the surface shows a board at its stored position minus a shift. The stretch that starts
// with the first board (or the origin, whichever comes first) is shown from 0 on, and an
// empty stretch between boards longer than MaxShownGap is shown only that long, so a far
// board is a short scroll away. A layout of the first quadrant without such stretches is
// shown as stored. Stored positions never change by being shown.
constexpr int MaxShownGap = 2000;
// Whatever the file holds, the surface stays within what a widget can be.
constexpr std::int64_t MaxShownLength = 8'000'000;

class SurfaceAxis
{
public:
    struct Span
    {
        std::int64_t start = 0;
        std::int64_t length = 0;
    };
    // The map for boards covering these spans along the axis.
    static SurfaceAxis Fit(std::vector<Span> spans);
    int Shown(std::int32_t stored) const;
    // Where a panel shown at `shown` stands: measured from the nearest board stretch at
    // or before it, so a drop in a shortened stretch keeps its distance to the board left
    // of (or above) it.
    std::int32_t Stored(int shown) const;
    // The shown end of the last board.
    int Length() const { return m_length; }

private:
    struct Piece
    {
        std::int64_t stored = 0;
        std::int64_t shown = 0;
    };
    std::vector<Piece> m_pieces{Piece{}}; // ascending in both
    int m_length = 0;
};

struct SurfaceMap
{
    SurfaceAxis x;
    SurfaceAxis y;
    PixelPos Shown(const PlacedBoard& board) const { return {x.Shown(board.PosX), y.Shown(board.PosY)}; }
    PixelPos Stored(PixelPos shown) const { return {x.Stored(shown.left), y.Stored(shown.top)}; }
};
// keep: a stored point that stays on the surface too, so that the boards do not jump when
// the first one moves away from the corner.
SurfaceMap FitSurfaceMap(const BuilderLayout& layout, PixelPos keep = {});

// Where a new board of width x height pixels goes: right of the last board, else below it,
// else the first free place of a grid of board-sized steps; never on top of another board.
// Without boards, the origin.
PixelPos FreeSpotForNewBoard(const BuilderLayout& layout, int width, int height);

// Whether two layouts hold the same boards, regions and flags (links and Modified aside).
bool SameLayout(const BuilderLayout& a, const BuilderLayout& b);

// Recomputes BoardLinks from the boards' positions and sizes (OverlapLinks), with the
// pictures' edges.
void ComputeBoardLinks(BuilderLayout& layout);

// The cell of a linked board on the same spot as (x, y) of board; with several, the one
// of the last matching link. Uses the links of the last ComputeBoardLinks.
std::optional<CellRef> FindTwinCell(const BuilderLayout& layout, int board, int x, int y);

// The cell and every copy of it: the cells joined to it through links, also over boards in
// between (boards piled on one spot are linked one to the next). Empty for a cell outside
// the boards. Uses the links of the last ComputeBoardLinks.
std::vector<CellRef> CellCopies(const BuilderLayout& layout, int board, int x, int y);

// Gives every copy of (x, y) of board the colour and the four border flags of that cell.
// Returns the boards that changed, for redrawing.
std::vector<int> CopyToTwinCells(BuilderLayout& layout, int board, int x, int y);

// Removes board index and its links; regions forget the board: slots on it are emptied
// and slots on later boards follow their board's new index.
void DeleteBoard(BuilderLayout& layout, int index);

// What deleting a board takes with it: its coloured cells, its borders, and the cells the
// regions hold on it (1-based region numbers, ascending).
struct BoardLosses
{
    bool colours = false;
    bool borders = false;
    std::vector<int> regions;
    bool any() const { return colours || borders || !regions.empty(); }
};
BoardLosses DeletionLosses(const BuilderLayout& layout, int board);

// Region colours by number: n mod 10 picks one of ten colours; negative numbers give white.
struct NamedColor
{
    const char* name;
    std::int32_t color;
};
NamedColor RegionColor(int n);

inline bool IsEmptySlot(const RegionCell& c)
{
    return c.X == -1 || c.Y == -1;
}

// How many of the region's slots hold a cell.
int FilledSlots(const Region& region);

// Whether a cell of board may join region: a region is a unit of its boards, so its size
// must be the board's symbol count (a 6-slot region cannot take cells of a 9x9 board).
bool FitsRegion(const BuilderLayout& layout, int region, int board);

// Appends a region of SymbolCount-of-board-1 empty white slots; false without boards.
bool AddRegion(BuilderLayout& layout);

// Removes region index; later regions move down and take their new number's colour.
void DeleteRegion(BuilderLayout& layout, int index);

// Toggles (x, y) of board in region index: a member slot is emptied, otherwise the cell
// fills the first empty slot, if any. A shared cell that the region already holds under
// one of its copies' coordinates toggles that entry, so the region never holds it twice. A cell of
// a board whose size differs from the region's is not added.
enum class RegionClick
{
    Nothing, // no such region or cell
    Added,
    Removed,
    Full,
    DoesNotFit,
};
RegionClick RegionCellClick(BuilderLayout& layout, int region, int board, int x, int y);

// The first region with an empty slot, or -1 when every region is complete.
int FirstIncompleteRegion(const BuilderLayout& layout);

// The information block of a file, with its text as UTF-8.
struct InfoBlock
{
    bool Included = false;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::string Title;
    std::string Website;
    bool operator==(const InfoBlock&) const = default;
};

// The file's view of the builder's layout: zero values, no locks, the links as computed.
Layout ToFileLayout(const BuilderLayout& layout, const InfoBlock& info);

// The builder's view of a file: values and locks dropped, positions as stored. The links
// are recomputed from the positions.
BuilderLayout FromFileLayout(const Layout& file);
InfoBlock InfoFromFile(const Layout& file);

} // namespace quadrel::builder
