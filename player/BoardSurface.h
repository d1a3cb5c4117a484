// The board surface: a scrolling teal area with one picture per board at its converted
// position, the information panel, the hot cell under the mouse, the palettes' entry and
// the keys. It draws the boards and forwards the player's input to the game session,
// which makes the changes and says which boards to draw again.
#pragma once

#include "engine/Engine.h"
#include "gamerules/GameRules.h"
#include "gamerules/Hints.h"
#include "model/LayoutModel.h"
#include "render/BoardRenderer.h"
#include "render/HintMarks.h"
#include "render/SurfaceGrid.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineF>
#include <QScrollArea>

#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QFrame;

namespace quadrel {

class GameSession;
class Prompts;
class SelectionPalette;

// What a mark drawn over a cell tells; each kind has its own look.
enum class CellMark
{
    Conflict,   // the value repeats in one of the cell's units
    Mistake,    // the value differs from the puzzle's solution
    HintProof,  // a cell the hint's reasoning rests on
    HintChange, // a cell the hint places a value in or removes labels from
};
inline constexpr std::size_t CellMarkKinds = 4;

// Everything drawn over a board's image, never into it, in cells of the picture.
struct PictureOverlay
{
    QRect cursor;                                        // empty: no cursor on this board
    std::vector<QRect> tints;                            // cells holding the cursor cell's value
    std::array<std::vector<QRect>, CellMarkKinds> marks; // by CellMark
    std::vector<LinkLine> links;                         // a hint's chain
    std::vector<QPointF> linkNodes;                      // the labels the chain runs through
    bool hintBoard = false;                              // the board the hint shown changes
    bool operator==(const PictureOverlay&) const = default;
};

// The picture control of one board: shows the rendered image and reports the mouse with
// its tag, the board index. The surface gives it an image only while it is on screen or
// near it; without one it keeps its size and shows a blank board.
class BoardPicture : public QWidget
{
    Q_OBJECT

public:
    BoardPicture(int tag, QWidget* parent);
    int tag() const { return m_tag; }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    // Frees the image; the picture keeps its place and size.
    void releaseImage();
    void setOverlay(const PictureOverlay& overlay);
    const PictureOverlay& overlay() const { return m_overlay; }
    bool hasOverlay() const { return !(m_overlay == PictureOverlay{}); }
    QRect cursorFrame() const { return m_overlay.cursor; }
    const std::vector<QRect>& marks(CellMark kind) const
    {
        return m_overlay.marks[static_cast<std::size_t>(kind)];
    }

    std::uint64_t signature = 0; // of the image shown, see RenderSignature
    int cellPixels = 0;          // the cell size it was drawn at
    bool drawn = false;

signals:
    void mouseMoved(int tag, int x, int y);
    void clicked(int tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_tag;
    QImage m_image;
    PictureOverlay m_overlay;
    bool m_pressed = false;
};

// A label that reports a click.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class BoardSurface : public QScrollArea
{
    Q_OBJECT

public:
    BoardSurface(Layout& layout, GameSession& session, Prompts& prompts, QWidget* parent = nullptr);

    // The game shown, to which the input goes.
    GameSession& session() const { return m_session; }

    // Zoom: the size of one cell in pixels, between MinCellPixels and MaxCellPixels.
    void setCellPixels(int cellPixels);
    int cellSize() const { return m_cellPixels; }
    // The largest cell size at which every board fits the view.
    int fitCellPixels() const;
    // Tints every cell holding the cursor cell's value.
    void setHighlightSameValue(bool on);
    // The ink of the player's entries (givens stay black); every board is drawn anew.
    void setEntryInk(const QColor& ink);
    // Marks cells, each on every board that shows it, in place of the kind's earlier marks.
    void setCellMarks(CellMark kind, const std::vector<CellRef>& cells);
    // Draws a hint's chain from label to label on every board that shows both ends of a link.
    void setHintLinks(const std::vector<HintLink>& links);
    // The cells marked, with their copies on other boards.
    const std::vector<CellRef>& cellMarks(CellMark kind) const
    {
        return m_cellMarks[static_cast<std::size_t>(kind)];
    }

    // The palettes that OpenPalette opens, by board kind.
    void setPalettes(SelectionPalette* palette9x9, SelectionPalette* palette6x6);

    // --- Boards ------------------------------------------------------------------------
    // Creates the picture of board number (1-based, already in the model) at (left, top).
    void addBoard(int number, int left, int top);
    // Removes every picture and every board; no hot cell afterwards.
    void clearBoards();
    // After a read and the labels: pictures for every board, palette captions, the
    // information panel. Only the pictures in view are drawn.
    void showLoadedLayout();
    // Renders the board again when anything it shows has changed and it is in view; a
    // picture out of view is brought up to date when it comes into view.
    void redrawBoard(int board);
    void redrawBoards(const std::vector<int>& boards);
    void redrawAllBoards();

    // --- Mouse -------------------------------------------------------------------------
    void trackMouseOverBoard(int tag, int x, int y);
    void trackMouseOverSurface();
    void openPalette(int tag);
    void openWebsite();

    // --- Entry and keys ----------------------------------------------------------------
    void enterValue(int value);
    void markCandidate(int value, bool wholeCell);
    // Flips the player's note on the hot cell and its copies, as one undo step.
    void toggleNote(int value);
    // Digits and the palette write notes; empty cells show notes in place of labels.
    void setNotesMode(bool on);
    // The arrow keys: the cursor one cell on, across shared cells into the next board.
    void moveCursor(int dx, int dy);

    const CellRef& hot() const { return m_hot; }
    BoardPicture* picture(int board) const;
    int pictureCount() const { return static_cast<int>(m_pictures.size()); }
    QWidget* canvas() const { return m_surface; }

signals:
    // The cursor moved to another cell, or left the boards.
    void cursorMoved();
    // The view changed its size (the window, or a panel beside it, took or gave room).
    void viewResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The palette with a button per symbol of the kind; none for an unknown kind.
    SelectionPalette* paletteFor(std::int32_t kind) const;
    void createInfoPanel();
    void createActions();
    QAction* addKeyAction(const QString& name, const QList<QKeySequence>& keys);
    void runEntry(int value);
    void updateSurfaceSize();
    // The cursor, the tints and the marks over the pictures in view; a picture out of view
    // gets its overlay when it comes into view.
    void updateOverlays();
    PictureOverlay overlayOf(int board) const;
    void addHintLinks(int board, PictureOverlay& overlay) const;
    void placePictures();
    // The part of the surface in view.
    QRect visibleArea() const;
    // Per board, whether its picture shows in view: pictures above it may hide it whole.
    std::vector<bool> picturesSeen() const;
    // Draws the pictures that came into sight and frees those far out of view or hidden
    // under others, so picture memory follows the screen and not the number of boards.
    void followView();
    // Draws those of the boards that show and whose image is out of date.
    void drawSeen(const std::vector<int>& boards, const std::vector<bool>& seen);

    Layout& m_layout;
    GameSession& m_session;
    Prompts& m_prompts;
    CellRef m_hot = NoHotCell;
    CellRef m_lastHot = NoHotCell;     // hot before the mouse left the boards: the keys go on from it
    CellRef m_reportedHot = NoHotCell; // where cursorMoved last said the cursor is
    SurfaceGrid m_grid;
    QWidget* m_surface = nullptr;
    QFrame* m_infoPanel = nullptr;
    QLabel* m_title = nullptr;
    LinkLabel* m_website = nullptr;
    SelectionPalette* m_palette9x9 = nullptr;
    SelectionPalette* m_palette6x6 = nullptr;
    std::vector<BoardPicture*> m_pictures;
    int m_cellPixels = 30;
    bool m_highlight = false;
    QColor m_entryInk = EntryInk;
    std::array<std::vector<CellRef>, CellMarkKinds> m_cellMarks;
    std::vector<HintLink> m_hintLinks;
};

} // namespace quadrel
