#include "Board_Layout.h"

#include "Color_Page.h"
#include "Region_Page.h"
#include "Unit1.h"

#include "LayoutFile.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace quadrel::builder {

namespace {

const QColor Teal(0x00, 0x80, 0x80);
constexpr int MaxShownPosition = 1'000'000;

// The bare surface: mouse moves over it clear the highlight; a right click opens the menu.
class LayoutSurface : public QWidget
{
public:
    LayoutSurface(TMainFrame_Board_Layout_Page& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
    {
        setObjectName("Surface");
        setMouseTracking(true);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Teal);
        setPalette(p);
    }

protected:
    void mouseMoveEvent(QMouseEvent*) override { m_frame.FrameMouseMove(); }
    void contextMenuEvent(QContextMenuEvent* event) override { m_frame.ShowPopupMenu(event->globalPos()); }

private:
    TMainFrame_Board_Layout_Page& m_frame;
};

} // namespace

BoardPanel::BoardPanel(TMainFrame_Board_Layout_Page& frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    setMouseTracking(true);
}

void BoardPanel::ShowPicture(const QImage& picture)
{
    m_picture = picture;
    setFixedSize(picture.size());
    update();
}

void BoardPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void BoardPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_frame.BoardMouseMove(index, event->position().toPoint());
    m_frame.StartBoardDrag(index, event->position().toPoint());
}

void BoardPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_frame.IsDragging())
        m_frame.DragBoard(index, event->position().toPoint());
    else
        m_frame.BoardMouseMove(index, event->position().toPoint());
}

void BoardPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_frame.IsDragging())
        m_frame.EndBoardDrag(index);
    else if (rect().contains(event->position().toPoint()))
        m_frame.CellClick(index);
}

void BoardPanel::contextMenuEvent(QContextMenuEvent* event)
{
    m_frame.BoardMouseMove(index, event->pos());
    m_frame.ShowPopupMenu(event->globalPos());
}

TMainFrame_Board_Layout_Page::TMainFrame_Board_Layout_Page(TForm1& form, QWidget* parent)
    : QScrollArea(parent), m_form(form)
{
    setObjectName("Frame_Board_Layout_Page");
    setWidgetResizable(true);
    m_surface = new LayoutSurface(*this, this);
    setWidget(m_surface);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    DeleteSudokuBoard1 = PopupMenu1->addAction(tr("Delete Sudoku Board"));
    DeleteSudokuBoard1->setObjectName("DeleteSudokuBoard1");
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TMainFrame_Board_Layout_Page::PopupMenu1Popup);
    connect(DeleteSudokuBoard1, &QAction::triggered, this,
            &TMainFrame_Board_Layout_Page::DeleteSudokuBoard1Click);

    CreateInfoPanel();
}

void TMainFrame_Board_Layout_Page::CreateInfoPanel()
{
    info_Panel = new QFrame(m_surface);
    info_Panel->setObjectName("info_Panel");
    auto* form = new QFormLayout(info_Panel);
    CheckBox1 = new QCheckBox(tr("incl."), info_Panel);
    CheckBox1->setObjectName("CheckBox1");
    Edit2 = new QLineEdit(info_Panel);
    Edit2->setObjectName("Edit2");
    Edit2->setMaxLength(TitleMaxLength);
    Edit1 = new QLineEdit(info_Panel);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(WebsiteMaxLength);
    SpinEdit1 = new QSpinBox(info_Panel);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit2 = new QSpinBox(info_Panel);
    SpinEdit2->setObjectName("SpinEdit2");
    for (QSpinBox* s : {SpinEdit1, SpinEdit2})
        s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    form->addRow(CheckBox1);
    form->addRow(tr("Title"), Edit2);
    form->addRow(tr("Website"), Edit1);
    form->addRow(tr("Left"), SpinEdit1);
    form->addRow(tr("Top"), SpinEdit2);
    // The builder carries the information block from a load to the next save; it shows none.
    info_Panel->hide();
}

InfoBlock TMainFrame_Board_Layout_Page::InfoFromControls() const
{
    InfoBlock info;
    info.Included = CheckBox1->isChecked();
    info.Left = SpinEdit1->value();
    info.Top = SpinEdit2->value();
    info.Title = Edit2->text().toStdString();
    info.Website = Edit1->text().toStdString();
    return info;
}

void TMainFrame_Board_Layout_Page::InfoToControls(const InfoBlock& info)
{
    CheckBox1->setChecked(info.Included);
    if (!info.Included)
        return;
    SpinEdit1->setValue(info.Left);
    SpinEdit2->setValue(info.Top);
    info_Panel->move(info.Left, info.Top);
    Edit2->setText(QString::fromStdString(info.Title));
    Edit1->setText(QString::fromStdString(info.Website));
}

BoardPanel* TMainFrame_Board_Layout_Page::Panel(int board) const
{
    if (board < 0 || board >= static_cast<int>(m_panels.size()))
        return nullptr;
    return m_panels[static_cast<std::size_t>(board)];
}

QPoint TMainFrame_Board_Layout_Page::ScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TMainFrame_Board_Layout_Page::DrawBlankBoard(int index, int n)
{
    if (index >= static_cast<int>(Pictures.size()))
        Pictures.resize(static_cast<std::size_t>(index) + 1);
    builder::DrawBlankBoard(Pictures[static_cast<std::size_t>(index)], n,
                            m_form.colorPage()->CheckBox7->isChecked());
}

int TMainFrame_Board_Layout_Page::CreateBoard(int cellsX, int cellsY, int symbolCount, int kind,
                                              Byte orientation)
{
    const TSudoku_Color_Page& colors = *m_form.colorPage();
    Layout.Boards.push_back(MakeBoard(cellsX, cellsY, symbolCount, kind, orientation,
                                      colors.CheckBox7->isChecked() ? 1 : 0,
                                      colors.CheckBox2->isChecked() ? 1 : 0));
    Layout.Modified = true;
    const int index = BoardCount() - 1;
    m_form.ShowBoardCount(BoardCount());

    auto* panel = new BoardPanel(*this, m_surface);
    panel->index = index;
    panel->setObjectName(QString("BoardPanel%1").arg(index + 1));
    if (m_form.IsMoveMode())
        panel->setCursor(Qt::SizeAllCursor);
    if (!Pictures.empty())
        panel->ShowPicture(Pictures.back().PlainPicture);
    m_panels.push_back(panel);
    PlaceBoard(index, ScrollPosition());
    panel->show();
    panel->raise();
    return index;
}

void TMainFrame_Board_Layout_Page::PlaceBoard(int board, QPoint position)
{
    BoardPanel* panel = Panel(board);
    if (panel == nullptr)
        return;
    // Files may carry any position; the panel stays where the widget system can hold it.
    const auto shown = [](int v) { return std::clamp(v, -MaxShownPosition, MaxShownPosition); };
    panel->move(shown(position.x()), shown(position.y()));
    PlacedBoard& b = Layout.Boards[static_cast<std::size_t>(board)];
    b.PosX = position.x();
    b.PosY = position.y();
    FitSurface();
}

void TMainFrame_Board_Layout_Page::FitSurface()
{
    QSize needed(0, 0);
    for (const BoardPanel* p : m_panels)
        needed =
            needed.expandedTo(QSize(std::max(p->x() + p->width(), 0), std::max(p->y() + p->height(), 0)));
    m_surface->setMinimumSize(needed.boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
}

void TMainFrame_Board_Layout_Page::ClearLayout()
{
    m_dragBoard = -1;
    for (BoardPanel* p : m_panels)
        delete p;
    m_panels.clear();
    Pictures.clear();
    Layout = BuilderLayout{};
    HotBoard = -1;
    HotCellBoard = -1;
    HotColumn = -1;
    HotRow = -1;
    FitSurface();
    m_form.ShowBoardCount(0);
    m_form.ShowHotBoard(-1);
    m_form.colorPage()->CheckBox7->setChecked(true);
    m_form.colorPage()->CheckBox2->setChecked(false);
    m_form.ToolButton6Click();
}

void TMainFrame_Board_Layout_Page::DeleteBoard()
{
    if (HotBoard < 0 || HotBoard >= BoardCount())
        return;
    const int index = HotBoard;
    delete m_panels[static_cast<std::size_t>(index)];
    m_panels.erase(m_panels.begin() + index);
    Pictures.erase(Pictures.begin() + index);
    builder::DeleteBoard(Layout, index);
    // Later boards move down a place; the links must name them by their new numbers.
    builder::ComputeBoardLinks(Layout);
    for (int i = 0; i < BoardCount(); ++i) {
        m_panels[static_cast<std::size_t>(i)]->index = i;
        m_panels[static_cast<std::size_t>(i)]->setObjectName(QString("BoardPanel%1").arg(i + 1));
    }
    HotBoard = -1;
    HotCellBoard = -1;
    m_form.ShowHotBoard(-1);
    m_form.ShowBoardCount(BoardCount());
    Layout.Modified = true;
    FitSurface();
    if (BoardCount() == 0) {
        Layout.Modified = false;
        ClearLayout();
        return;
    }
    if (m_form.regionPage()->isVisible())
        m_form.regionPage()->ListBox1Click();
}

void TMainFrame_Board_Layout_Page::ComputeBoardLinks()
{
    builder::ComputeBoardLinks(Layout);
}

void TMainFrame_Board_Layout_Page::RenderBoard(int board, bool highlighted)
{
    if (board < 0 || board >= BoardCount())
        return;
    BoardPictures& pictures = Pictures[static_cast<std::size_t>(board)];
    builder::RenderBoard(pictures, Layout.Boards[static_cast<std::size_t>(board)]);
    Panel(board)->ShowPicture(highlighted ? pictures.HighlightedPicture : pictures.PlainPicture);
}

void TMainFrame_Board_Layout_Page::SetMoveCursor(bool move)
{
    for (BoardPanel* p : m_panels)
        p->setCursor(move ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void TMainFrame_Board_Layout_Page::HighlightBoard(int board)
{
    HotBoard = board;
    const bool regions = m_form.IsRegionsMode();
    for (int i = 0; i < BoardCount(); ++i) {
        BoardPanel* p = Panel(i);
        if (i == board || p->tag != 1)
            continue;
        if (!regions)
            p->ShowPicture(Pictures[static_cast<std::size_t>(i)].PlainPicture);
        p->tag = 0;
    }
    if (board < 0) {
        m_form.ShowHotBoard(-1);
        return;
    }
    BoardPanel* p = Panel(board);
    if (p->tag == 0) {
        p->raise();
        if (!regions)
            p->ShowPicture(Pictures[static_cast<std::size_t>(board)].HighlightedPicture);
        p->tag = 1;
        m_form.ShowHotBoard(board);
    }
}

void TMainFrame_Board_Layout_Page::BoardMouseMove(int board, QPoint at)
{
    HotCellBoard = board;
    HighlightBoard(board);
    HotColumn = at.x() / CellPixels + 1;
    HotRow = at.y() / CellPixels + 1;
}

void TMainFrame_Board_Layout_Page::FrameMouseMove()
{
    HighlightBoard(-1);
    HotColumn = -1;
    HotRow = -1;
}

void TMainFrame_Board_Layout_Page::StartBoardDrag(int board, QPoint at)
{
    if (!m_form.IsMoveMode() || Panel(board) == nullptr)
        return;
    m_dragBoard = board;
    m_grab = at;
    Panel(board)->raise();
}

void TMainFrame_Board_Layout_Page::DragBoard(int board, QPoint at)
{
    if (board != m_dragBoard)
        return;
    BoardPanel* p = Panel(board);
    // A board dragged past the surface's origin could never be scrolled back into reach.
    const QPoint to = p->pos() + at - m_grab;
    p->move(std::max(to.x(), 0), std::max(to.y(), 0));
    FitSurface();
}

void TMainFrame_Board_Layout_Page::EndBoardDrag(int board)
{
    if (board != m_dragBoard)
        return;
    m_dragBoard = -1;
    const QPoint scroll = ScrollPosition();
    const QPoint visible = Panel(board)->pos() - scroll;
    const PixelPos snapped = SnapToGrid({visible.x(), visible.y()}, scroll.x(), scroll.y());
    PlaceBoard(board, QPoint(snapped.left, snapped.top) + scroll);
    Layout.Modified = true;
}

void TMainFrame_Board_Layout_Page::CellClick(int board)
{
    HotCellBoard = board;
    if (m_form.IsColorsMode()) {
        m_form.colorPage()->ColorCellClick(HotColumn, HotRow, HotCellBoard);
        Layout.Modified = true;
    } else if (m_form.IsRegionsMode()) {
        m_form.regionPage()->RegionCellClick(HotColumn, HotRow, HotCellBoard);
        Layout.Modified = true;
    }
}

void TMainFrame_Board_Layout_Page::ShowPopupMenu(QPoint globalPos)
{
    PopupMenu1->popup(globalPos);
}

void TMainFrame_Board_Layout_Page::PopupMenu1Popup()
{
    DeleteSudokuBoard1->setEnabled(HotBoard != -1);
}

void TMainFrame_Board_Layout_Page::DeleteSudokuBoard1Click()
{
    DeleteBoard();
}

} // namespace quadrel::builder
