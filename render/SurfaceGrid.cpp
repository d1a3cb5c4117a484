#include "render/SurfaceGrid.h"

#include "render/BoardRenderer.h"

#include <algorithm>

namespace quadrel {

namespace {

// The least a shortened gap keeps: enough to tell the boards apart. With so many boards
// that even this does not fit, the last ones lie at the surface's far edge.
constexpr long long KeptGapCells = 3;
// The panel is 270 pixels wide and 49 high at actual size; it counts as that many cells.
constexpr long long PanelCellsWide = 9;
constexpr long long PanelCellsHigh = 2;

// Stored layout units to cells, truncating toward zero as GridToPixel does.
long long CellOf(std::int32_t units)
{
    return units / LayoutUnitSize;
}

// Panel pixels at actual size to cells, rounding down so a panel left of a board stays left.
long long PanelCellOf(std::int32_t pixels)
{
    return pixels >= 0 ? pixels / CellPixels
                       : -((-static_cast<long long>(pixels) + CellPixels - 1) / CellPixels);
}

int ToWidgetCoordinate(long long pixels)
{
    return static_cast<int>(std::clamp<long long>(pixels, 0, MaxSurfaceExtent));
}

} // namespace

void SurfaceGrid::Axis::Build(std::vector<Span> spans)
{
    m_origin = 0;
    m_gapEnds.clear();
    m_removed.clear();
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    if (!spans.empty())
        m_origin = std::min(0LL, spans.front().start);
    std::vector<Span> gaps;
    long long reached = m_origin;
    for (const Span& span : spans) {
        if (span.start > reached)
            gaps.push_back({reached, span.start});
        reached = std::max(reached, span.end);
    }
    // Only gaps longer than some length are shortened, and only to that length: the
    // longest that lets the surface fit at the largest zoom. An ordinary layout keeps all.
    const long long limit = (MaxSurfaceExtent - 2) / MaxCellPixels;
    const auto length = [&](long long kept) {
        long long total = reached - m_origin;
        for (const Span& gap : gaps)
            total -= std::max(0LL, gap.end - gap.start - kept);
        return total;
    };
    if (length(reached - m_origin) <= limit)
        return;
    long long kept = KeptGapCells, tooLong = reached - m_origin;
    while (tooLong - kept > 1) {
        const long long middle = kept + (tooLong - kept) / 2;
        (length(middle) <= limit ? kept : tooLong) = middle;
    }
    long long removed = 0;
    for (const Span& gap : gaps)
        if (gap.end - gap.start > kept) {
            removed += gap.end - gap.start - kept;
            m_gapEnds.push_back(gap.end);
            m_removed.push_back(removed);
        }
}

long long SurfaceGrid::Axis::Map(long long cell) const
{
    const auto after = std::upper_bound(m_gapEnds.begin(), m_gapEnds.end(), cell);
    const long long removed =
        after == m_gapEnds.begin() ? 0 : m_removed[static_cast<std::size_t>(after - m_gapEnds.begin() - 1)];
    return cell - m_origin - removed;
}

SurfaceGrid::SurfaceGrid(const Layout& layout)
{
    std::vector<Axis::Span> across, down;
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const BoardPosition pos =
            i < layout.BoardPositions.size() ? layout.BoardPositions[i] : BoardPosition{};
        m_cellX.push_back(CellOf(pos.PosX));
        m_cellY.push_back(CellOf(pos.PosY));
        across.push_back({m_cellX.back(), m_cellX.back() + std::max(1, layout.Boards[i].CellsX)});
        down.push_back({m_cellY.back(), m_cellY.back() + std::max(1, layout.Boards[i].CellsY)});
    }
    if (layout.InfoPanelIncluded != 0) {
        const long long left = PanelCellOf(layout.InfoLeft), top = PanelCellOf(layout.InfoTop);
        across.push_back({left, left + PanelCellsWide});
        down.push_back({top, top + PanelCellsHigh});
    }
    m_x.Build(across);
    m_y.Build(down);
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        m_boardsWide = std::max(m_boardsWide, m_x.Map(m_cellX[i]) + layout.Boards[i].CellsX);
        m_boardsHigh = std::max(m_boardsHigh, m_y.Map(m_cellY[i]) + layout.Boards[i].CellsY);
    }
}

QPoint SurfaceGrid::BoardAt(int board, int cellPixels) const
{
    if (board < 0 || static_cast<std::size_t>(board) >= m_cellX.size())
        return {1, 1};
    const auto b = static_cast<std::size_t>(board);
    // One pixel in, so the frame's first line lies on the surface.
    return {ToWidgetCoordinate(m_x.Map(m_cellX[b]) * cellPixels + 1),
            ToWidgetCoordinate(m_y.Map(m_cellY[b]) * cellPixels + 1)};
}

QPoint SurfaceGrid::PanelAt(const Layout& layout, int cellPixels) const
{
    // Scaled from its stored pixels, then moved by as many cells as its cell moved.
    const auto place = [cellPixels](const Axis& axis, std::int32_t pixels) {
        const long long cell = PanelCellOf(pixels);
        return ToWidgetCoordinate(static_cast<long long>(pixels) * cellPixels / CellPixels +
                                  (axis.Map(cell) - cell) * cellPixels);
    };
    return {place(m_x, layout.InfoLeft), place(m_y, layout.InfoTop)};
}

} // namespace quadrel
