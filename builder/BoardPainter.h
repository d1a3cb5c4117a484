// The builder's board pictures: plain, framed in red (the board under the mouse) and, in
// Regions mode, with the regions painted in. Drawn on QImages, no widgets; the surface asks
// for a picture only when its board comes into sight, so a layout of thousands of boards
// holds pictures for the screen and not for every board.
#pragma once

#include "builder/BoardGeometry.h"

#include <QColor>
#include <QImage>

namespace quadrel::builder {

// The button-face system colour, which an unchosen swatch applies.
constexpr std::int32_t ButtonFaceColor = static_cast<std::int32_t>(0xFF00000Fu);

// The board with its colours, borders, grid and box lines; framed: with the red frame of
// the board under the mouse.
QImage DrawBoardPicture(const PlacedBoard& board, bool framed);

// How much of its region's colour a region cell takes over the cell's own fill; the
// selected region's cells take more.
constexpr double RegionShare = 0.45;
constexpr double SelectedRegionShare = 0.7;
// The fill of a cell of region r (0-based) whose own fill is cell.
QColor RegionTint(const QColor& cell, int r, bool selected);

// The plain picture of board with every region's cells on it tinted with the region's
// colour, a shared cell also where a region holds one of its copies; the selected region
// (or -1) on top, its cells carrying a white dot. Grid and custom borders go over the fills.
QImage DrawRegionPicture(const BuilderLayout& layout, int board, int selected, bool boxLines);

} // namespace quadrel::builder
