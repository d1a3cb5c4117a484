#include "render/Publish.h"

#include "model/FileAccess.h"
#include "render/SurfacePainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

namespace quadrel {

namespace {

bool WriteBytes(const QByteArray& bytes, const std::string& path, std::string& message)
{
    const WriteResult written = WriteFileAtomically(path, bytes.toStdString());
    message = written.message;
    return written.ok;
}

QPageSize PictureSize(const QSize& pixels, int dpi)
{
    return QPageSize(QSizeF(pixels.width() * 25.4 / dpi, pixels.height() * 25.4 / dpi), QPageSize::Millimeter,
                     QString(), QPageSize::ExactMatch);
}

} // namespace

bool WritePicturePdf(const std::vector<const Layout*>& pages, const PictureOptions& options,
                     const std::string& path, std::string& message)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Quadrel"));
        pdf.setResolution(options.dpi);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const SurfacePlan plan = PlanSurface(*pages[i], options.cellPixels);
            pdf.setPageSize(PictureSize(plan.size, options.dpi));
            if (i == 0 ? !p.begin(&pdf) : !pdf.newPage()) {
                message = "Cannot start the PDF for \"" + path + "\".";
                return false;
            }
            PaintSurface(p, *pages[i], plan, options.style);
        }
        p.end();
    }
    return WriteBytes(buffer.data(), path, message);
}

bool WritePictureSvg(const Layout& layout, const PictureOptions& options, const std::string& path,
                     std::string& message)
{
    const SurfacePlan plan = PlanSurface(layout, options.cellPixels);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(plan.size);
    svg.setViewBox(QRect(QPoint(0, 0), plan.size));
    svg.setResolution(options.dpi);
    svg.setTitle(QString::fromStdString(layout.InfoTitle.empty() ? "Quadrel" : layout.InfoTitle));
    QPainter p;
    if (!p.begin(&svg)) {
        message = "Cannot start the SVG for \"" + path + "\".";
        return false;
    }
    PaintSurface(p, layout, plan, options.style);
    p.end();
    return WriteBytes(buffer.data(), path, message);
}

bool PaintPages(QPagedPaintDevice& device, const std::vector<const Layout*>& pages, const PaintStyle& style)
{
    QPainter p;
    const int dpi = device.logicalDpiX();
    const QRect area = device.pageLayout().paintRectPixels(dpi).translated(
        -device.pageLayout().paintRectPixels(dpi).topLeft());
    const int largestCell = std::max(1, dpi * 15 * 10 / 254);
    bool fitted = true;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i == 0 ? !p.begin(&device) : !device.newPage())
            return false;
        fitted = PaintFitted(p, area, *pages[i], style, largestCell) && fitted;
    }
    p.end();
    return fitted;
}

} // namespace quadrel
