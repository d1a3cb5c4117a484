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

class TForm1;
class TMainFrame_Board_Layout_Page;

// A board's panel and picture in one: shows one of the board's pictures and hands its
// mouse events to the surface.
class BoardPanel : public QWidget
{
public:
    BoardPanel(TMainFrame_Board_Layout_Page& frame, QWidget* parent);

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
    TMainFrame_Board_Layout_Page& m_frame;
    QImage m_picture;
};

class TMainFrame_Board_Layout_Page : public QScrollArea
{
    Q_OBJECT

public:
    explicit TMainFrame_Board_Layout_Page(TForm1& form, QWidget* parent = nullptr);

    BuilderLayout Layout;
    std::vector<BoardPictures> Pictures; // parallel to Layout.Boards
    int HotBoard = -1;
    int HotCellBoard = -1;
    int HotColumn = -1; // 1-based
    int HotRow = -1;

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
    void SetMoveCursor(bool move);

    // The hidden information panel, carried from a load to the next save.
    InfoBlock InfoFromControls() const;
    void InfoToControls(const InfoBlock& info);

    void BoardMouseMove(int board, QPoint at);
    void FrameMouseMove();
    void StartBoardDrag(int board, QPoint at);
    void DragBoard(int board, QPoint at);
    void EndBoardDrag(int board);
    bool IsDragging() const { return m_dragBoard >= 0; }
    void CellClick(int board);
    void ShowPopupMenu(QPoint globalPos);
    void PopupMenu1Popup();
    void DeleteSudokuBoard1Click();

    QMenu* PopupMenu1 = nullptr;
    QAction* DeleteSudokuBoard1 = nullptr;
    QFrame* info_Panel = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* Edit1 = nullptr; // website
    QLineEdit* Edit2 = nullptr; // title
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;

private:
    void HighlightBoard(int board);
    void CreateInfoPanel();
    void FitSurface();

    TForm1& m_form;
    QWidget* m_surface = nullptr;
    std::vector<BoardPanel*> m_panels;
    int m_dragBoard = -1;
    QPoint m_grab;
};

} // namespace quadrel::builder
