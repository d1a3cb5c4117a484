// Where the player's surface, render, printing and books put what the layout places. Stored positions are
// taken in cells and moved so that nothing lies left of or above the surface (a board at a negative position
// would be out of reach of the scroll bars). A layout spread so far that the surface would outgrow the
// largest widget Qt allows gets its empty stretches shortened; boards that overlap or touch keep their places
// relative to each other, so shared cells still line up. The stored positions themselves are never changed.
#pragma once

#include "model/LayoutModel.h"

#include <QPoint>

#include <vector>

namespace quadrel {

// The largest widget Qt allows, per side: the player's surface must fit in it.
constexpr long long MaxSurfaceExtent = (1 << 24) - 1;

class SurfaceGrid
{
public:
    SurfaceGrid() = default;
    explicit SurfaceGrid(const Layout& layout);

    // The top-left pixel of board's picture at cellPixels per cell.
    QPoint BoardAt(int board, int cellPixels) const;
    // The information panel's top-left pixel; its position is stored in pixels at 30 a cell.
    QPoint PanelAt(const Layout& layout, int cellPixels) const;
    // The cells across and down from the surface's origin to the far edges of the boards.
    long long CellsWide() const { return m_boardsWide; }
    long long CellsHigh() const { return m_boardsHigh; }

private:
    // One direction: occupied stretches of cells in, surface cells out.
    class Axis
    {
    public:
        struct Span
        {
            long long start;
            long long end;
        };
        void Build(std::vector<Span> spans);
        long long Map(long long cell) const;

    private:
        long long m_origin = 0;
        std::vector<long long> m_gapEnds; // of the shortened gaps, ascending
        std::vector<long long> m_removed; // cells taken out up to each of those gaps
    };

    Axis m_x, m_y;
    std::vector<long long> m_cellX, m_cellY; // each board's stored position in cells
    long long m_boardsWide = 0;
    long long m_boardsHigh = 0;
};

} // namespace quadrel
