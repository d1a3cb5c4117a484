// The builder's board pictures: plain, highlighted (red frame under the mouse) and, in
// Regions mode, the picture with the regions painted in. Drawn on QImages, no widgets.
#pragma once

#include "builder/BoardGeometry.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace quadrel::builder {

struct BoardPictures
{
    QImage HighlightedPicture;
    QImage PlainPicture;
    QImage RegionPicture; // exists while the "Regions" window is open
    bool Used = false;
};

// The button-face system colour, which an unchosen swatch applies.
constexpr std::int32_t ButtonFaceColor = static_cast<std::int32_t>(0xFF00000Fu);

// An empty n x n grid, with the thick box lines when thickLines is set.
void DrawBlankBoard(BoardPictures& pictures, int n, bool thickLines);

// The board with its colours, borders, grid and box lines.
void RenderBoard(BoardPictures& pictures, const PlacedBoard& board);

// How much of its region's colour a region cell takes over the cell's own fill; the
// selected region's cells take more.
constexpr double RegionShare = 0.45;
constexpr double SelectedRegionShare = 0.7;
// The fill of a cell of region r (0-based) whose own fill is cell.
QColor RegionTint(const QColor& cell, int r, bool selected);

// Paints region r's cells (and their twins) onto the region pictures, tinted with the
// region's colour; the cells of the selected region carry a white dot.
void DrawRegion(std::vector<BoardPictures>& pictures, const BuilderLayout& layout, int r, bool selected);

// Grid and custom borders over the region pictures, so the fills do not hide them.
void DrawGridAndBorders(std::vector<BoardPictures>& pictures, const BuilderLayout& layout, bool boxLines);

// Fresh region pictures from the plain ones with every region drawn, the selected one
// (or -1) on top.
void RedrawRegionPictures(std::vector<BoardPictures>& pictures, const BuilderLayout& layout, int selected,
                          bool boxLines);

} // namespace quadrel::builder
