#include "render/PuzzleBook.h"

#include "model/FileAccess.h"
#include "model/Windows1252.h"
#include "render/SurfacePainter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quadrel {

namespace {

constexpr int Dpi = 600;
// Layouts wider or taller than a Samurai get a page of their own.
constexpr long long LargeLayoutCells = 21;

double Units(double mm)
{
    return mm / 25.4 * Dpi;
}

double PointUnits(double points)
{
    return points / 72.0 * Dpi;
}

QSizeF PaperMm(BookPaper paper)
{
    switch (paper) {
    case BookPaper::Letter:
    case BookPaper::Letter8x11:
        return {215.9, 279.4};
    case BookPaper::SixByNine:
        return {152.4, 228.6};
    case BookPaper::A4:
        break;
    }
    return {210, 297};
}

bool IsLarge(const Layout& layout)
{
    const SurfacePlan plan = PlanSurface(layout, 1);
    return plan.size.width() - 1 > LargeLayoutCells || plan.size.height() - 1 > LargeLayoutCells;
}

// Rows and columns of slots for n on a page.
QSize SlotGrid(int n)
{
    switch (n) {
    case 1:
        return {1, 1};
    case 2:
        return {1, 2};
    case 4:
        return {2, 2};
    case 6:
        return {2, 3};
    default:
        return {3, 4};
    }
}

QFont TextFont(double points, bool bold)
{
    QFont font = NumberFont();
    font.setBold(bold);
    font.setPixelSize(std::max(1, static_cast<int>(PointUnits(points))));
    return font;
}

class BookWriter
{
public:
    BookWriter(QPdfWriter& pdf, const BookOptions& options, std::function<bool()> cancelled)
        : m_pdf(pdf), m_options(options), m_cancelled(std::move(cancelled))
    {
        m_style.blackAndWhite = options.blackAndWhite;
        m_style.lineWeight = options.largePrint ? 2 : 1;
    }

    // False when the page cannot start, or the book was cancelled.
    bool NextPage(bool landscape)
    {
        if (m_cancelled())
            return false;
        if (m_pages == 0) {
            SetPage(landscape);
            if (!m_p.begin(&m_pdf))
                return false;
        } else {
            SetPage(landscape);
            if (!m_pdf.newPage())
                return false;
        }
        ++m_pages;
        return true;
    }

    // The area inside the margins, the gutter on the binding side, less a line for the number.
    QRectF Content() const
    {
        const QSizeF page = PageUnits();
        const double bleed = Units(m_options.bleedMm);
        const double margin = Units(m_options.marginsMm);
        const double gutter = Units(m_options.gutterMm);
        // Odd pages lie on the right of a spread, bound on their left.
        const bool right = m_pages % 2 == 1;
        const double left = bleed + margin + (right ? gutter : 0);
        const double rightEdge = page.width() - bleed - margin - (right ? 0 : gutter);
        const double top = bleed + margin;
        const double bottom = page.height() - bleed - margin - PointUnits(18);
        return QRectF(QPointF(left, top), QPointF(rightEdge, bottom));
    }

    // The content's size on a page turned either way, before the page begins.
    QSizeF ContentSize(bool landscape) const
    {
        QSizeF paper = PaperMm(m_options.paper);
        if (landscape)
            paper.transpose();
        return {Units(paper.width() - 2 * m_options.marginsMm - m_options.gutterMm),
                Units(paper.height() - 2 * m_options.marginsMm) - PointUnits(18)};
    }

    void PageNumber()
    {
        const QSizeF page = PageUnits();
        const double bottom = page.height() - Units(m_options.bleedMm) - Units(m_options.marginsMm);
        m_p.setFont(TextFont(10, false));
        m_p.setPen(Qt::black);
        const QRectF line(0, bottom - PointUnits(14), page.width(), PointUnits(14));
        m_p.drawText(line, Qt::AlignHCenter | Qt::AlignBottom, QString::number(m_pages));
    }

    void TitlePage(const std::string& title)
    {
        const QRectF area = Content();
        m_p.setFont(TextFont(m_options.largePrint ? 36 : 28, true));
        m_p.setPen(Qt::black);
        m_p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(title));
    }

    // The layout as large as it fits, with a caption line just above it.
    bool Slot(const QRectF& slot, const Layout& layout, const QString& caption, double captionPoints)
    {
        const QFont font = TextFont(captionPoints, true);
        const double line = QFontMetricsF(font, &m_pdf).height();
        const QRectF area = slot.adjusted(0, line * 1.3, 0, 0);
        const int cell = FitCellPixels(layout, area.size(), static_cast<int>(Units(15)));
        if (cell < 1)
            return false;
        const SurfacePlan plan = PlanSurface(layout, cell);
        const QPointF at(area.left() + (area.width() - plan.size.width()) / 2,
                         area.top() + (area.height() - plan.size.height()) / 2);
        m_p.setFont(font);
        m_p.setPen(Qt::black);
        m_p.drawText(QRectF(at.x(), at.y() - line * 1.3, plan.size.width(), line),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, caption);
        m_p.save();
        m_p.translate(at);
        PaintSurface(m_p, layout, plan, m_style);
        m_p.restore();
        return true;
    }

    int Pages() const { return m_pages; }
    QPainter& Painter() { return m_p; }
    QSizeF PageUnits() const
    {
        const QSizeF mm = CurrentMm();
        return {Units(mm.width()), Units(mm.height())};
    }

private:
    QSizeF CurrentMm() const
    {
        const QSizeF paper = PaperMm(m_options.paper);
        const double bleed = 2 * m_options.bleedMm;
        const QSizeF size(paper.width() + bleed, paper.height() + bleed);
        return m_landscape ? size.transposed() : size;
    }

    void SetPage(bool landscape)
    {
        m_landscape = landscape;
        const QSizeF paper = PaperMm(m_options.paper);
        const double bleed = 2 * m_options.bleedMm;
        m_pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(paper.width() + bleed, paper.height() + bleed),
                                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                        landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0)));
    }

    QPdfWriter& m_pdf;
    const BookOptions& m_options;
    std::function<bool()> m_cancelled;
    PaintStyle m_style;
    QPainter m_p;
    int m_pages = 0;
    bool m_landscape = false;
};

QString Caption(std::size_t index, const BookPuzzle& puzzle)
{
    QString text = QString::number(index + 1) + QStringLiteral(".  ") +
                   QString::fromStdString(Windows1252ToUtf8(puzzle.name));
    if (!puzzle.level.empty())
        text += QStringLiteral("  \u00B7  ") + QString::fromStdString(puzzle.level);
    if (puzzle.score >= 0)
        text += QStringLiteral(" (score %1)").arg(puzzle.score);
    return text;
}

// The area of slot k of a page's grid, with room between the slots.
QRectF SlotArea(const QRectF& content, QSize grid, int k)
{
    const double gap = Units(8);
    const double w = (content.width() - gap * (grid.width() - 1)) / grid.width();
    const double h = (content.height() - gap * (grid.height() - 1)) / grid.height();
    const int column = k % grid.width();
    const int row = k / grid.width();
    return QRectF(content.left() + column * (w + gap), content.top() + row * (h + gap), w, h);
}

// Whether a large layout fits better across the page.
bool Landscape(const BookWriter& book, const Layout& layout)
{
    return FitCellPixels(layout, book.ContentSize(true), 1 << 20) >
           FitCellPixels(layout, book.ContentSize(false), 1 << 20);
}

struct Section
{
    std::vector<std::size_t> small; // in order
    std::vector<std::size_t> large;
};

} // namespace

bool WritePuzzleBook(const std::vector<BookPuzzle>& puzzles, const BookOptions& options,
                     const std::string& path, std::string& message, const std::atomic<bool>* cancel)
{
    const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
    if (puzzles.empty()) {
        message = "The book has no puzzles.";
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(Dpi);
        pdf.setCreator(QStringLiteral("Quadrel"));
        pdf.setTitle(QString::fromStdString(options.title));
        BookWriter book(pdf, options, cancelled);
        const auto fail = [&] {
            message = cancelled() ? std::string() : "Cannot write the pages of \"" + path + "\".";
            return false;
        };
        if (!options.title.empty()) {
            if (!book.NextPage(false))
                return fail();
            book.TitlePage(options.title);
        }
        // Large print: digits of 16 pt are two thirds of a cell of 24 pt.
        const int minCell = options.largePrint ? static_cast<int>(std::ceil(PointUnits(24))) : 1;
        const double captionPoints = options.largePrint ? 16 : 11;
        Section section;
        for (std::size_t i = 0; i < puzzles.size(); ++i)
            (IsLarge(puzzles[i].puzzle) ? section.large : section.small).push_back(i);

        // Fewer a page where large print needs more room.
        int perPage = options.perPage;
        const auto fits = [&](int n) {
            const QRectF slot =
                SlotArea(book.Content(), SlotGrid(n), 0).adjusted(0, PointUnits(captionPoints) * 2, 0, 0);
            return std::all_of(section.small.begin(), section.small.end(), [&](std::size_t i) {
                return FitCellPixels(puzzles[i].puzzle, slot.size(), 1 << 20) >= minCell;
            });
        };
        static constexpr int Steps[] = {6, 4, 2, 1};
        for (int n : Steps)
            if (n <= perPage && (fits(n) || n == 1)) {
                perPage = n;
                break;
            }

        // Puzzles in their order; a large one takes the next page of its own.
        std::size_t next = 0;
        std::vector<std::size_t> order(puzzles.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        while (next < order.size()) {
            const std::size_t first = order[next];
            if (IsLarge(puzzles[first].puzzle)) {
                if (!book.NextPage(Landscape(book, puzzles[first].puzzle)))
                    return fail();
                book.Slot(book.Content(), puzzles[first].puzzle, Caption(first, puzzles[first]),
                          captionPoints);
                book.PageNumber();
                ++next;
                continue;
            }
            if (!book.NextPage(false))
                return fail();
            const QSize grid = SlotGrid(perPage);
            for (int k = 0; k < perPage && next < order.size() && !IsLarge(puzzles[order[next]].puzzle);
                 ++k) {
                const std::size_t i = order[next++];
                book.Slot(SlotArea(book.Content(), grid, k), puzzles[i].puzzle, Caption(i, puzzles[i]),
                          captionPoints);
            }
            book.PageNumber();
        }

        // Solutions: smaller, twelve a page, a large one on a page of its own.
        const QSize solutionGrid = SlotGrid(12);
        std::size_t s = options.solutions ? 0 : puzzles.size();
        bool heading = true;
        while (s < puzzles.size()) {
            if (!book.NextPage(false))
                return fail();
            QRectF content = book.Content();
            if (heading) {
                const QFont font = TextFont(captionPoints + 5, true);
                book.Painter().setFont(font);
                book.Painter().setPen(Qt::black);
                const double line = QFontMetricsF(font, &pdf).height();
                book.Painter().drawText(QRectF(content.topLeft(), QSizeF(content.width(), line)),
                                        Qt::AlignLeft, QStringLiteral("Solutions"));
                content.adjust(0, line * 1.5, 0, 0);
                heading = false;
            }
            if (IsLarge(puzzles[s].solution)) {
                book.Slot(content, puzzles[s].solution, QString::number(s + 1), captionPoints);
                ++s;
            } else {
                for (int k = 0; k < 12 && s < puzzles.size() && !IsLarge(puzzles[s].solution); ++k, ++s)
                    book.Slot(SlotArea(content, solutionGrid, k), puzzles[s].solution, QString::number(s + 1),
                              captionPoints - 2);
            }
            book.PageNumber();
        }
        book.Painter().end();
    }
    if (cancelled()) {
        message.clear();
        return false;
    }
    const WriteResult written = WriteFileAtomically(path, buffer.data().toStdString());
    message = written.message;
    return written.ok;
}

} // namespace quadrel
