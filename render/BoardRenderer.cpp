#include "render/BoardRenderer.h"

#include "model/Windows1252.h"
#include "render/StoredColor.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quadrel {

namespace {

const QColor Red(255, 0, 0);
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Teal(0, 0x80, 0x80);
const QColor LabelBlue(0, 0, 255);
// Dark enough to read on light cell colours; the white halo keeps it readable on dark ones.
const QColor RegionInk(0xB0, 0x00, 0x70);

// Boards larger than this are no Sudoku the player knows; refuse rather than allocate.
constexpr int MaxBoardCells = 32;

// A length given for actual size, at another cell size, rounded and at least one pixel.
int Scaled(int pixels, int cellPixels)
{
    return std::max(1, (pixels * cellPixels + CellPixels / 2) / CellPixels);
}

QFont MakeFont(const char* family, const char* fallback, int pixelSize)
{
    QFont font(QFontDatabase::hasFamily(QString::fromLatin1(family)) ? QString::fromLatin1(family)
                                                                     : QString::fromLatin1(fallback));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// The pixels of a value or a label line depend only on the text and the background, and a
// board repeats few of them, so each is drawn once and then copied. Copying a finished
// image gives exactly the pixels of drawing the text on the same background.
struct TextKey
{
    QString text;
    QRgb background;
    QRgb ink;
    bool operator==(const TextKey&) const = default;
};

size_t qHash(const TextKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.background, key.ink);
}

// Colours come from files, so the caches are emptied when they grow large.
constexpr qsizetype MaxCachedImages = 4096;

// The two fonts at one cell size and how they measure on one device (the screen's when
// device is null).
struct TextMeasures
{
    TextMeasures(int cellPixels, QPaintDevice* device)
        : cell(cellPixels), numberMetrics(numberFont, device), labelMetrics(labelFont, device)
    {}

    int cell;
    QFont numberFont = NumberFont(cell);
    QFont labelFont = LabelFont(cell);
    QFontMetrics numberMetrics;
    QFontMetrics labelMetrics;
    int labelHeight = labelMetrics.height(); // the height of "8"

    // Where a value's text starts in its cell: centred as the number font measures it.
    QPoint ValueBaseline(const QString& text) const
    {
        return {cell / 2 - numberMetrics.horizontalAdvance(text) / 2,
                cell / 2 - numberMetrics.height() / 2 + numberMetrics.ascent()};
    }
    // One line of labels: exactly as wide as its text and as high as "8".
    QSize LabelSize(const QString& text) const
    {
        return {std::max(1, labelMetrics.horizontalAdvance(text)), std::max(1, labelHeight)};
    }
};

struct TextImages : TextMeasures
{
    explicit TextImages(int cellPixels) : TextMeasures(cellPixels, nullptr) {}

    QHash<TextKey, QImage> cells;
    QHash<TextKey, QImage> labels;

    // A whole 30 x 30 cell holding a value, centred as the number font measures it; the
    // cell clips the text.
    const QImage& Cell(const QString& text, const QColor& background, const QColor& colour)
    {
        return Cached(cells, text, background, colour, [this, &text, &colour](QImage& image) {
            image = QImage(cell, cell, QImage::Format_RGB32);
            return Ink{numberFont, colour, ValueBaseline(text)};
        });
    }

    // One line of labels, exactly as wide as its text and as high as "8".
    const QImage& Label(const QString& text, const QColor& background)
    {
        return Cached(labels, text, background, LabelBlue, [this, &text](QImage& image) {
            image = QImage(LabelSize(text), QImage::Format_RGB32);
            return Ink{labelFont, LabelBlue, QPoint(0, labelMetrics.ascent())};
        });
    }

private:
    struct Ink
    {
        const QFont& font;
        QColor colour;
        QPoint baseline;
    };

    // Measuring text shapes it, which costs far more than the look-up: only a miss
    // measures, through measure, which sizes the image and says how to write on it.
    template <class Measure>
    static const QImage& Cached(QHash<TextKey, QImage>& cache, const QString& text, const QColor& background,
                                const QColor& colour, Measure measure)
    {
        const TextKey key{text, background.rgb(), colour.rgb()};
        auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return *it;
        if (cache.size() >= MaxCachedImages)
            cache.clear();
        QImage image;
        const Ink ink = measure(image);
        image.fill(background);
        QPainter p(&image);
        p.setFont(ink.font);
        p.setPen(ink.colour);
        p.drawText(ink.baseline, text);
        p.end();
        return *cache.insert(key, image);
    }
};

// One set per cell size; zoom steps are few, and the sizes are clamped.
TextImages& Text(int cellPixels)
{
    static std::map<int, std::unique_ptr<TextImages>> sets;
    std::unique_ptr<TextImages>& images = sets[cellPixels];
    if (!images)
        images = std::make_unique<TextImages>(cellPixels);
    return *images;
}

Byte FlagAt(const CandidateSet& record, int value)
{
    const auto index = static_cast<std::size_t>(value - 1);
    return index < record.Flags.size() ? record.Flags[index] : Byte{0};
}

template <class T> bool GridCovers(const Grid<T>& grid, int size)
{
    if (grid.size() < static_cast<std::size_t>(size))
        return false;
    return std::all_of(grid.begin(), grid.begin() + size, [size](const std::vector<T>& column) {
        return column.size() >= static_cast<std::size_t>(size);
    });
}

bool Drawable(const Board& b, int size)
{
    return size >= 1 && size <= MaxBoardCells && b.CellsX == size && b.CellsY == size &&
           GridCovers(b.Values, size) && GridCovers(b.Locked, size) && GridCovers(b.Candidates, size) &&
           GridCovers(b.RemovedMarks, size) && GridCovers(b.Borders, size) && GridCovers(b.CellColors, size);
}

QColor CellBackground(const Layout& layout, const Board& b, int x, int y, const PaintStyle& paint)
{
    if (paint.blackAndWhite)
        return Qt::white;
    QColor background = Qt::white;
    if (b.UseCellColors)
        background = ToQColor(b.CellColors[x][y]);
    const bool filled = b.Values[x][y] != 0;
    if (filled && b.Locked[x][y])
        background = ToQColor(LockedShade(b.CellColors[x][y]));
    if (!filled && layout.HelpMode) {
        if (b.Candidates[x][y].Count == 0)
            background = Red;
        else if (b.Candidates[x][y].Count == 1)
            background = Silver;
    }
    return background;
}

// Candidates 3 x line + 1 .. 3 x line + 3: a present one adds its symbol and a space, an
// absent one a space alone, and the last character goes. So the labels of a line centre as
// a group rather than sitting in fixed columns.
QString LabelLine(const Board& b, int x, int y, int line)
{
    QString text;
    for (int k = 3 * line + 1; k <= 3 * line + 3; ++k) {
        if (FlagAt(b.Candidates[x][y], k) == 1 && FlagAt(b.RemovedMarks[x][y], k) == 0)
            text += SymbolText(b, k);
        text += QLatin1Char(' ');
    }
    text.chop(1);
    return text;
}

// The player's notes, in the places the labels take.
QString NoteLine(const Board& b, int x, int y, int line)
{
    const auto cx = static_cast<std::size_t>(x), cy = static_cast<std::size_t>(y);
    const unsigned notes = cx < b.Notes.size() && cy < b.Notes[cx].size() ? b.Notes[cx][cy] : 0u;
    QString text;
    for (int k = 3 * line + 1; k <= 3 * line + 3; ++k) {
        if (k <= b.SymbolCount && (notes >> (k - 1) & 1u) != 0)
            text += SymbolText(b, k);
        text += QLatin1Char(' ');
    }
    text.chop(1);
    return text;
}

// The top of each label line inside a cell: two lines sit around the middle, three fill
// the cell from top to bottom.
std::vector<int> LabelTops(int rows, const TextMeasures& text)
{
    const int h = text.labelHeight;
    const int cell = text.cell;
    if (rows == 2)
        return {cell / 2 - h, cell / 2};
    return {0, cell / 2 - h / 2, cell - h};
}

int LabelRows(std::int32_t kind)
{
    const BoardKind* row = FindBoardKind(kind);
    return row ? row->LabelRows : 3;
}

// How a board of its kind is drawn.
struct KindStyle
{
    int labelRows = 3;
    int size = 0;
    int cell = CellPixels;
    std::vector<bool> thickHorizontal; // per grid line c = 0 .. size
    std::vector<bool> thickVertical;
    bool frame = false;
};

// Values and labels as text on the painter, clipped exactly where the screen's glyph
// images end, so that on an image both give the same pixels.
class TextInk
{
public:
    TextInk(QPainter& p, const TextMeasures& measures, const PaintStyle& paint)
        : m_p(p), m_text(measures), m_labelInk(paint.blackAndWhite ? QColor(Qt::black) : LabelBlue)
    {}

    void Value(const QPoint& origin, const QString& text, const QColor& background, const QColor& valueInk)
    {
        const QRect cell(origin, QSize(m_text.cell, m_text.cell));
        m_p.fillRect(cell, background);
        Write(cell, m_text.numberFont, valueInk, origin + m_text.ValueBaseline(text), text);
    }

    void Label(const QPoint& at, const QRect& cell, const QString& text)
    {
        const QRect box = QRect(at, m_text.LabelSize(text)) & cell;
        if (!box.isEmpty())
            Write(box, m_text.labelFont, m_labelInk, at + QPoint(0, m_text.labelMetrics.ascent()), text);
    }

private:
    void Write(const QRect& clip, const QFont& font, const QColor& ink, const QPoint& baseline,
               const QString& text)
    {
        m_p.save();
        m_p.setClipRect(clip, Qt::IntersectClip);
        m_p.setFont(font);
        m_p.setPen(ink);
        m_p.drawText(baseline, text);
        m_p.restore();
    }

    QPainter& m_p;
    const TextMeasures& m_text;
    QColor m_labelInk;
};

// images: the screen's glyph images for the cell size; null to write text as text.
void DrawCells(QPainter& p, const Layout& layout, const Board& b, const KindStyle& style,
               const PaintStyle& paint, TextImages* images)
{
    const int cell = style.cell;
    const int size = style.size;
    std::unique_ptr<TextMeasures> own;
    if (!images)
        own = std::make_unique<TextMeasures>(cell, p.device());
    const TextMeasures& measures = images ? *images : *own;
    const std::vector<int> labelTops = LabelTops(style.labelRows, measures);
    TextInk ink(p, measures, paint);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const QColor background = CellBackground(layout, b, x, y, paint);
            const QPoint origin(x * cell, y * cell);
            const QRect cellRect(origin, QSize(cell, cell));
            const int value = b.Values[x][y];
            if (value != 0) {
                const QColor valueInk =
                    b.Locked[x][y] || paint.blackAndWhite ? QColor(Qt::black) : paint.entryInk;
                if (images)
                    p.drawImage(origin, images->Cell(SymbolText(b, value), background, valueInk));
                else
                    ink.Value(origin, SymbolText(b, value), background, valueInk);
                continue;
            }
            p.fillRect(cellRect, background);
            if (!layout.ShowLabels && !layout.NotesMode)
                continue;
            for (std::size_t line = 0; line < labelTops.size(); ++line) {
                const int n = static_cast<int>(line);
                const QString text = layout.NotesMode ? NoteLine(b, x, y, n) : LabelLine(b, x, y, n);
                const QSize labelSize = measures.LabelSize(text);
                const QPoint at = origin + QPoint(cell / 2 - labelSize.width() / 2, labelTops[line]);
                if (!images) {
                    ink.Label(at, cellRect, text);
                    continue;
                }
                const QImage& label = images->Label(text, background);
                // The label never spills out of its cell.
                const QRect target = QRect(at, label.size()) & cellRect;
                if (!target.isEmpty())
                    p.drawImage(target.topLeft(), label, QRect(target.topLeft() - at, target.size()));
            }
        }
}

void DrawLines(QPainter& p, const Board& b, const KindStyle& style, const PaintStyle& paint)
{
    const int cell = style.cell;
    const int size = style.size;
    const int w = size * cell;
    const int h = size * cell;
    const int weight = std::max(1, paint.lineWeight);
    QPen thin(Qt::black, Scaled(1, cell) * weight, Qt::SolidLine, Qt::FlatCap);
    QPen thick(Qt::black, Scaled(4, cell) * weight, Qt::SolidLine, Qt::FlatCap);
    for (int c = 0; c <= size; ++c) {
        p.setPen(style.thickHorizontal[static_cast<std::size_t>(c)] ? thick : thin);
        p.drawLine(0, c * cell, w, c * cell);
        p.setPen(style.thickVertical[static_cast<std::size_t>(c)] ? thick : thin);
        p.drawLine(c * cell, 0, c * cell, h);
    }
    if (style.frame) {
        // Two pixels wide at actual size, inside the outer edge.
        const int frame = Scaled(2, cell) * weight;
        const int in = frame / 2;
        p.setPen(QPen(Qt::black, frame, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(in, in, w, in);
        p.drawLine(in, h - in, w, h - in);
        p.drawLine(in, in, in, h);
        p.drawLine(w - in, in, w - in, h - in);
    }
    p.setPen(thick);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const auto& edges = b.Borders[x][y];
            const int left = x * cell, right = (x + 1) * cell;
            const int top = y * cell, bottom = (y + 1) * cell;
            if (edges[0])
                p.drawLine(left, top, right, top);
            if (edges[1])
                p.drawLine(left, bottom, right, bottom);
            if (edges[2])
                p.drawLine(left, top, left, bottom);
            if (edges[3])
                p.drawLine(right, top, right, bottom);
        }
}

void PaintKind(QPainter& p, const Layout& layout, int board, const KindStyle& style, const PaintStyle& paint,
               TextImages* images)
{
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    DrawCells(p, layout, b, style, paint, images);
    DrawLines(p, b, style, paint);
    if (layout.ShowRegions)
        DrawRegionOutlines(p, layout, board, style.cell, paint);
}

// The screen's picture: the glyph images stand in for text, which is much faster and gives
// the same pixels.
QImage DrawKind(const Layout& layout, int board, const KindStyle& style, const QColor& entryInk)
{
    QImage image(style.size * style.cell, style.size * style.cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintStyle paint;
    paint.entryInk = entryInk;
    PaintKind(p, layout, board, style, paint, &Text(style.cell));
    p.end();
    return image;
}

// Marks every cell of the board that belongs to the region, counting a cell that the region
// names on another board when that board shares it with this one.
Grid<Byte> RegionCells(const Layout& layout, const Region& region, int board, int size)
{
    Grid<Byte> in = MakeGrid<Byte>(size, size, 0);
    const auto mark = [&](std::int32_t x, std::int32_t y) {
        if (x >= 0 && y >= 0 && x < size && y < size)
            in[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = 1;
    };
    for (const RegionCell& c : region) {
        if (c.Board == board) {
            mark(c.X, c.Y);
            continue;
        }
        if (c.Board < 0 || static_cast<std::size_t>(c.Board) >= layout.Links.size() ||
            static_cast<std::size_t>(c.Board) >= layout.Boards.size())
            continue;
        const BoardLinks& links = layout.Links[static_cast<std::size_t>(c.Board)];
        const std::int32_t symbols = layout.Boards[static_cast<std::size_t>(c.Board)].SymbolCount;
        for (std::size_t k = 0; k < links.LinkedBoards.size() && k < links.LinkAreas.size(); ++k) {
            CellPos other;
            if (links.LinkedBoards[k] == board + 1 &&
                MapLinkedCell(links.LinkAreas[k], symbols, c.X, c.Y, other))
                mark(other.x, other.y);
        }
    }
    return in;
}

bool ValidBoard(const Layout& layout, int board, int size)
{
    return board >= 0 && static_cast<std::size_t>(board) < layout.Boards.size() &&
           Drawable(layout.Boards[static_cast<std::size_t>(board)], size);
}

KindStyle StyleOf(const Board& b, const BoardKind& kind, int cell)
{
    KindStyle style;
    style.labelRows = kind.LabelRows;
    style.size = b.SymbolCount;
    style.cell = cell;
    const bool lines = b.DrawBoxLines != 0;
    for (int c = 0; c <= style.size; ++c) {
        style.thickHorizontal.push_back(lines && IsBoxLine(b.Kind, b.Orientation, c, true));
        style.thickVertical.push_back(lines && IsBoxLine(b.Kind, b.Orientation, c, false));
    }
    style.frame = lines || !kind.EdgesAreBoxLines;
    return style;
}

// The style of a board RedrawBoard can draw, by its kind; nothing for any other.
std::optional<KindStyle> StyleOf(const Layout& layout, int board, int cell)
{
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size())
        return std::nullopt;
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    const BoardKind* kind = FindBoardKind(b.Kind);
    if (!kind || !ValidBoard(layout, board, b.SymbolCount))
        return std::nullopt;
    return StyleOf(b, *kind, cell);
}

} // namespace

int GridToPixel(std::int32_t p, int cellPixels)
{
    const long long pixels = static_cast<long long>(p / LayoutUnitSize) * cellPixels;
    return static_cast<int>(std::clamp<long long>(pixels, INT_MIN / 2, INT_MAX / 2));
}

QPoint BoardPixelPosition(const Layout& layout, int board, int cellPixels)
{
    const BoardPosition pos = static_cast<std::size_t>(board) < layout.BoardPositions.size()
                                  ? layout.BoardPositions[static_cast<std::size_t>(board)]
                                  : BoardPosition{};
    return {GridToPixel(pos.PosX, cellPixels) + 1, GridToPixel(pos.PosY, cellPixels) + 1};
}

std::int32_t LockedShade(std::int32_t bgr)
{
    auto c = static_cast<std::uint32_t>(ShownColor(bgr));
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel = (c >> shift) & 0xFF;
        if (channel > 25)
            c -= 25u << shift;
    }
    return static_cast<std::int32_t>(c);
}

QString SymbolText(const Board& board, int value)
{
    if (board.UseSymbols) {
        const auto index = static_cast<std::size_t>(value - 1);
        const unsigned char byte = index < board.Symbols.size() ? board.Symbols[index] : 0;
        const char32_t cp = Windows1252ToCodePoint(byte);
        return QString::fromUcs4(&cp, 1);
    }
    return QString::number(value);
}

QFont NumberFont(int cellPixels)
{
    return MakeFont("MS Sans Serif", "DejaVu Sans", Scaled(20, cellPixels));
}

QFont LabelFont(int cellPixels)
{
    // The numbers' family: labels beside the values read as one set of digits.
    return MakeFont("MS Sans Serif", "DejaVu Sans", Scaled(8, cellPixels));
}

QPointF LabelCentre(const Board& board, int value, int cellPixels)
{
    const int cell = std::clamp(cellPixels, MinCellPixels, MaxCellPixels);
    const TextImages& text = Text(cell);
    const int line = (value - 1) / 3;
    const int column = (value - 1) % 3;
    const int h = text.labelHeight;
    const std::vector<int> tops = LabelTops(LabelRows(board.Kind), text);
    const int top = tops[static_cast<std::size_t>(std::clamp(line, 0, static_cast<int>(tops.size()) - 1))];
    const qreal symbol = text.labelMetrics.horizontalAdvance(QStringLiteral("8"));
    const qreal step = symbol + text.labelMetrics.horizontalAdvance(QLatin1Char(' '));
    const qreal scale = static_cast<qreal>(cellPixels) / cell;
    return QPointF((cell / 2.0 + (column - 1) * step) * scale, (top + h / 2.0) * scale);
}

void PaintBoard(QPainter& p, const Layout& layout, int board, int cellPixels, const PaintStyle& paint)
{
    const std::optional<KindStyle> style = StyleOf(layout, board, std::max(1, cellPixels));
    if (!style)
        return;
    const QRect edges(0, 0, style->size * style->cell, style->size * style->cell);
    // Lines on the edge reach half their width outside; the screen's picture ends at the edge.
    p.save();
    p.setClipRect(edges, Qt::IntersectClip);
    p.fillRect(edges, Qt::white);
    // Glyphs of 64 pixels and more are filled as outlines, whose edges come out a shade
    // different at another place on an image: the screen's images keep the pixels the same.
    const bool screenText = !paint.textAsText && !paint.blackAndWhite && p.device() &&
                            p.device()->devType() == QInternal::Image && style->cell >= MinCellPixels &&
                            style->cell <= MaxCellPixels;
    PaintKind(p, layout, board, *style, paint, screenText ? &Text(style->cell) : nullptr);
    p.restore();
}

void DrawRegionOutlines(QPainter& p, const Layout& layout, int board, int cellPixels, const PaintStyle& paint)
{
    // Each side as the step that leaves the cell through it: top, bottom, left, right.
    static constexpr std::pair<int, int> Sides[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size())
        return;
    const int size = layout.Boards[static_cast<std::size_t>(board)].SymbolCount;
    if (size < 1 || size > MaxBoardCells)
        return;
    const int cell = cellPixels;
    // Inside the region's cells, clear of the grid and box lines it would otherwise hide in.
    const int inset = Scaled(4, cell);
    const int width = Scaled(2, cell) * std::max(1, paint.lineWeight);
    const QPen halo(Qt::white, width + Scaled(2, cell), Qt::SolidLine, Qt::SquareCap);
    const QPen ink(paint.blackAndWhite ? QColor(Qt::black) : RegionInk, width, Qt::SolidLine, Qt::SquareCap);

    std::vector<QLine> lines;
    for (const Region& region : layout.Regions) {
        const Grid<Byte> in = RegionCells(layout, region, board, size);
        const auto inside = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < size && y < size &&
                   in[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0;
        };
        // One segment per cell side that borders a cell outside the region. Along the side it
        // stops short at an outer corner, runs to the cell's edge where the outline goes on
        // straight, and reaches past it at an inner corner to meet the line that turns there.
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y) {
                if (!inside(x, y))
                    continue;
                const int left = x * cell, top = y * cell;
                const auto end = [&](int alongX, int alongY, int outX, int outY) {
                    if (!inside(x + alongX, y + alongY))
                        return inset;
                    return inside(x + alongX + outX, y + alongY + outY) ? -inset : 0;
                };
                // (dx, dy) points out of the cell through the side.
                for (const auto& [dx, dy] : Sides) {
                    if (inside(x + dx, y + dy))
                        continue;
                    if (dy != 0) {
                        const int at = dy < 0 ? top + inset : top + cell - inset;
                        lines.emplace_back(left + end(-1, 0, dx, dy), at, left + cell - end(1, 0, dx, dy),
                                           at);
                    } else {
                        const int at = dx < 0 ? left + inset : left + cell - inset;
                        lines.emplace_back(at, top + end(0, -1, dx, dy), at, top + cell - end(0, 1, dx, dy));
                    }
                }
            }
    }
    // Every halo first, so that a neighbouring region's halo never covers an outline.
    p.save();
    p.setPen(halo);
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    p.setPen(ink);
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    p.restore();
}

QImage RedrawBoard(const Layout& layout, int board, int cellPixels, const QColor& entryInk)
{
    const std::optional<KindStyle> style =
        StyleOf(layout, board, std::clamp(cellPixels, MinCellPixels, MaxCellPixels));
    return style ? DrawKind(layout, board, *style, entryInk) : QImage();
}

std::uint64_t RenderSignature(const Layout& layout, int board)
{
    // Every field in a fixed order, one 64-bit word at a time through a multiply-xorshift
    // step; sizes are mixed in so that grids of different shapes never run together. Flag
    // arrays go in eight bytes per word: this runs for every board after every entry.
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::int64_t v) {
        h = (h ^ static_cast<std::uint64_t>(v)) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    auto mixBytes = [&mix](const std::vector<Byte>& bytes) {
        mix(static_cast<std::int64_t>(bytes.size()));
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            word = word << 8 | bytes[i];
            if (i % 8 == 7) {
                mix(static_cast<std::int64_t>(word));
                word = 0;
            }
        }
        mix(static_cast<std::int64_t>(word));
    };
    mix(board);
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size())
        return h;
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    for (std::int64_t v :
         {std::int64_t{layout.ShowLabels}, std::int64_t{layout.HelpMode}, std::int64_t{layout.ShowRegions},
          std::int64_t{layout.NotesMode}, std::int64_t{b.Kind}, std::int64_t{b.CellsX},
          std::int64_t{b.CellsY}, std::int64_t{b.SymbolCount}, std::int64_t{b.Orientation},
          std::int64_t{b.UseSymbols}, std::int64_t{b.DrawBoxLines}, std::int64_t{b.UseCellColors}})
        mix(v);
    mixBytes(b.Symbols);
    for (std::size_t x = 0; x < b.Values.size(); ++x) {
        mix(static_cast<std::int64_t>(b.Values[x].size()));
        for (std::size_t y = 0; y < b.Values[x].size(); ++y) {
            mix(b.Values[x][y]);
            mix(x < b.Locked.size() && y < b.Locked[x].size() ? b.Locked[x][y] : -1);
            mix(x < b.CellColors.size() && y < b.CellColors[x].size() ? b.CellColors[x][y] : -1);
            if (x < b.Borders.size() && y < b.Borders[x].size())
                for (Byte edge : b.Borders[x][y])
                    mix(edge);
            if (x < b.Candidates.size() && y < b.Candidates[x].size()) {
                mix(b.Candidates[x][y].Count);
                mixBytes(b.Candidates[x][y].Flags);
            }
            if (x < b.RemovedMarks.size() && y < b.RemovedMarks[x].size())
                mixBytes(b.RemovedMarks[x][y].Flags);
            mix(x < b.Notes.size() && y < b.Notes[x].size() ? b.Notes[x][y] : -1);
        }
    }
    return h;
}

QImage ComposeSurface(const Layout& layout)
{
    int width = 1, height = 1;
    std::vector<QImage> pictures;
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        pictures.push_back(RedrawBoard(layout, static_cast<int>(i)));
        if (pictures.back().isNull())
            continue;
        const QPoint at = BoardPixelPosition(layout, static_cast<int>(i));
        width = std::max(width, std::min(MaxSurfacePixels, at.x() + pictures.back().width() + 1));
        height = std::max(height, std::min(MaxSurfacePixels, at.y() + pictures.back().height() + 1));
    }
    QImage surface(width, height, QImage::Format_RGB32);
    surface.fill(Teal);
    QPainter p(&surface);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (!pictures[i].isNull())
            p.drawImage(BoardPixelPosition(layout, static_cast<int>(i)), pictures[i]);
    p.end();
    return surface;
}

} // namespace quadrel
