// The layout surface: a scrolling teal area with one panel per board. It owns the
// builder's layout (boards, links, regions, the two layout flags, Modified) and turns mouse
// events on the boards into dragging, highlighting and cell clicks for the current mode.
#pragma once

#include "BoardGeometry.h"
#include "BoardPainter.h"

#include <QScrollArea>

#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLineEdit;
class QMenu;
class QSpinBox;

namespace quadrel::builder {

class LayoutSurface;

// What a click on a cell does: nothing (boards are dragged), colours, or region cells.
enum class EditMode
{
    Move,
    Colors,
    Regions
};

// A board's panel and picture in one: shows one of the board's pictures and hands its
// mouse events to the surface.
class BoardPanel : public QWidget
{
public:
    BoardPanel(LayoutSurface& frame, QWidget* parent);

    int index = 0; // the board's place in the list
    int tag = 0;   // 1 while highlighted
    void ShowPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    LayoutSurface& m_frame;
    QImage m_picture;
};

class LayoutSurface : public QScrollArea
{
    Q_OBJECT

public:
    explicit LayoutSurface(QWidget* parent = nullptr);

    BuilderLayout Layout;
    std::vector<BoardPictures> Pictures; // parallel to Layout.Boards
    int HotBoard = -1;
    int HotCellBoard = -1;
    int HotColumn = -1; // 1-based
    int HotRow = -1;
    // The "Color" switches new boards start with.
    bool BoxLinesOn = true;
    bool CellColorsOn = false;

    EditMode Mode() const { return m_mode; }
    void SetMode(EditMode mode);

    int BoardCount() const { return static_cast<int>(Layout.Boards.size()); }
    BoardPanel* Panel(int board) const;
    QWidget* surface() const { return m_surface; }
    // How far the surface is scrolled.
    QPoint ScrollPosition() const;

    // Appends a pictures entry and draws it blank; CreateBoard then uses it.
    void DrawBlankBoard(int index, int n);
    int CreateBoard(int cellsX, int cellsY, int symbolCount, int kind, Byte orientation);
    // Places board on the surface (surface coordinates) and keeps its record in step.
    void PlaceBoard(int board, QPoint position);
    void ClearLayout();
    void DeleteBoard();
    void ComputeBoardLinks();
    void RenderBoard(int board, bool highlighted);

    // The hidden information panel, carried from a load to the next save.
    InfoBlock InfoFromControls() const;
    void InfoToControls(const InfoBlock& info);

    void TrackMouseOverBoard(int board, QPoint at);
    void TrackMouseOverSurface();
    void StartBoardDrag(int board, QPoint at);
    void DragBoard(int board, QPoint at);
    void EndBoardDrag(int board);
    bool IsDragging() const { return m_dragBoard >= 0; }
    void CellClick(int board);
    void ShowPopupMenu(QPoint globalPos);
    void UpdatePopupMenu();
    void DeleteHotBoard();

    QMenu* PopupMenu = nullptr;
    QAction* DeleteBoardAction = nullptr;
    QFrame* InfoPanel = nullptr;
    QCheckBox* InfoIncluded = nullptr;
    QLineEdit* WebsiteEdit = nullptr; // website
    QLineEdit* TitleEdit = nullptr;   // title
    QSpinBox* InfoLeftEdit = nullptr;
    QSpinBox* InfoTopEdit = nullptr;

signals:
    void boardCountChanged(int count);
    // The board under the mouse, 0-based; -1 for none.
    void hotBoardChanged(int board);
    // A click on a cell in Colors or Regions mode; column and row are 1-based.
    void cellClicked(int board, int column, int row);
    // Everything is gone: the window puts its switches and mode back to the start.
    void layoutCleared();
    void boardDeleted();

private:
    void HighlightBoard(int board);
    void CreateInfoPanel();
    void FitSurface();

    EditMode m_mode = EditMode::Move;
    QWidget* m_surface = nullptr;
    std::vector<BoardPanel*> m_panels;
    int m_dragBoard = -1;
    QPoint m_grab;
};

} // namespace quadrel::builder
