// The whole surface on any painter: every board where the player's surface puts it, and the
// information panel beside them as the player shows it. Printing, PDF and SVG draw through
// this, fitted to a page or at a cell size of their own.
#pragma once

#include "model/LayoutModel.h"
#include "render/BoardRenderer.h"

#include <QRect>
#include <QRectF>
#include <QSize>

#include <vector>

namespace quadrel {

// Where everything goes at one cell size, from the surface's top-left corner.
struct SurfacePlan
{
    int cellPixels = CellPixels;
    std::vector<QRect> boards; // per board, empty for one that is not drawn
    QRect panel;               // empty without the information panel
    QSize size;                // one unit past the far edges of everything, at least 1 x 1
};

SurfacePlan PlanSurface(const Layout& layout, int cellPixels);

// Draws the plan with the surface's top-left corner at the painter's origin: a white
// background unless transparent, the boards in file order (later ones on top), then the panel.
void PaintSurface(QPainter& p, const Layout& layout, const SurfacePlan& plan, const PaintStyle& style = {});

// The largest whole cell size at which the surface fits area (device units), at most
// maxCellPixels; 0 when not even one unit a cell fits.
int FitCellPixels(const Layout& layout, const QSizeF& area, int maxCellPixels);

// Draws the surface as large as it fits area, centred in it; false when it does not fit.
bool PaintFitted(QPainter& p, const QRectF& area, const Layout& layout, const PaintStyle& style = {},
                 int maxCellPixels = 1 << 20);

} // namespace quadrel
