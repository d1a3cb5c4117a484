// Pictures for paper and for other programs: PDF and SVG files of a layout, and pages for a
// printer, all drawn by the surface painter with text as text.
#pragma once

#include "model/LayoutModel.h"
#include "render/BoardRenderer.h"

#include <string>
#include <vector>

class QPagedPaintDevice;

namespace quadrel {

struct PictureOptions
{
    int cellPixels = CellPixels; // pixels a cell
    int dpi = 96;                // pixels an inch: the page's size in a PDF, the picture's in an SVG
    PaintStyle style;
};

// The largest cell render draws at, and its largest resolution.
constexpr int MaxPictureCellPixels = 1000;
constexpr int MaxPictureDpi = 2400;

// A PDF with one page per layout (the puzzle, then its solution, say), each page exactly the
// size of its picture. Written atomically: on failure the file there stays and message says why.
bool WritePicturePdf(const std::vector<const Layout*>& pages, const PictureOptions& options,
                     const std::string& path, std::string& message);

// An SVG of the layout's picture, written atomically.
bool WritePictureSvg(const Layout& layout, const PictureOptions& options, const std::string& path,
                     std::string& message);

// Each layout on a page of its own, as large as it fits inside the device's margins (cells
// at most about 15 mm), centred. False when a page could not be started or a layout does
// not fit at all.
bool PaintPages(QPagedPaintDevice& device, const std::vector<const Layout*>& pages, const PaintStyle& style);

} // namespace quadrel
