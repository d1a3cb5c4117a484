// The layout surface: a scrolling teal area with one panel per board. It owns the
// builder's layout (boards, links, regions, the two layout flags, Modified) and turns mouse
// events on the boards into dragging, highlighting and cell clicks for the current mode.
#pragma once

#include "builder/BoardGeometry.h"
#include "builder/BoardPainter.h"
#include "builder/LayoutHistory.h"

#include <QScrollArea>

#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLineEdit;
class QMenu;
class QSpinBox;
class QUndoStack;

namespace quadrel::builder {

class LayoutSurface;

// What a click on a cell does: nothing (boards are dragged), colours, or region cells.
enum class EditMode
{
    Move,
    Colors,
    Regions
};

// Which of a board's pictures its panel shows.
enum class PictureKind
{
    Plain,
    Framed,  // the board under the mouse
    Regions, // while the "Regions" window is open
};

// A board's panel and picture in one: shows one of the board's pictures and hands its
// mouse events to the surface. The picture is drawn when the panel is painted, so only
// boards in sight hold one; a board hidden under others is never painted.
class BoardPanel : public QWidget
{
public:
    BoardPanel(LayoutSurface& frame, QWidget* parent);

    int index = 0; // the board's place in the list
    int tag = 0;   // 1 while highlighted
    // Shows that kind of picture, drawn anew from the records.
    void showPicture(PictureKind kind);
    PictureKind pictureKind() const { return m_kind; }
    // The picture shown; drawn now when the panel holds none.
    const QImage& picture() const;
    bool holdsPicture() const { return !m_picture.isNull(); }
    // Frees the picture; the next paint draws it again.
    void releasePicture() { m_picture = QImage(); }
    // Where the board's number goes in Move mode, for a badge of size.
    QRect badgeRect(const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The other boards that overlap this one, or only those drawn on top of it.
    std::vector<const BoardPanel*> boardsAbove(bool onTopOnly) const;

    LayoutSurface& m_frame;
    PictureKind m_kind = PictureKind::Plain;
    mutable QImage m_picture;
};

// The information panel as the player will show it, at the layout manager's scale; dragged
// in Move mode.
class InfoPanelView : public QWidget
{
public:
    InfoPanelView(LayoutSurface& frame, QWidget* parent);

    QString title;
    QString website;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LayoutSurface& m_frame;
    std::optional<QPoint> m_grab; // where the panel was taken, while it is dragged
};

class LayoutSurface : public QScrollArea, public SnapshotTarget
{
    Q_OBJECT

public:
    explicit LayoutSurface(QWidget* parent = nullptr);

    // Every change the user makes runs inside Change, which records it as one undo step
    // (nested changes join the outermost one; a change that changed nothing is not kept).
    template <class F> void change(const QString& text, F&& apply)
    {
        beginChange();
        apply();
        commitChange(text);
    }
    void beginChange();
    void commitChange(const QString& text);
    QUndoStack* history = nullptr; // one per document; opening a file starts it anew
    LayoutSnapshot takeSnapshot() const override;
    // Rebuilds every board from the records; Modified is left to the caller.
    void restoreSnapshot(const LayoutSnapshot& snapshot) override;

    BuilderLayout Layout;
    int hotBoard = -1;
    int hotCellBoard = -1;
    int hotColumn = -1; // 1-based
    int hotRow = -1;
    // The "Color" switches new boards start with.
    bool boxLinesOn = true;
    bool cellColorsOn = false;

    EditMode mode() const { return m_mode; }
    void setMode(EditMode mode);

    int boardCount() const { return static_cast<int>(Layout.Boards.size()); }
    BoardPanel* panel(int board) const;
    QWidget* surface() const { return m_surface; }
    // How far the surface is scrolled.
    QPoint scrollPosition() const;
    // Where the surface shows the boards; refitted whenever a board is placed.
    const SurfaceMap& shown() const { return m_shown; }

    // Places the last board on a free spot beside the one before and scrolls to it.
    void placeNewBoard();
    // A new board at the visible top-left corner.
    int createBoard(int cellsX, int cellsY, int symbolCount, int kind, Byte orientation);
    // Appends the record and its panel; ShowBoards then puts the panels in place.
    int appendBoard(const PlacedBoard& board);
    // Puts board at position (stored pixels, whatever the scrolling) and refits the surface.
    void placeBoard(int board, QPoint position);
    // Refits the surface to the records and moves every panel to where it is shown.
    void showBoards();
    void clearLayout();
    void deleteBoard();
    void computeBoardLinks();
    // Shows the board's plain or framed picture, drawn anew from its record.
    void renderBoard(int board, bool highlighted);
    // The picture of a kind of board as it stands in the records.
    QImage drawPicture(int board, PictureKind kind) const;
    // Every board shows its regions picture, with region selected (or -1) on top; or, off,
    // its plain picture.
    void showRegionPictures(bool on, int selected);

    // The hidden information panel, carried from a load to the next save.
    InfoBlock infoFromControls() const;
    void infoToControls(const InfoBlock& info);
    // All five fields, also when the block is not included (an edit or an undo).
    void setInfoControls(const InfoBlock& info);
    // Where the player shows a panel stored at `stored` (its pixels): there, unless a board
    // would hide under it; then the nearest free spot beside the boards.
    QPoint playerPanelSpot(QPoint stored) const;
    // Shows the panel where the player will, or hides it when the file carries none.
    void showInfoPanel();
    // A dragged panel dropped with its top-left corner at `shown` (surface pixels).
    void dropInfoPanel(QPoint shown);
    InfoPanelView* infoPanelView() const { return m_infoView; }

    void trackMouseOverBoard(int board, QPoint at);
    void trackMouseOverSurface();
    void startBoardDrag(int board, QPoint at);
    void dragBoard(int board, QPoint at);
    void endBoardDrag(int board);
    bool isDragging() const { return m_dragBoard >= 0; }
    void cellClick(int board);
    void showPopupMenu(QPoint globalPos);
    void updatePopupMenu();

    QMenu* popupMenu = nullptr;
    QAction* deleteBoardAction = nullptr;
    QFrame* infoPanel = nullptr;
    QCheckBox* infoIncluded = nullptr;
    QLineEdit* websiteEdit = nullptr; // website
    QLineEdit* titleEdit = nullptr;   // title
    QSpinBox* infoLeftEdit = nullptr;
    QSpinBox* infoTopEdit = nullptr;

signals:
    void boardCountChanged(int count);
    // The board under the mouse, 0-based; -1 for none.
    void hotBoardChanged(int board);
    // A click on a cell in Colors or Regions mode; column and row are 1-based.
    void cellClicked(int board, int column, int row);
    // Everything is gone: the window puts its switches and mode back to the start.
    void layoutCleared();
    void boardDeleted();
    // The user asked to delete board (0-based) from the pop-up menu.
    void deleteRequested(int board);
    // A change was made (or undone): the title and the tool windows follow.
    void changed();
    // The records were replaced by an undo or redo.
    void restored();

protected:
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Frees the pictures of boards far out of view.
    void releaseFarPictures();
    BoardPanel* addPanel(int index);
    void highlightBoard(int board);
    void createInfoPanel();
    void fitSurface();
    void keepInView(const BoardPanel* panel, QPoint landing);

    EditMode m_mode = EditMode::Move;
    QWidget* m_surface = nullptr;
    InfoPanelView* m_infoView = nullptr;
    std::vector<BoardPanel*> m_panels;
    SurfaceMap m_shown;
    // The stored point at the surface's corner: a board that leaves the corner leaves the
    // others where they are shown. Reset when the layout is cleared.
    PixelPos m_corner;
    int m_dragBoard = -1;
    QPoint m_grab;
    int m_selectedRegion = -1; // of the regions pictures
    int m_changeDepth = 0;
    LayoutSnapshot m_beforeChange;
};

} // namespace quadrel::builder
