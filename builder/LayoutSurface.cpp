#include "builder/LayoutSurface.h"

#include "model/LayoutFile.h"
#include "render/BoardRenderer.h"
#include "render/FreeSpot.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QSpinBox>
#include <QUndoStack>
#include <qdrawutil.h>

#include <algorithm>
#include <limits>

namespace quadrel::builder {

namespace {

const QColor Teal(0x00, 0x80, 0x80);

// The bare surface: mouse moves over it clear the highlight; a right click opens the menu.
class SurfaceBackground : public QWidget
{
public:
    SurfaceBackground(LayoutSurface& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
    {
        setObjectName("Surface");
        setMouseTracking(true);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Teal);
        setPalette(p);
    }

protected:
    void mouseMoveEvent(QMouseEvent*) override { m_frame.trackMouseOverSurface(); }
    void contextMenuEvent(QContextMenuEvent* event) override { m_frame.showPopupMenu(event->globalPos()); }

private:
    LayoutSurface& m_frame;
};

// The panel's position is kept in the player's pixels, CellPixels to a cell; the surface
// here has BuilderCellPixels to a cell.
int ToBuilderPixels(int playerPixels)
{
    return static_cast<int>(std::int64_t{playerPixels} * BuilderCellPixels / quadrel::CellPixels);
}

int ToPlayerPixels(int builderPixels)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{builderPixels} * quadrel::CellPixels / BuilderCellPixels,
                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

InfoPanelView::InfoPanelView(LayoutSurface& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    setObjectName("InfoPanelView");
    setMouseTracking(true);
    setCursor(Qt::SizeAllCursor);
    setFixedSize(ToBuilderPixels(InfoPanelWidth), ToBuilderPixels(InfoPanelHeight));
    hide();
}

void InfoPanelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    qDrawShadePanel(&p, rect(), palette(), false, 2, nullptr);
    p.fillRect(rect().adjusted(2, 2, -2, -2), Teal);
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    const int textWidth = width() - 10;
    p.drawText(5, 13, QFontMetrics(font).elidedText(title, Qt::ElideRight, textWidth));
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawText(5, 25, QFontMetrics(font).elidedText(tr("Website: ") + website, Qt::ElideRight, textWidth));
}

void InfoPanelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_frame.mode() != EditMode::Move)
        return;
    m_grab = event->position().toPoint();
    raise();
}

void InfoPanelView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_grab) {
        m_frame.trackMouseOverSurface();
        return;
    }
    const QPoint to = pos() + event->position().toPoint() - *m_grab;
    move(std::max(to.x(), 0), std::max(to.y(), 0));
}

void InfoPanelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_grab)
        return;
    m_grab.reset();
    m_frame.dropInfoPanel(pos());
}

BoardPanel::BoardPanel(LayoutSurface& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    setMouseTracking(true);
    // The picture covers the panel, so Qt paints no panel that others hide.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardPanel::showPicture(PictureKind kind)
{
    m_kind = kind;
    m_picture = QImage();
    update();
}

const QImage& BoardPanel::picture() const
{
    if (m_picture.isNull())
        m_picture = m_frame.drawPicture(index, m_kind);
    return m_picture;
}

void BoardPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, picture());
    if (m_frame.mode() != EditMode::Move)
        return;
    // Cells another board lies on are shared: a light hatch shows the author the overlap.
    QRegion shared;
    for (const BoardPanel* other : boardsAbove(false))
        shared += other->geometry().translated(-pos()) & rect();
    p.setClipRegion(shared);
    p.fillRect(rect(), QBrush(QColor(0, 0, 0, 70), Qt::BDiagPattern));
    p.setClipping(false);
    // The board's number, so boards can be told apart while arranging them; drawn on the
    // panel only, never into the pictures.
    const QString number = QString::number(index + 1);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    const QRect badge = badgeRect(QSize(QFontMetrics(font).horizontalAdvance(number) + 8, 16));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 80, 80, 210));
    p.drawRoundedRect(badge, 4, 4);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, number);
}

std::vector<const BoardPanel*> BoardPanel::boardsAbove(bool onTopOnly) const
{
    std::vector<const BoardPanel*> found;
    if (!parentWidget())
        return found;
    const QObjectList& siblings = parentWidget()->children();
    const qsizetype mine = siblings.indexOf(this);
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        const auto* other = dynamic_cast<const BoardPanel*>(siblings[i]);
        if (other && other != this && (!onTopOnly || i > mine) && other->isVisible() &&
            other->geometry().intersects(geometry()))
            found.push_back(other);
    }
    return found;
}

// The first corner no board on top of this one hides, so the number stays in sight.
QRect BoardPanel::badgeRect(const QSize& size) const
{
    const int left = 3, top = 3, right = width() - 3 - size.width(), bottom = height() - 3 - size.height();
    const std::vector<const BoardPanel*> above = boardsAbove(true);
    for (const QPoint corner :
         {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)}) {
        const QRect place(corner, size);
        if (std::none_of(above.begin(), above.end(), [&](const BoardPanel* other) {
                return other->geometry().intersects(place.translated(pos()));
            }))
            return place;
    }
    return QRect(QPoint(left, top), size);
}

void BoardPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_frame.trackMouseOverBoard(index, event->position().toPoint());
    m_frame.startBoardDrag(index, event->position().toPoint());
}

void BoardPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_frame.isDragging())
        m_frame.dragBoard(index, event->position().toPoint());
    else
        m_frame.trackMouseOverBoard(index, event->position().toPoint());
}

void BoardPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_frame.isDragging())
        m_frame.endBoardDrag(index);
    else if (rect().contains(event->position().toPoint()))
        m_frame.cellClick(index);
}

void BoardPanel::contextMenuEvent(QContextMenuEvent* event)
{
    m_frame.trackMouseOverBoard(index, event->pos());
    m_frame.showPopupMenu(event->globalPos());
}

LayoutSurface::LayoutSurface(QWidget* parent) : QScrollArea(parent)
{
    setObjectName("m_surface");
    setWidgetResizable(true);
    m_surface = new SurfaceBackground(*this, this);
    setWidget(m_surface);

    popupMenu = new QMenu(this);
    popupMenu->setObjectName("PopupMenu1");
    deleteBoardAction = popupMenu->addAction(tr("Delete Sudoku Board"));
    deleteBoardAction->setObjectName("DeleteSudokuBoard1");
    connect(popupMenu, &QMenu::aboutToShow, this, &LayoutSurface::updatePopupMenu);
    connect(deleteBoardAction, &QAction::triggered, this, [this] {
        if (hotBoard >= 0)
            emit deleteRequested(hotBoard);
    });

    history = new QUndoStack(this);
    history->setUndoLimit(500);
    createInfoPanel();
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &LayoutSurface::releaseFarPictures);
}

void LayoutSurface::beginChange()
{
    if (m_changeDepth++ == 0)
        m_beforeChange = takeSnapshot();
}

void LayoutSurface::commitChange(const QString& text)
{
    if (m_changeDepth == 0 || --m_changeDepth > 0)
        return;
    LayoutSnapshot after = takeSnapshot();
    if (!(after == m_beforeChange))
        history->push(new LayoutChange(*this, text, std::move(m_beforeChange), std::move(after)));
    m_beforeChange = {};
    emit changed();
}

LayoutSnapshot LayoutSurface::takeSnapshot() const
{
    LayoutSnapshot s;
    s.layout.Boards = Layout.Boards;
    s.layout.Regions = Layout.Regions;
    s.layout.HasCustomRegions = Layout.HasCustomRegions;
    s.layout.NoStandardBoxes = Layout.NoStandardBoxes;
    s.info = infoFromControls();
    s.boxLines = boxLinesOn;
    s.cellColors = cellColorsOn;
    return s;
}

void LayoutSurface::restoreSnapshot(const LayoutSnapshot& snapshot)
{
    m_dragBoard = -1;
    for (BoardPanel* p : m_panels)
        delete p;
    m_panels.clear();
    const bool modified = Layout.Modified;
    Layout = snapshot.layout;
    Layout.Modified = modified;
    boxLinesOn = snapshot.boxLines;
    cellColorsOn = snapshot.cellColors;
    setInfoControls(snapshot.info);
    builder::ComputeBoardLinks(Layout);
    for (int i = 0; i < boardCount(); ++i) {
        addPanel(i);
        renderBoard(i, false);
    }
    hotBoard = -1;
    hotCellBoard = -1;
    hotColumn = -1;
    hotRow = -1;
    showBoards();
    emit boardCountChanged(boardCount());
    emit hotBoardChanged(-1);
    emit restored();
    emit changed();
}

void LayoutSurface::createInfoPanel()
{
    infoPanel = new QFrame(m_surface);
    infoPanel->setObjectName("info_Panel");
    auto* form = new QFormLayout(infoPanel);
    infoIncluded = new QCheckBox(tr("incl."), infoPanel);
    infoIncluded->setObjectName("CheckBox1");
    titleEdit = new QLineEdit(infoPanel);
    titleEdit->setObjectName("Edit2");
    titleEdit->setMaxLength(TitleMaxLength);
    websiteEdit = new QLineEdit(infoPanel);
    websiteEdit->setObjectName("Edit1");
    websiteEdit->setMaxLength(WebsiteMaxLength);
    infoLeftEdit = new QSpinBox(infoPanel);
    infoLeftEdit->setObjectName("SpinEdit1");
    infoTopEdit = new QSpinBox(infoPanel);
    infoTopEdit->setObjectName("SpinEdit2");
    for (QSpinBox* s : {infoLeftEdit, infoTopEdit})
        s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    form->addRow(infoIncluded);
    form->addRow(tr("Title"), titleEdit);
    form->addRow(tr("Website"), websiteEdit);
    form->addRow(tr("Left"), infoLeftEdit);
    form->addRow(tr("Top"), infoTopEdit);
    // The controls only hold the block; the view shows it.
    infoPanel->hide();
    m_infoView = new InfoPanelView(*this, m_surface);
}

InfoBlock LayoutSurface::infoFromControls() const
{
    InfoBlock info;
    info.Included = infoIncluded->isChecked();
    info.Left = infoLeftEdit->value();
    info.Top = infoTopEdit->value();
    info.Title = titleEdit->text().toStdString();
    info.Website = websiteEdit->text().toStdString();
    return info;
}

void LayoutSurface::setInfoControls(const InfoBlock& info)
{
    infoIncluded->setChecked(info.Included);
    infoLeftEdit->setValue(info.Left);
    infoTopEdit->setValue(info.Top);
    infoPanel->move(info.Left, info.Top);
    titleEdit->setText(QString::fromStdString(info.Title));
    websiteEdit->setText(QString::fromStdString(info.Website));
    showInfoPanel();
}

void LayoutSurface::infoToControls(const InfoBlock& info)
{
    infoIncluded->setChecked(info.Included);
    if (!info.Included) {
        showInfoPanel();
        return;
    }
    infoLeftEdit->setValue(info.Left);
    infoTopEdit->setValue(info.Top);
    infoPanel->move(info.Left, info.Top);
    titleEdit->setText(QString::fromStdString(info.Title));
    websiteEdit->setText(QString::fromStdString(info.Website));
    showInfoPanel();
}

QPoint LayoutSurface::playerPanelSpot(QPoint stored) const
{
    std::vector<QRect> boards;
    boards.reserve(Layout.Boards.size());
    for (const PlacedBoard& b : Layout.Boards)
        boards.emplace_back(GridToPixel(b.PosX) + 1, GridToPixel(b.PosY) + 1, b.CellsX * quadrel::CellPixels,
                            b.CellsY * quadrel::CellPixels);
    return NearestFreeSpot(QRect(stored, QSize(InfoPanelWidth, InfoPanelHeight)), boards, InfoPanelGap);
}

void LayoutSurface::showInfoPanel()
{
    if (m_infoView == nullptr)
        return;
    const InfoBlock info = infoFromControls();
    m_infoView->setVisible(info.Included);
    if (!info.Included)
        return;
    m_infoView->title = titleEdit->text();
    m_infoView->website = websiteEdit->text();
    const QPoint spot = playerPanelSpot(QPoint(info.Left, info.Top));
    m_infoView->move(std::max(0, m_shown.x.Shown(ToBuilderPixels(spot.x()))),
                     std::max(0, m_shown.y.Shown(ToBuilderPixels(spot.y()))));
    m_infoView->raise();
    m_infoView->update();
}

void LayoutSurface::dropInfoPanel(QPoint shown)
{
    const PixelPos stored = m_shown.Stored({shown.x(), shown.y()});
    // Dropped over a board, it goes beside the boards, as the player would show it; the file
    // then says where it is seen.
    const QPoint spot = playerPanelSpot(QPoint(ToPlayerPixels(stored.left), ToPlayerPixels(stored.top)));
    if (spot != QPoint(infoLeftEdit->value(), infoTopEdit->value()))
        change(tr("Move Information Panel"), [&] {
            infoLeftEdit->setValue(spot.x());
            infoTopEdit->setValue(spot.y());
            Layout.Modified = true;
        });
    showInfoPanel();
    fitSurface();
}

BoardPanel* LayoutSurface::panel(int board) const
{
    if (board < 0 || board >= static_cast<int>(m_panels.size()))
        return nullptr;
    return m_panels[static_cast<std::size_t>(board)];
}

QPoint LayoutSurface::scrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

int LayoutSurface::createBoard(int cellsX, int cellsY, int symbolCount, int kind, Byte orientation)
{
    const int index = appendBoard(
        MakeBoard(cellsX, cellsY, symbolCount, kind, orientation, boxLinesOn ? 1 : 0, cellColorsOn ? 1 : 0));
    const PixelPos corner = m_shown.Stored({scrollPosition().x(), scrollPosition().y()});
    placeBoard(index, QPoint(corner.left, corner.top));
    return index;
}

int LayoutSurface::appendBoard(const PlacedBoard& board)
{
    Layout.Boards.push_back(board);
    Layout.Modified = true;
    const int index = boardCount() - 1;
    emit boardCountChanged(boardCount());
    addPanel(index);
    return index;
}

BoardPanel* LayoutSurface::addPanel(int index)
{
    auto* panel = new BoardPanel(*this, m_surface);
    panel->index = index;
    panel->setObjectName(QString("BoardPanel%1").arg(index + 1));
    if (m_mode == EditMode::Move)
        panel->setCursor(Qt::SizeAllCursor);
    const PlacedBoard& board = Layout.Boards[static_cast<std::size_t>(index)];
    panel->setFixedSize(std::max(board.pixelWidth(), 1), std::max(board.pixelHeight(), 1));
    m_panels.push_back(panel);
    panel->show();
    panel->raise();
    return panel;
}

void LayoutSurface::placeNewBoard()
{
    const int last = boardCount() - 1;
    if (last < 0)
        return;
    BuilderLayout others;
    others.Boards.assign(Layout.Boards.begin(), Layout.Boards.end() - 1);
    const PlacedBoard& board = Layout.Boards.back();
    const PixelPos spot = FreeSpotForNewBoard(others, board.pixelWidth(), board.pixelHeight());
    placeBoard(last, QPoint(spot.left, spot.top));
    // The scroll area would grow the surface only on its next layout pass; scroll now.
    m_surface->resize(m_surface->size().expandedTo(m_surface->minimumSize()));
    ensureWidgetVisible(panel(last), 20, 20);
}

void LayoutSurface::placeBoard(int board, QPoint position)
{
    if (panel(board) == nullptr)
        return;
    PlacedBoard& b = Layout.Boards[static_cast<std::size_t>(board)];
    b.PosX = position.x();
    b.PosY = position.y();
    showBoards();
}

void LayoutSurface::showBoards()
{
    m_shown = FitSurfaceMap(Layout, m_corner);
    m_corner = m_shown.Stored({0, 0});
    for (int i = 0; i < boardCount(); ++i) {
        const PixelPos at = m_shown.Shown(Layout.Boards[static_cast<std::size_t>(i)]);
        if (BoardPanel* shown = panel(i))
            shown->move(at.left, at.top);
    }
    showInfoPanel();
    fitSurface();
}

void LayoutSurface::fitSurface()
{
    QSize needed(0, 0);
    auto reach = [&](const QWidget* p) {
        needed =
            needed.expandedTo(QSize(std::max(p->x() + p->width(), 0), std::max(p->y() + p->height(), 0)));
    };
    for (const BoardPanel* p : m_panels)
        reach(p);
    if (m_infoView != nullptr && !m_infoView->isHidden())
        reach(m_infoView);
    m_surface->setMinimumSize(needed.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
}

void LayoutSurface::clearLayout()
{
    m_dragBoard = -1;
    for (BoardPanel* p : m_panels)
        delete p;
    m_panels.clear();
    Layout = BuilderLayout{};
    hotBoard = -1;
    hotCellBoard = -1;
    hotColumn = -1;
    hotRow = -1;
    m_corner = {};
    showBoards();
    emit boardCountChanged(0);
    emit hotBoardChanged(-1);
    emit layoutCleared();
}

void LayoutSurface::deleteBoard()
{
    if (hotBoard < 0 || hotBoard >= boardCount())
        return;
    const int index = hotBoard;
    delete m_panels[static_cast<std::size_t>(index)];
    m_panels.erase(m_panels.begin() + index);
    builder::DeleteBoard(Layout, index);
    // Later boards move down a place; the links must name them by their new numbers.
    builder::ComputeBoardLinks(Layout);
    for (int i = 0; i < boardCount(); ++i) {
        m_panels[static_cast<std::size_t>(i)]->index = i;
        m_panels[static_cast<std::size_t>(i)]->setObjectName(QString("BoardPanel%1").arg(i + 1));
    }
    hotBoard = -1;
    hotCellBoard = -1;
    emit hotBoardChanged(-1);
    emit boardCountChanged(boardCount());
    Layout.Modified = true;
    showBoards();
    if (boardCount() == 0) {
        Layout.Modified = false;
        clearLayout();
        return;
    }
    emit boardDeleted();
}

void LayoutSurface::computeBoardLinks()
{
    builder::ComputeBoardLinks(Layout);
}

void LayoutSurface::renderBoard(int board, bool highlighted)
{
    if (BoardPanel* shown = panel(board))
        shown->showPicture(highlighted ? PictureKind::Framed : PictureKind::Plain);
}

QImage LayoutSurface::drawPicture(int board, PictureKind kind) const
{
    if (board < 0 || board >= boardCount())
        return {};
    if (kind == PictureKind::Regions)
        return DrawRegionPicture(Layout, board, m_selectedRegion, boxLinesOn);
    return DrawBoardPicture(Layout.Boards[static_cast<std::size_t>(board)], kind == PictureKind::Framed);
}

void LayoutSurface::showRegionPictures(bool on, int selected)
{
    m_selectedRegion = selected;
    for (BoardPanel* p : m_panels)
        p->showPicture(on ? PictureKind::Regions : PictureKind::Plain);
}

void LayoutSurface::releaseFarPictures()
{
    const QRect view(-m_surface->pos(), viewport()->size());
    // Half a view around it stays drawn, so scrolling back a little draws nothing again.
    const QRect kept =
        view.adjusted(-view.width() / 2, -view.height() / 2, view.width() / 2, view.height() / 2);
    for (BoardPanel* p : m_panels)
        if (p->holdsPicture() && !p->geometry().intersects(kept))
            p->releasePicture();
}

void LayoutSurface::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    releaseFarPictures();
}

void LayoutSurface::setMode(EditMode mode)
{
    m_mode = mode;
    m_infoView->setCursor(mode == EditMode::Move ? Qt::SizeAllCursor : Qt::ArrowCursor);
    for (BoardPanel* p : m_panels) {
        p->setCursor(mode == EditMode::Move ? Qt::SizeAllCursor : Qt::ArrowCursor);
        p->update(); // the board numbers show in Move mode only
    }
}

void LayoutSurface::leaveEvent(QEvent* event)
{
    QScrollArea::leaveEvent(event);
    // The mouse left the surface: no board is under it any more.
    if (!isDragging())
        trackMouseOverSurface();
}

void LayoutSurface::highlightBoard(int board)
{
    hotBoard = board;
    const bool regions = m_mode == EditMode::Regions;
    for (int i = 0; i < boardCount(); ++i) {
        BoardPanel* p = panel(i);
        if (i == board || p->tag != 1)
            continue;
        if (!regions)
            p->showPicture(PictureKind::Plain);
        p->tag = 0;
    }
    if (board < 0) {
        emit hotBoardChanged(-1);
        return;
    }
    BoardPanel* p = panel(board);
    if (p->tag == 0) {
        p->raise();
        if (!regions)
            p->showPicture(PictureKind::Framed);
        p->tag = 1;
        emit hotBoardChanged(board);
    }
}

void LayoutSurface::trackMouseOverBoard(int board, QPoint at)
{
    hotCellBoard = board;
    highlightBoard(board);
    hotColumn = at.x() / BuilderCellPixels + 1;
    hotRow = at.y() / BuilderCellPixels + 1;
}

void LayoutSurface::trackMouseOverSurface()
{
    highlightBoard(-1);
    hotColumn = -1;
    hotRow = -1;
}

void LayoutSurface::startBoardDrag(int board, QPoint at)
{
    if (m_mode != EditMode::Move || panel(board) == nullptr)
        return;
    m_dragBoard = board;
    m_grab = at;
    panel(board)->raise();
}

void LayoutSurface::dragBoard(int board, QPoint at)
{
    if (board != m_dragBoard)
        return;
    BoardPanel* p = panel(board);
    // A board dragged past the surface's origin could never be scrolled back into reach.
    const QPoint to = p->pos() + at - m_grab;
    p->move(std::max(to.x(), 0), std::max(to.y(), 0));
    fitSurface();
}

void LayoutSurface::endBoardDrag(int board)
{
    if (board != m_dragBoard)
        return;
    m_dragBoard = -1;
    BoardPanel* dragged = panel(board);
    change(tr("Move Board"), [&] {
        // The grid is one of stored positions, so it does not depend on how the surface
        // shifts the boards or how far it is scrolled.
        const PixelPos snapped = SnapToGrid(m_shown.Stored({dragged->x(), dragged->y()}), 0, 0);
        const QPoint landing(m_shown.x.Shown(snapped.left), m_shown.y.Shown(snapped.top));
        placeBoard(board, QPoint(snapped.left, snapped.top));
        // The move may shift how every board is shown (it was the first one, or it left a
        // far group); scrolling along keeps the moved board where it was dropped.
        keepInView(dragged, landing);
        Layout.Modified = true;
    });
}

void LayoutSurface::keepInView(const BoardPanel* panel, QPoint landing)
{
    const QPoint shift = panel->pos() - landing;
    if (shift.isNull())
        return;
    // The scroll bars learn the surface's new size only on the next layout pass.
    m_surface->resize(m_surface->size().expandedTo(m_surface->minimumSize()));
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + shift.y());
}

void LayoutSurface::cellClick(int board)
{
    hotCellBoard = board;
    if (m_mode == EditMode::Move)
        return;
    change(m_mode == EditMode::Colors ? tr("Color Cell") : tr("Region Cell"), [&] {
        emit cellClicked(hotCellBoard, hotColumn, hotRow);
        Layout.Modified = true;
    });
}

void LayoutSurface::showPopupMenu(QPoint globalPos)
{
    popupMenu->popup(globalPos);
}

void LayoutSurface::updatePopupMenu()
{
    deleteBoardAction->setEnabled(hotBoard != -1);
}

} // namespace quadrel::builder
