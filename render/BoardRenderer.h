// The board renderer: turns a board of the layout model into the picture the player shows,
// and draws the same board on any painter (printer, PDF, SVG).
//
// Every board is drawn completely anew from the model, 30 pixels per cell on the screen: cell backgrounds
// (cell colours, the locked shade, the help-mode red and silver), the values in the number font (givens
// black, the player's entries in the entry ink), the candidate labels of empty cells while labels are
// shown, then the grid and box lines, the outer frame and the custom borders, and on top the outlines of
// the custom regions while ShowRegions is set.
//
// The screen's pictures write their text from cached glyph images; every other device gets
// text as text, clipped where those images end, so the two agree pixel for pixel on an
// image. Only QtGui is needed (QImage, QPainter, QFont), so the player, the command-line
// tool and the tests share one renderer; a QGuiApplication on the offscreen platform is enough.
// Everything here runs on the thread that owns the QGuiApplication.
#pragma once

#include "model/LayoutModel.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstdint>

namespace quadrel {

constexpr int CellPixels = 30;     // one cell on the player's surface
constexpr int LayoutUnitSize = 20; // one cell in stored positions (the layout manager's grid)

// The zoom limits of the player, as cell sizes: 50 % and 400 % of CellPixels.
constexpr int MinCellPixels = CellPixels / 2;
constexpr int MaxCellPixels = CellPixels * 4;

// Stored layout position to player pixels: (p div 20) x cellPixels, truncating toward zero.
// Saturates instead of overflowing for positions no layout manager produces.
int GridToPixel(std::int32_t p, int cellPixels = CellPixels);

// Top-left pixel of a board's picture on the surface: GridToPixel of its stored position,
// plus one.
QPoint BoardPixelPosition(const Layout& layout, int board, int cellPixels = CellPixels);

// The cell colour as shown (render/StoredColor.h) with red, green and blue each lowered by 25
// where above 25.
std::int32_t LockedShade(std::int32_t bgr);

// The text for value v (1-based): the board's symbol character when it uses symbols,
// else the decimal number.
QString SymbolText(const Board& board, int value);

// "MS Sans Serif", bold, black, pixel height 20 (15 point at 96 dpi) at actual size; DejaVu
// Sans where it is missing. Other cell sizes scale the height with the cell.
QFont NumberFont(int cellPixels = CellPixels);
// The number font's family, bold, pixel height 8 (6 point at 96 dpi) at actual size. Drawn
// in blue.
QFont LabelFont(int cellPixels = CellPixels);

// The ink of a value the player entered; givens (locked values) are black. Black here too
// gives the plain look of older versions.
inline const QColor EntryInk(0, 70, 200);

// Where value's label sits inside its cell (from the cell's top left) on a board drawn
// cellPixels to the cell: labels stand three to a line, so a chain drawn over the board can
// run from label to label.
QPointF LabelCentre(const Board& board, int value, int cellPixels = CellPixels);

// How a board is drawn beyond what the layout says; the default is the screen's look.
struct PaintStyle
{
    bool blackAndWhite = false; // white cells, black labels and region outlines
    int lineWeight = 1;         // every line this many times as wide (large print)
    bool textAsText = false;    // on an image too, where the screen's glyph images serve otherwise
    QColor entryInk = EntryInk; // the player's entries; black and white draws them black
};

// Draws the board with its top-left corner at the painter's origin, cellPixels device units
// to the cell (any size), text as text, so a PDF's digits can be searched and copied. Draws
// nothing for a board RedrawBoard would not draw. On an image, at the screen's cell sizes and
// colours, the pixels are RedrawBoard's.
void PaintBoard(QPainter& p, const Layout& layout, int board, int cellPixels, const PaintStyle& style = {});

// Outlines every custom region on one board, for a painter whose origin is the board's
// top-left corner and whose cells are cellPixels wide: a line just inside the region
// wherever a cell of it borders a cell outside it (or the board's edge). A cell the region
// names on another board counts on this board too where the two boards share it, so a
// region across boards is outlined on each.
void DrawRegionOutlines(QPainter& p, const Layout& layout, int board, int cellPixels = CellPixels,
                        const PaintStyle& style = {});

// The picture of one board as the player shows it, drawn as its Kind says; a null image
// for an unknown kind or a board index out of range. Reads ShowLabels, HelpMode,
// ShowRegions and NotesMode (empty cells then show the player's notes, not the labels).
// A zoomed picture is drawn anew at its cell size (clamped to MinCellPixels ..
// MaxCellPixels) with fonts and lines to match, so it stays sharp.
QImage RedrawBoard(const Layout& layout, int board, int cellPixels = CellPixels,
                   const QColor& entryInk = EntryInk);

// A digest of everything RedrawBoard reads for the board, including the two display flags:
// equal digests give equal pictures, so a caller may skip redrawing an unchanged board.
// The regions are left out, as they stay fixed while a layout is open; a caller that loads
// another layout draws its boards anew.
std::uint64_t RenderSignature(const Layout& layout, int board);

// The largest surface ComposeSurface draws, per side; boards beyond it are cut off.
constexpr int MaxSurfacePixels = 8192;

// The whole surface as the player shows it right after a load: teal background and every
// board picture at BoardPixelPosition, in file order, so later boards lie on top. The
// image reaches one pixel past the right and bottom board edges (or is 1 x 1 without
// boards). The information panel is not part of it.
QImage ComposeSurface(const Layout& layout);

} // namespace quadrel
