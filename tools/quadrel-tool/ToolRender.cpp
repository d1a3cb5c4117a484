#include "tools/quadrel-tool/ToolRender.h"

#include "model/FileAccess.h"
#include "render/BoardRenderer.h"

#include <QGuiApplication>
#include <QPainter>

#include <png.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace quadrel::tool {

namespace {

// Fonts need a QGuiApplication; a script has no display, so use the offscreen platform.
void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "quadrel-tool";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

std::string grouped(std::int64_t n)
{
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(n)).toStdString();
}

// A PNG written row by row into memory, so that no picture of the whole surface is needed.
// libpng reports errors by longjmp, so every call into it sits behind its own setjmp and
// no object with a destructor lives between the two.
class PngWriter
{
public:
    PngWriter()
    {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (m_png)
            m_info = png_create_info_struct(m_png);
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter() { png_destroy_write_struct(&m_png, &m_info); }

    bool begin(std::int64_t width, std::int64_t height)
    {
        if (!m_png || !m_info)
            return false;
        m_row.resize(static_cast<std::size_t>(width) * 3);
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_set_write_fn(m_png, this, &PngWriter::append, nullptr);
        png_set_IHDR(m_png, m_info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        // One fixed filter and fast compression: choosing a filter per row and compressing
        // hard took most of the time, and flat colours and lines gain little from either.
        png_set_filter(m_png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_level(m_png, 1);
        png_write_info(m_png, m_info);
        return true;
    }

    bool writeRow(const QRgb* pixels)
    {
        for (std::size_t x = 0; x < m_row.size() / 3; ++x) {
            m_row[3 * x] = static_cast<png_byte>(qRed(pixels[x]));
            m_row[3 * x + 1] = static_cast<png_byte>(qGreen(pixels[x]));
            m_row[3 * x + 2] = static_cast<png_byte>(qBlue(pixels[x]));
        }
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_write_row(m_png, m_row.data());
        return true;
    }

    bool finish()
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_write_end(m_png, nullptr);
        return true;
    }

    const std::string& bytes() const { return m_bytes; }

private:
    static void append(png_structp png, png_bytep data, png_size_t length)
    {
        auto* self = static_cast<PngWriter*>(png_get_io_ptr(png));
        self->m_bytes.append(reinterpret_cast<const char*>(data), length);
    }

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    std::vector<png_byte> m_row;
    std::string m_bytes;
};

struct PlacedPicture
{
    std::int64_t left;
    std::int64_t top;
    std::int64_t size;
    int board;
};

// Every board's picture where the surface shows it, shifted right and down as far as
// boards at negative positions need to be in the picture.
std::vector<PlacedPicture> placePictures(const Layout& layout, std::int64_t& width, std::int64_t& height)
{
    std::vector<PlacedPicture> placed;
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const Board& b = layout.Boards[i];
        const QPoint at = BoardPixelPosition(layout, static_cast<int>(i));
        placed.push_back({at.x(), at.y(), std::int64_t{b.SymbolCount} * CellPixels, static_cast<int>(i)});
    }
    std::int64_t shiftX = 0, shiftY = 0;
    for (const PlacedPicture& p : placed) {
        shiftX = std::max(shiftX, 1 - p.left);
        shiftY = std::max(shiftY, 1 - p.top);
    }
    width = height = 1;
    for (PlacedPicture& p : placed) {
        p.left += shiftX;
        p.top += shiftY;
        width = std::max(width, p.left + p.size + 1);
        height = std::max(height, p.top + p.size + 1);
    }
    return placed;
}

// Draws the surface band by band into the writer; boards that cross a band's edge are
// drawn in both bands.
bool drawSurface(const Layout& layout, std::int64_t width, std::int64_t height,
                 std::vector<PlacedPicture> placed, PngWriter& png)
{
    const QRgb background = ComposeSurface(Layout{}).pixel(0, 0);
    std::int64_t tallest = 0;
    for (const PlacedPicture& p : placed)
        tallest = std::max(tallest, p.size);
    std::sort(placed.begin(), placed.end(),
              [](const PlacedPicture& a, const PlacedPicture& b) { return a.top < b.top; });
    // At least a board's height, so that a board is drawn at most twice; about 32 MB.
    const std::int64_t bandRows = std::min(height, std::max(tallest, (std::int64_t{32} << 20) / (4 * width)));
    QImage band(static_cast<int>(width), static_cast<int>(bandRows), QImage::Format_RGB32);
    if (band.isNull())
        return false;
    for (std::int64_t bandTop = 0; bandTop < height; bandTop += bandRows) {
        const std::int64_t rows = std::min(bandRows, height - bandTop);
        band.fill(background);
        auto first = std::lower_bound(placed.begin(), placed.end(), bandTop - tallest,
                                      [](const PlacedPicture& p, std::int64_t top) { return p.top < top; });
        std::vector<int> inBand;
        for (auto it = first; it != placed.end() && it->top < bandTop + rows; ++it)
            if (it->top + it->size > bandTop)
                inBand.push_back(static_cast<int>(it - placed.begin()));
        // File order, so that later boards lie on top as on the player's surface.
        std::sort(inBand.begin(), inBand.end(), [&](int a, int b) {
            return placed[static_cast<std::size_t>(a)].board < placed[static_cast<std::size_t>(b)].board;
        });
        QPainter painter(&band);
        for (const int k : inBand) {
            const PlacedPicture& p = placed[static_cast<std::size_t>(k)];
            painter.drawImage(QPoint(static_cast<int>(p.left), static_cast<int>(p.top - bandTop)),
                              RedrawBoard(layout, p.board));
        }
        painter.end();
        for (std::int64_t y = 0; y < rows; ++y)
            if (!png.writeRow(reinterpret_cast<const QRgb*>(band.constScanLine(static_cast<int>(y)))))
                return false;
    }
    return true;
}

} // namespace

bool RenderToPng(const Layout& layout, int board, const std::string& path, std::string& message)
{
    ensureGuiApplication();
    PngWriter png;
    bool drawn = false;
    if (board >= 0) {
        const QImage picture = RedrawBoard(layout, board).convertToFormat(QImage::Format_RGB32);
        drawn = !picture.isNull() && png.begin(picture.width(), picture.height());
        for (int y = 0; drawn && y < picture.height(); ++y)
            drawn = png.writeRow(reinterpret_cast<const QRgb*>(picture.constScanLine(y)));
    } else {
        std::int64_t width = 0, height = 0;
        std::vector<PlacedPicture> placed = placePictures(layout, width, height);
        if (width > MaxRenderWidth || height > MaxRenderHeight || width * height > MaxRenderPixels) {
            message = "The picture of the boards would be " + grouped(width) + " x " + grouped(height) +
                      " pixels; render draws at most " + grouped(MaxRenderWidth) + " x " +
                      grouped(MaxRenderHeight) + " pixels and " + grouped(MaxRenderPixels) +
                      " pixels in all. Nothing was written to \"" + path + "\"; --board N draws one board.";
            return false;
        }
        drawn = png.begin(width, height) && drawSurface(layout, width, height, std::move(placed), png);
    }
    if (!drawn || !png.finish()) {
        message = "Cannot draw the picture for \"" + path + "\" (not enough memory?).";
        return false;
    }
    const WriteResult written = WriteFileAtomically(path, png.bytes());
    message = written.message;
    return written.ok;
}

} // namespace quadrel::tool
