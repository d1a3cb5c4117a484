#include "player/BoardSurface.h"

#include "gamerules/Hints.h"
#include "model/Windows1252.h"
#include "player/GameSession.h"
#include "player/SelectionPalette.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/WaitCursor.h"
#include "qtsupport/WebAddress.h"
#include "render/BoardRenderer.h"
#include "render/FreeSpot.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <numeric>

namespace quadrel {

namespace {

const QColor Teal(0, 0x80, 0x80);

QString FromFileText(const std::string& text)
{
    return QString::fromStdString(Windows1252ToUtf8(text));
}

void PaintTeal(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Teal);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The size RedrawBoard gives the board's picture, known before it is drawn.
QSize PictureSize(const Board& board, int cellPixels)
{
    if (!FindBoardKind(board.Kind) || board.SymbolCount <= 0)
        return {0, 0};
    const int side = board.SymbolCount * std::clamp(cellPixels, MinCellPixels, MaxCellPixels);
    return {side, side};
}

} // namespace

// --- BoardPicture ------------------------------------------------------------------------

BoardPicture::BoardPicture(int tag, QWidget* parent) : QWidget(parent), m_tag(tag)
{
    setObjectName(QStringLiteral("BoardImage%1").arg(tag + 1));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardPicture::setImage(const QImage& image)
{
    m_image = image;
    resize(image.size());
    update();
}

void BoardPicture::releaseImage()
{
    m_image = QImage();
    drawn = false;
}

void BoardPicture::setOverlay(const PictureOverlay& overlay)
{
    if (overlay == m_overlay)
        return;
    m_overlay = overlay;
    update();
}

void BoardPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_image.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(0, 0, m_image);
    const auto fill = [&](CellMark kind, const QColor& color) {
        for (const QRect& cell : marks(kind))
            painter.fillRect(cell, color);
    };
    for (const QRect& cell : m_overlay.tints)
        painter.fillRect(cell, QColor(255, 200, 0, 70));
    fill(CellMark::HintProof, HintProofTint);
    fill(CellMark::HintChange, HintChangeTint);
    fill(CellMark::Mistake, QColor(255, 0, 160, 70));

    // Frames are wide enough to see at every zoom and lie inside the cell, so the grid
    // lines stay visible.
    const auto frame = [&painter, this](const QRect& cell, const QColor& color) {
        // As wide as a cell's frame even around the whole board, so no cell is covered.
        const int width = std::max(3, std::min(cell.width(), cellPixels) / 10);
        QPen pen(color, width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(width / 2 + 1, width / 2 + 1, -(width + 1) / 2, -(width + 1) / 2));
    };
    for (const QRect& cell : marks(CellMark::Conflict))
        frame(cell, QColor(220, 0, 0));
    PaintChain(painter, m_overlay.links, m_overlay.linkNodes, cellPixels);
    if (m_overlay.hintBoard)
        frame(rect(), QColor(0, 150, 50));
    if (!m_overlay.cursor.isEmpty())
        frame(m_overlay.cursor, QColor(230, 90, 0));
}

void BoardPicture::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Drags and grabs report positions outside; only the picture's own pixels count.
    if (rect().contains(at))
        emit mouseMoved(m_tag, at.x(), at.y());
}

void BoardPicture::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void BoardPicture::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked(m_tag);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// --- The surface ---------------------------------------------------------------------------

BoardSurface::BoardSurface(Layout& layout, GameSession& session, Prompts& prompts, QWidget* parent)
    : QScrollArea(parent), m_layout(layout), m_session(session), m_prompts(prompts)
{
    setObjectName(QStringLiteral("MainFrame_Boards_Layout_Page"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    PaintTeal(viewport());
    m_surface = new QWidget;
    m_surface->setObjectName(QStringLiteral("Surface"));
    m_surface->setMouseTracking(true);
    m_surface->installEventFilter(this);
    PaintTeal(m_surface);
    setWidget(m_surface);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &BoardSurface::followView);
    createInfoPanel();
    createActions();
    connect(&session, &GameSession::boardsChanged, this, [this](const std::vector<int>& boards) {
        redrawBoards(boards);
        updateOverlays();
    });
    connect(&session, &GameSession::everyBoardChanged, this, &BoardSurface::redrawAllBoards);
    // A conflict shows as soon as it arises; mistakes shown on request last until the
    // game changes.
    connect(&session, &GameSession::conflictsChanged, this,
            [this] { setCellMarks(CellMark::Conflict, m_session.conflicts()); });
    connect(&session, &GameSession::gameChanged, this, [this] { setCellMarks(CellMark::Mistake, {}); });
}

void BoardSurface::createInfoPanel()
{
    m_infoPanel = new QFrame(m_surface);
    m_infoPanel->setObjectName(QStringLiteral("info_Panel"));
    m_infoPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_infoPanel->setLineWidth(2);
    PaintTeal(m_infoPanel);
    m_infoPanel->setGeometry(10, 8, InfoPanelWidth, InfoPanelHeight);
    m_infoPanel->hide();

    m_title = new QLabel(QStringLiteral("Samurai (Easy)"), m_infoPanel);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->move(8, 8);
    auto* caption = new QLabel(QStringLiteral("Website: "), m_infoPanel);
    caption->setObjectName(QStringLiteral("Label2"));
    caption->move(8, 24);
    m_website = new LinkLabel(m_infoPanel);
    m_website->setObjectName(QStringLiteral("Label3"));
    // After the caption as the font measures it; a fixed place overlapped its colon.
    caption->adjustSize();
    m_website->move(caption->geometry().right() + 1, 24);
    QFont linkFont = NumberFont();
    linkFont.setPixelSize(11);
    linkFont.setBold(false);
    linkFont.setUnderline(true);
    m_website->setFont(linkFont);
    m_website->setStyleSheet(QStringLiteral("color: #C0C0C0"));
    m_website->setCursor(Qt::PointingHandCursor);
    connect(m_website, &LinkLabel::clicked, this, &BoardSurface::openWebsite);
}

QAction* BoardSurface::addKeyAction(const QString& name, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(name, this);
    action->setObjectName(name);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

// ActionList1: the keys act on the hot cell wherever the mouse now is. The keypad digits
// are bound beside the main ones, so both enter the same way.
void BoardSurface::createActions()
{
    for (int v = 1; v <= 9; ++v) {
        const auto key = static_cast<Qt::Key>(Qt::Key_0 + v);
        QAction* set = addKeyAction(QStringLiteral("Set_0%1").arg(v),
                                    {QKeySequence(key), QKeySequence(Qt::KeypadModifier | key)});
        connect(set, &QAction::triggered, this, [this, v] { enterValue(v); });
        const auto fkey = static_cast<Qt::Key>(Qt::Key_F1 + v - 1);
        QAction* remove = addKeyAction(QStringLiteral("Remove_0%1").arg(v), {QKeySequence(fkey)});
        connect(remove, &QAction::triggered, this, [this, v] { markCandidate(v, false); });
        QAction* note = addKeyAction(QStringLiteral("Note_0%1").arg(v), {QKeySequence(Qt::SHIFT | key)});
        connect(note, &QAction::triggered, this, [this, v] { toggleNote(v); });
    }
    QAction* zero = addKeyAction(QStringLiteral("Set_0"),
                                 {QKeySequence(Qt::Key_0), QKeySequence(Qt::KeypadModifier | Qt::Key_0)});
    connect(zero, &QAction::triggered, this, [this] { enterValue(0); });
    QAction* clear = addKeyAction(QStringLiteral("Set_0_Clear"), {QKeySequence(Qt::Key_Delete)});
    connect(clear, &QAction::triggered, this, [this] { enterValue(0); });
    QAction* reset = addKeyAction(QStringLiteral("Reset_Cell"), {QKeySequence(Qt::Key_F10)});
    connect(reset, &QAction::triggered, this, [this] { markCandidate(-1, true); });
    QAction* all = addKeyAction(QStringLiteral("Clear_All"), {QKeySequence(Qt::Key_F11)});
    connect(all, &QAction::triggered, this, [this] {
        WaitCursor wait;
        m_session.clearAllMarks();
    });
    const struct
    {
        const char* name;
        Qt::Key key;
        int dx, dy;
    } moves[] = {{"Move_Left", Qt::Key_Left, -1, 0},
                 {"Move_Right", Qt::Key_Right, 1, 0},
                 {"Move_Up", Qt::Key_Up, 0, -1},
                 {"Move_Down", Qt::Key_Down, 0, 1}};
    for (const auto& move : moves) {
        QAction* action = addKeyAction(QString::fromLatin1(move.name), {QKeySequence(move.key)});
        connect(action, &QAction::triggered, this,
                [this, dx = move.dx, dy = move.dy] { moveCursor(dx, dy); });
    }
}

void BoardSurface::setCellPixels(int cellPixels)
{
    cellPixels = std::clamp(cellPixels, MinCellPixels, MaxCellPixels);
    if (cellPixels == m_cellPixels)
        return;
    m_cellPixels = cellPixels;
    placePictures();
}

// Positions, picture sizes, the information panel and the scroll range at the current
// zoom; then the pictures in view are drawn.
void BoardSurface::placePictures()
{
    for (int i = 0; i < pictureCount(); ++i) {
        BoardPicture* picture = m_pictures[static_cast<std::size_t>(i)];
        if (picture->cellPixels != m_cellPixels)
            picture->releaseImage(); // drawn at another zoom
        picture->setGeometry(QRect(m_grid.BoardAt(i, m_cellPixels),
                                   PictureSize(m_layout.Boards[static_cast<std::size_t>(i)], m_cellPixels)));
    }
    if (m_layout.InfoPanelIncluded) {
        // A stored place over a board would hide its cells, givens among them: the panel
        // goes to the nearest free spot instead, and the file keeps what it says.
        std::vector<QRect> boards;
        boards.reserve(m_pictures.size());
        for (const BoardPicture* picture : m_pictures)
            boards.push_back(picture->geometry());
        const QRect wanted(m_grid.PanelAt(m_layout, m_cellPixels), m_infoPanel->size());
        m_infoPanel->move(NearestFreeSpot(wanted, boards, InfoPanelGap));
    }
    updateSurfaceSize();
    followView();
    updateOverlays();
}

QRect BoardSurface::visibleArea() const
{
    return QRect(-m_surface->pos(), viewport()->size());
}

std::vector<bool> BoardSurface::picturesSeen() const
{
    std::vector<bool> seen(m_pictures.size(), false);
    const QRect view = visibleArea();
    // From the top of the stacking order down: what the pictures above cover stays hidden.
    QRegion covered;
    const QObjectList& order = m_surface->children();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const auto* picture = qobject_cast<const BoardPicture*>(*it);
        if (!picture || picture->isHidden() || picture->tag() < 0 ||
            static_cast<std::size_t>(picture->tag()) >= seen.size())
            continue;
        const QRect part = picture->geometry() & view;
        if (part.isEmpty() || (QRegion(part) - covered).isEmpty())
            continue;
        seen[static_cast<std::size_t>(picture->tag())] = true;
        covered += part;
    }
    return seen;
}

void BoardSurface::followView()
{
    const QRect view = visibleArea();
    // Half a view around it stays drawn, so scrolling back a little draws nothing again.
    const QRect kept =
        view.adjusted(-view.width() / 2, -view.height() / 2, view.width() / 2, view.height() / 2);
    const std::vector<bool> seen = picturesSeen();
    std::vector<int> shown;
    for (int i = 0; i < pictureCount(); ++i) {
        BoardPicture* picture = m_pictures[static_cast<std::size_t>(i)];
        const QRect at = picture->geometry();
        if (seen[static_cast<std::size_t>(i)])
            shown.push_back(i);
        else if (at.intersects(view) || !at.intersects(kept))
            picture->releaseImage();
    }
    drawSeen(shown, seen);
    for (const int i : shown)
        m_pictures[static_cast<std::size_t>(i)]->setOverlay(overlayOf(i));
}

void BoardSurface::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    followView();
    emit viewResized();
}

int BoardSurface::fitCellPixels() const
{
    const long long cellsWide = m_grid.CellsWide(), cellsHigh = m_grid.CellsHigh();
    if (cellsWide <= 0 || cellsHigh <= 0)
        return CellPixels;
    // Two pixels spare for the picture offset and the last line.
    const long long across = (viewport()->width() - 2) / cellsWide;
    const long long down = (viewport()->height() - 2) / cellsHigh;
    return static_cast<int>(std::clamp<long long>(std::min(across, down), MinCellPixels, MaxCellPixels));
}

void BoardSurface::setHighlightSameValue(bool on)
{
    m_highlight = on;
    updateOverlays();
}

void BoardSurface::setEntryInk(const QColor& ink)
{
    if (ink == m_entryInk)
        return;
    m_entryInk = ink;
    for (BoardPicture* picture : m_pictures)
        picture->drawn = false; // the signature knows nothing of the ink
    redrawAllBoards();
}

void BoardSurface::setCellMarks(CellMark kind, const std::vector<CellRef>& cells)
{
    std::vector<CellRef> marked = CellsAndCopies(m_layout, cells);
    if (marked == m_cellMarks[static_cast<std::size_t>(kind)])
        return;
    m_cellMarks[static_cast<std::size_t>(kind)] = std::move(marked);
    updateOverlays();
}

void BoardSurface::setHintLinks(const std::vector<HintLink>& links)
{
    if (links == m_hintLinks)
        return;
    m_hintLinks = links;
    updateOverlays();
}

void BoardSurface::updateOverlays()
{
    if (!(m_hot == m_reportedHot)) {
        m_reportedHot = m_hot;
        emit cursorMoved();
    }
    const std::vector<bool> seen = picturesSeen();
    for (int i = 0; i < pictureCount(); ++i) {
        BoardPicture* picture = m_pictures[static_cast<std::size_t>(i)];
        if (seen[static_cast<std::size_t>(i)] || picture->hasOverlay())
            picture->setOverlay(overlayOf(i));
    }
}

PictureOverlay BoardSurface::overlayOf(int board) const
{
    const int cell = m_cellPixels;
    const auto cellRect = [cell](int x, int y) { return QRect(x * cell, y * cell, cell, cell); };
    PictureOverlay overlay;
    if (HasHotCell(m_layout, m_hot)) {
        if (board == m_hot.board)
            overlay.cursor = cellRect(m_hot.x, m_hot.y);
        const int value = m_layout.Boards[static_cast<std::size_t>(m_hot.board)]
                              .Values[static_cast<std::size_t>(m_hot.x)][static_cast<std::size_t>(m_hot.y)];
        const Board& b = m_layout.Boards[static_cast<std::size_t>(board)];
        if (m_highlight && value != 0)
            for (std::size_t x = 0; x < b.Values.size(); ++x)
                for (std::size_t y = 0; y < b.Values[x].size(); ++y)
                    if (b.Values[x][y] == value)
                        overlay.tints.push_back(cellRect(static_cast<int>(x), static_cast<int>(y)));
    }
    for (std::size_t kind = 0; kind < CellMarkKinds; ++kind)
        for (const CellRef& marked : m_cellMarks[kind])
            if (marked.board == board)
                overlay.marks[kind].push_back(cellRect(marked.x, marked.y));
    addHintLinks(board, overlay);
    // Hints name their board by number; the frame shows which one that is.
    overlay.hintBoard = !overlay.marks[static_cast<std::size_t>(CellMark::HintChange)].empty();
    return overlay;
}

void BoardSurface::addHintLinks(int board, PictureOverlay& overlay) const
{
    if (m_hintLinks.empty())
        return;
    // A link is drawn where the board shows both of its nodes; a shared cell brings its
    // nodes onto every board that holds it.
    std::vector<ChainNode> nodes;
    for (const HintLink& link : m_hintLinks)
        if (link.cell.board == board)
            nodes.push_back({link.cell.x, link.cell.y, link.value, link.strong, link.node, link.branch});
    ChainLines chain = LayOutChain(m_layout.Boards[static_cast<std::size_t>(board)], nodes, m_cellPixels);
    overlay.links = std::move(chain.links);
    overlay.linkNodes = std::move(chain.nodes);
}

void BoardSurface::moveCursor(int dx, int dy)
{
    // With the mouse off the boards the keys go on from the cell the cursor was on; where
    // that cell has no neighbour that way the cursor shows there again.
    const bool restored = !HasHotCell(m_layout, m_hot) && HasHotCell(m_layout, m_lastHot);
    if (restored)
        m_hot = m_lastHot;
    if (!MoveHotCell(m_layout, m_hot, dx, dy) && !restored)
        return;
    if (BoardPicture* picture = this->picture(m_hot.board)) {
        picture->raise();
        if (m_infoPanel->isVisibleTo(m_surface))
            m_infoPanel->raise();
        const QPoint centre = picture->pos() + QPoint(m_hot.x * m_cellPixels + m_cellPixels / 2,
                                                      m_hot.y * m_cellPixels + m_cellPixels / 2);
        ensureVisible(centre.x(), centre.y(), m_cellPixels, m_cellPixels);
        followView(); // a board raised from under others is drawn
    }
    updateOverlays();
}

SelectionPalette* BoardSurface::paletteFor(std::int32_t kind) const
{
    const BoardKind* row = FindBoardKind(kind);
    for (SelectionPalette* palette : {m_palette9x9, m_palette6x6})
        if (row && palette && palette->values() == row->Size)
            return palette;
    return nullptr;
}

void BoardSurface::setPalettes(SelectionPalette* palette9x9, SelectionPalette* palette6x6)
{
    m_palette9x9 = palette9x9;
    m_palette6x6 = palette6x6;
    for (SelectionPalette* palette : {palette9x9, palette6x6})
        if (palette) {
            connect(palette, &SelectionPalette::valueChosen, this, &BoardSurface::runEntry);
            connect(palette, &SelectionPalette::noteChosen, this, &BoardSurface::toggleNote);
        }
}

bool BoardSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface && event->type() == QEvent::MouseMove)
        trackMouseOverSurface();
    return QScrollArea::eventFilter(watched, event);
}

BoardPicture* BoardSurface::picture(int board) const
{
    return board >= 0 && static_cast<std::size_t>(board) < m_pictures.size()
               ? m_pictures[static_cast<std::size_t>(board)]
               : nullptr;
}

// --- Boards ----------------------------------------------------------------------------------

void BoardSurface::addBoard(int number, int left, int top)
{
    auto* picture = new BoardPicture(number - 1, m_surface);
    m_pictures.push_back(picture);
    picture->setGeometry(QRect(
        QPoint(left, top), PictureSize(m_layout.Boards[static_cast<std::size_t>(number - 1)], m_cellPixels)));
    connect(picture, &BoardPicture::mouseMoved, this, &BoardSurface::trackMouseOverBoard);
    connect(picture, &BoardPicture::clicked, this, &BoardSurface::openPalette);
    m_layout.Boards[static_cast<std::size_t>(number - 1)].Image.id = number - 1;
    picture->show();
}

void BoardSurface::clearBoards()
{
    for (auto& marks : m_cellMarks)
        marks.clear();
    while (!m_pictures.empty()) {
        delete m_pictures.back();
        m_pictures.pop_back();
    }
    quadrel::ClearBoards(m_layout);
    m_grid = SurfaceGrid();
    m_hot = NoHotCell;
    m_lastHot = NoHotCell;
    updateSurfaceSize();
}

void BoardSurface::showLoadedLayout()
{
    m_grid = SurfaceGrid(m_layout);
    for (std::size_t i = 0; i < m_layout.Boards.size(); ++i) {
        const QPoint at = m_grid.BoardAt(static_cast<int>(i), m_cellPixels);
        addBoard(static_cast<int>(i + 1), at.x(), at.y());
        const Board& b = m_layout.Boards[i];
        if (SelectionPalette* palette = paletteFor(b.Kind))
            palette->setButtonCaptions(m_layout, static_cast<int>(i), b.UseSymbols != 0);
    }
    m_infoPanel->setVisible(m_layout.InfoPanelIncluded != 0);
    if (m_layout.InfoPanelIncluded) {
        m_title->setText(FromFileText(m_layout.InfoTitle));
        m_title->adjustSize();
        m_website->setText(FromFileText(m_layout.InfoWebsite));
        m_website->adjustSize();
        // Wide enough for a long title or address.
        const int right = std::max(m_title->geometry().right(), m_website->geometry().right());
        m_infoPanel->resize(std::max(InfoPanelWidth, right + 10), m_infoPanel->height());
        m_infoPanel->raise();
    }
    placePictures();
}

// The scroll range covers every picture; the surface still fills the view when smaller.
void BoardSurface::updateSurfaceSize()
{
    long long right = 0, bottom = 0;
    for (const BoardPicture* picture : m_pictures) {
        right = std::max<long long>(right, static_cast<long long>(picture->x()) + picture->width() + 1);
        bottom = std::max<long long>(bottom, static_cast<long long>(picture->y()) + picture->height() + 1);
    }
    if (m_infoPanel->isVisibleTo(m_surface)) {
        right = std::max<long long>(right, m_infoPanel->geometry().right() + 1LL);
        bottom = std::max<long long>(bottom, m_infoPanel->geometry().bottom() + 1LL);
    }
    m_surface->setMinimumSize(static_cast<int>(std::min<long long>(right, QWIDGETSIZE_MAX)),
                              static_cast<int>(std::min<long long>(bottom, QWIDGETSIZE_MAX)));
}

void BoardSurface::drawSeen(const std::vector<int>& boards, const std::vector<bool>& seen)
{
    for (const int board : boards) {
        BoardPicture* picture = this->picture(board);
        if (!picture || !seen[static_cast<std::size_t>(board)])
            continue;
        const std::uint64_t signature = RenderSignature(m_layout, board);
        if (picture->drawn && picture->signature == signature && picture->cellPixels == m_cellPixels)
            continue;
        const QImage image = quadrel::RedrawBoard(m_layout, board, m_cellPixels, m_entryInk);
        // An unknown kind gets no image: the picture keeps what it had.
        if (!image.isNull())
            picture->setImage(image);
        picture->signature = signature;
        picture->cellPixels = m_cellPixels;
        picture->drawn = true;
    }
}

void BoardSurface::redrawBoard(int board)
{
    redrawBoards({board});
}

void BoardSurface::redrawBoards(const std::vector<int>& boards)
{
    drawSeen(boards, picturesSeen());
}

void BoardSurface::redrawAllBoards()
{
    std::vector<int> all(m_pictures.size());
    std::iota(all.begin(), all.end(), 0);
    drawSeen(all, picturesSeen());
    updateOverlays();
}

// --- Mouse ---------------------------------------------------------------------------------

void BoardSurface::trackMouseOverBoard(int tag, int x, int y)
{
    if (TrackPictureMouse(m_hot, tag, x, y, m_cellPixels))
        if (BoardPicture* picture = this->picture(tag)) {
            picture->raise();
            // The panel lies above the pictures, as it did before any was raised.
            if (m_infoPanel->isVisibleTo(m_surface))
                m_infoPanel->raise();
            followView(); // the raised picture may hide others
        }
    updateOverlays();
}

void BoardSurface::trackMouseOverSurface()
{
    if (HasHotCell(m_layout, m_hot))
        m_lastHot = m_hot;
    ClearHotCell(m_hot);
    updateOverlays();
}

void BoardSurface::openPalette(int tag)
{
    if (!HasHotCell(m_layout, m_hot) || HotCellLocked(m_layout, m_hot))
        return;
    BoardPicture* picture = this->picture(tag);
    if (!picture)
        return;
    SelectionPalette* palette = paletteFor(m_layout.Boards[static_cast<std::size_t>(tag)].Kind);
    if (!palette)
        return;
    palette->placeBeside(QRect(picture->mapToGlobal(QPoint(m_hot.x * m_cellPixels, m_hot.y * m_cellPixels)),
                               QSize(m_cellPixels, m_cellPixels)));
    palette->prepareButtons(m_layout, tag, m_hot.x, m_hot.y);
    m_prompts.showModal(*palette);
}

void BoardSurface::openWebsite()
{
    QCoreApplication::processEvents();
    const QUrl url = WebAddressUrl(m_website->text());
    if (url.isValid())
        m_prompts.openWebAddress(url);
    QCoreApplication::processEvents();
}

// --- Entry and keys --------------------------------------------------------------------------

void BoardSurface::enterValue(int value)
{
    if (m_layout.NotesMode && value != 0) {
        toggleNote(value);
        return;
    }
    if (!AcceptsKeyEntry(m_layout, m_hot, value))
        return;
    WaitCursor wait;
    QCoreApplication::processEvents();
    runEntry(value);
}

// The steps every entry shares, palette or key.
void BoardSurface::runEntry(int value)
{
    if (!HasHotCell(m_layout, m_hot))
        return;
    if (m_layout.NotesMode && value != 0) {
        toggleNote(value);
        return;
    }
    WaitCursor wait;
    m_session.enterValue(m_hot, value);
}

void BoardSurface::toggleNote(int value)
{
    m_session.toggleNote(m_hot, value);
}

void BoardSurface::setNotesMode(bool on)
{
    m_layout.NotesMode = on ? 1 : 0;
    redrawAllBoards();
}

void BoardSurface::markCandidate(int value, bool wholeCell)
{
    m_session.markCandidate(m_hot, value, wholeCell);
}

} // namespace quadrel
