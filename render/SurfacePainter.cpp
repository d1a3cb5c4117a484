/*
 * Works out where the boards and the information panel go at one cell size, and paints them there.
 * PlanSurface takes each board's corner from SurfaceGrid, sizes the panel from its texts and
 * places it through NearestFreeSpot against the board rectangles, then sets the surface size.
 * PaintSurface only follows a finished plan. FitCellPixels replans at falling cell sizes until the
 * surface fits an area, and PaintFitted centres that plan in the area.
 */
#include "render/SurfacePainter.h"

#include "model/Windows1252.h"
#include "render/FreeSpot.h"
#include "render/SurfaceGrid.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace quadrel {

namespace {

// The panel's texts, measured at actual size as the player's labels are placed.
struct PanelText
{
    QFont title;
    QFont caption;
    QFont website;
};

// Each font starts as NumberFont without bold. Its size is the actual-size size scaled and rounded
// to nearest, and never below one pixel: at twice actual size, 12 becomes (24·CellPixels +
// CellPixels/2)/CellPixels = 24.
PanelText PanelFonts(int cellPixels)
{
    const auto pixels = [cellPixels](int atActualSize) {
        return std::max(1, (atActualSize * cellPixels + CellPixels / 2) / CellPixels);
    };
    PanelText fonts{NumberFont(cellPixels), NumberFont(cellPixels), NumberFont(cellPixels)};
    fonts.title.setBold(false);
    fonts.title.setPixelSize(pixels(12));
    fonts.caption = fonts.title;
    fonts.website.setBold(false);
    fonts.website.setUnderline(true);
    fonts.website.setPixelSize(pixels(11));
    return fonts;
}

// Layout texts are held as Windows-1252 bytes and are turned into UTF-8 before QString reads them,
// so accented letters show.
QString FileText(const std::string& bytes)
{
    return QString::fromStdString(Windows1252ToUtf8(bytes));
}

int Scale(int atActualSize, int cellPixels)
{
    // Multiplied in long long so that large cell sizes cannot overflow int before the division,
    // which truncates toward zero.
    return static_cast<int>(static_cast<long long>(atActualSize) * cellPixels / CellPixels);
}

void PaintPanel(QPainter& p, const Layout& layout, const QRect& panel, int cellPixels,
                const PaintStyle& style)
{
    const PanelText fonts = PanelFonts(cellPixels);
    const int frame = std::max(1, Scale(2, cellPixels));
    p.save();
    p.fillRect(panel, style.blackAndWhite ? QColor(Qt::white) : QColor(0, 0x80, 0x80));
    p.setPen(QPen(Qt::black, frame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the rectangle's edge, so the rectangle is pulled in by half the pen
    // width to keep the whole frame inside panel.
    p.drawRect(QRectF(panel).adjusted(frame / 2.0, frame / 2.0, -frame / 2.0, -frame / 2.0));
    const int left = panel.left() + Scale(8, cellPixels);
    p.setFont(fonts.title);
    p.setPen(Qt::black);
    // drawText puts the baseline at the point, so the ascent is added to place the title's top 8
    // units below the panel's top.
    p.drawText(
        QPoint(left, panel.top() + Scale(8, cellPixels) + QFontMetrics(fonts.title, p.device()).ascent()),
        FileText(layout.InfoTitle));
    const QString caption = QStringLiteral("Website: ");
    const int line = panel.top() + Scale(24, cellPixels) + QFontMetrics(fonts.caption, p.device()).ascent();
    p.setFont(fonts.caption);
    p.drawText(QPoint(left, line), caption);
    p.setFont(fonts.website);
    p.setPen(style.blackAndWhite ? QColor(0x60, 0x60, 0x60) : QColor(0xC0, 0xC0, 0xC0));
    p.drawText(QPoint(left + QFontMetrics(fonts.caption, p.device()).horizontalAdvance(caption), line),
               FileText(layout.InfoWebsite));
    p.restore();
}

// The panel is at least its stored size, scaled. It grows wider when the title or the website
// line, each starting 8 units in, would come closer than 10 units to the right edge.
QSize PanelSize(const Layout& layout, int cellPixels)
{
    const PanelText fonts = PanelFonts(cellPixels);
    const int captionWidth = QFontMetrics(fonts.caption).horizontalAdvance(QStringLiteral("Website: "));
    const int right = std::max(
        Scale(8, cellPixels) + QFontMetrics(fonts.title).horizontalAdvance(FileText(layout.InfoTitle)),
        Scale(8, cellPixels) + captionWidth +
            QFontMetrics(fonts.website).horizontalAdvance(FileText(layout.InfoWebsite)));
    return {std::max(Scale(InfoPanelWidth, cellPixels), right + Scale(10, cellPixels)),
            std::max(1, Scale(InfoPanelHeight, cellPixels))};
}

} // namespace

SurfacePlan PlanSurface(const Layout& layout, int cellPixels)
{
    SurfacePlan plan;
    plan.cellPixels = std::max(1, cellPixels);
    const SurfaceGrid grid(layout);
    long long right = 1, bottom = 1;
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const Board& b = layout.Boards[i];
        // A board whose kind FindBoardKind does not know keeps its index in boards, but its
        // rectangle is empty. It adds nothing to the size, and PaintSurface skips it.
        const bool drawn = FindBoardKind(b.Kind) != nullptr;
        const QRect at = drawn ? QRect(grid.BoardAt(static_cast<int>(i), plan.cellPixels),
                                       QSize(b.CellsX * plan.cellPixels, b.CellsY * plan.cellPixels))
                               : QRect();
        plan.boards.push_back(at);
        if (!at.isEmpty()) {
            right = std::max<long long>(right, at.x() + at.width() + 1LL);
            bottom = std::max<long long>(bottom, at.y() + at.height() + 1LL);
        }
    }
    if (layout.InfoPanelIncluded) {
        const QRect wanted(grid.PanelAt(layout, plan.cellPixels), PanelSize(layout, plan.cellPixels));
        // The panel keeps its measured size. Only its corner comes from NearestFreeSpot, which is
        // given the board rectangles and a gap of InfoPanelGap units, at least one pixel.
        plan.panel =
            QRect(NearestFreeSpot(wanted, plan.boards, std::max(1, Scale(InfoPanelGap, plan.cellPixels))),
                  wanted.size());
        right = std::max<long long>(right, plan.panel.right() + 1LL);
        bottom = std::max<long long>(bottom, plan.panel.bottom() + 1LL);
    }
    plan.size = QSize(static_cast<int>(std::min<long long>(right, MaxSurfaceExtent)),
                      static_cast<int>(std::min<long long>(bottom, MaxSurfaceExtent)));
    return plan;
}

void PaintSurface(QPainter& p, const Layout& layout, const SurfacePlan& plan, const PaintStyle& style)
{
    for (std::size_t i = 0; i < plan.boards.size(); ++i) {
        if (plan.boards[i].isEmpty())
            continue;
        p.save();
        // PaintBoard draws from the painter's origin, so each board is translated to its corner
        // inside save and restore, which keeps the translations from piling up.
        p.translate(plan.boards[i].topLeft());
        PaintBoard(p, layout, static_cast<int>(i), plan.cellPixels, style);
        p.restore();
    }
    if (!plan.panel.isEmpty())
        PaintPanel(p, layout, plan.panel, plan.cellPixels, style);
}

int FitCellPixels(const Layout& layout, const QSizeF& area, int maxCellPixels)
{
    // The size grows with the cell size, nearly in proportion: guess from actual size, then
    // step down until it fits.
    const SurfacePlan actual = PlanSurface(layout, CellPixels);
    // The ratio of the area to the actual-size surface: an area 300 wide for a surface 600 wide
    // gives 0.5.
    const double scale = std::min(area.width() / actual.size.width(), area.height() / actual.size.height());
    // One above the guess, so the descent starts at or above the fitting size. The clamp keeps it
    // between 0 and maxCellPixels.
    int cell = std::clamp(static_cast<int>(scale * CellPixels) + 1, 0, std::max(0, maxCellPixels));
    while (cell > 0) {
        const QSize size = PlanSurface(layout, cell).size;
        if (size.width() <= area.width() && size.height() <= area.height())
            break;
        // Above 64 the step is a sixteenth, which keeps the number of plans small: 128 goes to
        // 120, and 64 goes to 63.
        cell = cell > 64 ? cell * 15 / 16 : cell - 1;
    }
    return cell;
}

bool PaintFitted(QPainter& p, const QRectF& area, const Layout& layout, const PaintStyle& style,
                 int maxCellPixels)
{
    const int cell = FitCellPixels(layout, area.size(), maxCellPixels);
    if (cell < 1)
        return false;
    const SurfacePlan plan = PlanSurface(layout, cell);
    p.save();
    // Half the leftover space goes on each side. The plan fits, so neither offset is negative.
    p.translate(area.left() + (area.width() - plan.size.width()) / 2,
                area.top() + (area.height() - plan.size.height()) / 2);
    PaintSurface(p, layout, plan, style);
    p.restore();
    return true;
}

} // namespace quadrel
