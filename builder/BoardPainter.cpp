/*
 * Draws the builder's board pictures with Qt. DrawBoardPicture fills each cell with its colour and
 * draws the custom borders clipped to the cell. It then draws the grid with box lines four pixels
 * wide, and optionally a red frame. DrawRegionPicture starts from an unframed board picture and
 * paints each region's cells with the region's colour mixed into the cell colour. It repaints the
 * selected region last so it shows on top, then draws the grid and borders again over the fills.
 */
#include "builder/BoardPainter.h"

#include "render/StoredColor.h"

#include <QPainter>

namespace quadrel::builder {

namespace {

const QColor FrameRed(255, 0, 0);

void Line(QPainter& p, int width, const QColor& color, int x1, int y1, int x2, int y2)
{
    // Flat caps end each line at its endpoints instead of letting it reach half the width past
    // them.
    QPen pen(color);
    pen.setWidth(width);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
}

// The n + 1 lines each way; thick(k, horizontal) picks the width-4 ones.
template <class Thick> void GridLines(QPainter& p, int n, int width, int height, Thick thick)
{
    // n is the larger cell count and each line spans the whole picture, so a 6x9 board draws ten
    // lines each way; lines beyond the picture's edge draw nothing.
    for (int k = 0; k <= n; ++k) {
        Line(p, thick(k, true) ? 4 : 1, Qt::black, 0, k * BuilderCellPixels, width, k * BuilderCellPixels);
        Line(p, thick(k, false) ? 4 : 1, Qt::black, k * BuilderCellPixels, 0, k * BuilderCellPixels, height);
    }
}

void RedFrame(QPainter& p, int w, int h)
{
    // Width-2 lines set one pixel in, so the whole frame lies inside the image.
    Line(p, 2, FrameRed, 1, 1, w, 1);
    Line(p, 2, FrameRed, 1, h - 1, w, h - 1);
    Line(p, 2, FrameRed, 1, 1, 1, h);
    Line(p, 2, FrameRed, w - 1, 1, w - 1, h - 1);
}

QImage WhiteImage(int w, int h)
{
    // At least 1x1, so a board with no cells still yields a usable image.
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QColor CellFill(const PlacedBoard& b, int x, int y)
{
    return b.UseCellColors ? ToQColor(b.CellColors[x][y]) : QColor(Qt::white);
}

} // namespace

QImage DrawBoardPicture(const PlacedBoard& b, bool framed)
{
    const int w = b.pixelWidth();
    const int h = b.pixelHeight();
    auto thick = [&](int k, bool horizontal) {
        return b.DrawBoxLines != 0 && IsBoxLine(b.Kind, b.Orientation, k, horizontal);
    };
    QImage image = WhiteImage(w, h);
    QPainter p(&image);
    // Cells are filled before the grid lines are drawn, so the grid stays on top of the fills.
    for (int x = 0; x < b.CellsX; ++x)
        for (int y = 0; y < b.CellsY; ++y) {
            const int left = x * BuilderCellPixels;
            const int top = y * BuilderCellPixels;
            p.fillRect(left, top, BuilderCellPixels, BuilderCellPixels, CellFill(b, x, y));
            // Thick borders on the cell's inner side; a line at the far edge shows half.
            p.setClipRect(left, top, BuilderCellPixels, BuilderCellPixels);
            const auto& edge = b.Borders[x][y];
            // Edge 0 is the cell's top, 1 its bottom, 2 its left and 3 its right.
            if (edge[0])
                Line(p, 4, Qt::black, left + 1, top + 1, left + 20, top + 1);
            if (edge[1])
                Line(p, 4, Qt::black, left + 1, top + 20, left + 20, top + 20);
            if (edge[2])
                Line(p, 4, Qt::black, left + 1, top + 1, left + 1, top + 20);
            if (edge[3])
                Line(p, 4, Qt::black, left + 20, top + 1, left + 20, top + 20);
            // Clipping is turned off again before the next cell and before the grid lines.
            p.setClipping(false);
        }
    GridLines(p, std::max(b.CellsX, b.CellsY), w, h, thick);
    if (framed)
        RedFrame(p, w, h);
    return image;
}

namespace {

void MarkCell(QPainter& p, int x, int y, const QColor& fill, bool selected)
{
    p.fillRect(x * BuilderCellPixels, y * BuilderCellPixels, BuilderCellPixels, BuilderCellPixels, fill);
    if (selected) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        // A 10-pixel circle centred in the cell marks a cell of the selected region.
        p.drawEllipse(QRect(x * BuilderCellPixels + 5, y * BuilderCellPixels + 5, 10, 10));
    }
}

bool HoldsCell(const BuilderLayout& layout, int b, int x, int y)
{
    if (b < 0 || static_cast<std::size_t>(b) >= layout.Boards.size())
        return false;
    const auto& board = layout.Boards[static_cast<std::size_t>(b)];
    return x >= 0 && y >= 0 && x < board.CellsX && y < board.CellsY;
}

// The grid lines and custom borders again over the region fills, so the fills hide neither.
void GridAndBorders(QPainter& p, const PlacedBoard& b, bool boxLines)
{
    GridLines(p, std::max(b.CellsX, b.CellsY), b.pixelWidth(), b.pixelHeight(), [&](int k, bool horizontal) {
        return boxLines && IsBoxLine(b.Kind, b.Orientation, k, horizontal);
    });
    for (int x = 0; x < b.CellsX; ++x)
        for (int y = 0; y < b.CellsY; ++y) {
            const auto& edge = b.Borders[x][y];
            // Lines of width 3, unclipped, set one pixel in from each edge of the cell.
            const int l = x * BuilderCellPixels + 1;
            const int t = y * BuilderCellPixels + 1;
            const int r = x * BuilderCellPixels + 19;
            const int bt = y * BuilderCellPixels + 19;
            if (edge[0])
                Line(p, 3, Qt::black, l, t, r, t);
            if (edge[1])
                Line(p, 3, Qt::black, l, bt, r, bt);
            if (edge[2])
                Line(p, 3, Qt::black, l, t, l, bt);
            if (edge[3])
                Line(p, 3, Qt::black, r, t, r, bt);
        }
}

} // namespace

QColor RegionTint(const QColor& cell, int r, bool selected)
{
    const QColor region = ToQColor(RegionColor(r + 1).color);
    const double share = selected ? SelectedRegionShare : RegionShare;
    // Mixes each channel linearly and rounds. For example, a share of 0.25 applied to a white cell
    // and a region channel of 0 gives 255 * 0.75 + 0.5, so 191. Region index r uses the colour of
    // number r + 1.
    auto mix = [&](int a, int b) { return static_cast<int>(a * (1 - share) + b * share + 0.5); };
    return QColor(mix(cell.red(), region.red()), mix(cell.green(), region.green()),
                  mix(cell.blue(), region.blue()));
}

QImage DrawRegionPicture(const BuilderLayout& layout, int board, int selected, bool boxLines)
{
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size())
        return {};
    const PlacedBoard& b = layout.Boards[static_cast<std::size_t>(board)];
    QImage image = DrawBoardPicture(b, false);
    QPainter p(&image);
    const auto paintRegion = [&](int r, bool isSelected) {
        if (r < 0 || static_cast<std::size_t>(r) >= layout.Regions.size())
            return;
        for (const RegionCell& slot : layout.Regions[static_cast<std::size_t>(r)]) {
            if (IsEmptySlot(slot) || !HoldsCell(layout, slot.Board, slot.X, slot.Y))
                continue;
            // Only a slot on this board or on a linked one can reach this picture.
            const bool linked = static_cast<std::size_t>(slot.Board) < layout.Links.size() &&
                                !layout.Links[static_cast<std::size_t>(slot.Board)].LinkedBoards.empty();
            // The slot's board only has to have some link, not one to this board; CellCopies below
            // keeps just the copies that lie here.
            if (slot.Board != board && !linked)
                continue;
            // The cell's own colour shows through, so colours and regions can be told apart.
            const QColor fill = RegionTint(
                CellFill(layout.Boards[static_cast<std::size_t>(slot.Board)], slot.X, slot.Y), r, isSelected);
            // Marks every copy on this board, including the slot's own cell when it is on this
            // board.
            for (const CellRef& copy : CellCopies(layout, slot.Board, slot.X, slot.Y))
                if (copy.board == board)
                    MarkCell(p, copy.x, copy.y, fill, isSelected);
        }
    };
    for (std::size_t r = 0; r < layout.Regions.size(); ++r)
        paintRegion(static_cast<int>(r), static_cast<int>(r) == selected);
    // The selected region is painted again after all the others, so its cells win where regions
    // share a cell; an out-of-range selection paints nothing here.
    paintRegion(selected, true);
    // Grid lines and borders go last, over the region fills.
    GridAndBorders(p, b, boxLines);
    return image;
}

} // namespace quadrel::builder
