// The layout manager's main window: menu bar and tool bar (sharing their actions), the
// three editing modes, the status bar, undo and redo, the unsaved-changes guard, and
// saving and loading. It owns the mode and wires the surface and the tool windows, which
// know nothing of it.
#pragma once

#include "builder/RegionPresets.h"
#include "qtsupport/PuzzleOptionsDialog.h"
#include "qtsupport/RecentFiles.h"

#include <QMainWindow>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace quadrel {
class Prompts;
class PublishActions;
struct Layout;
} // namespace quadrel

namespace quadrel::builder {

class LayoutManagerAboutDialog;
class LayoutPropertiesDialog;
class LayoutSurface;
class ColorToolWindow;
class RegionToolWindow;
enum class EditMode;

inline constexpr const char* ModifiedQuestion =
    "Current Sudoku Layout have been Modified.\rDo you want to save the changes?";
inline constexpr const char* WindowCaption = "Quadrel Board Layout Manager/Builder (v1.1)";

class LayoutEditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit LayoutEditorWindow(Prompts& prompts, QWidget* parent = nullptr);
    ~LayoutEditorWindow() override;

    LayoutSurface* surface() const { return m_surface; }
    ColorToolWindow* colorWindow() const { return m_colorWindow; }
    RegionToolWindow* regionWindow() const { return m_regionWindow; }
    LayoutManagerAboutDialog* aboutDialog() const { return m_aboutDialog; }
    LayoutPropertiesDialog* propertiesDialog() const { return m_propertiesDialog; }
    // The file the layout was last opened from or saved to; empty for a new layout.
    QString currentFile() const { return m_currentFile; }

    bool isMoveMode() const;
    bool isColorsMode() const;
    bool isRegionsMode() const;
    bool modified() const;

    // Status bar panels 1 and 2; board is 0-based, -1 for none.
    void showBoardCount(int count);
    void showHotBoard(int board);
    // A note at the right of the status bar that goes away after a while.
    void showStatusMessage(const QString& text);

    void addBoard();
    // Saves to the current file; without one, asks for a name. True when written.
    bool saveLayout();
    bool saveLayoutAs();
    // Writes the layout with generated givens to a file of its own; the layout stays open
    // as it was. True when a puzzle was written.
    bool saveAsPuzzle();
    void openLayout();
    // Asks for a layout to start from and opens it as a new, unsaved layout.
    void newFromTemplate();
    // Adds the preset's regions to the board under the mouse (or the one it was over last)
    // as one undoable step.
    void applyRegionPreset(RegionPreset preset);
    // Opens path without asking (command line, recent files); true when it was read.
    bool openFile(const QString& path);
    void clearAll();
    void setMoveMode();
    void setColorsMode();
    void setRegionsMode();
    void showAbout();
    void editProperties();
    void undo();
    void redo();
    // Asks to delete board (0-based) when the deletion loses colours, borders or region cells.
    void deleteBoard(int board);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void resetToStart();
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void connectWindows();
    void switchMode(EditMode mode);
    void resetColorSwitches();
    void syncColorSwitches();
    void dispatchCellClick(int board, int column, int row);
    void applyProperties();
    // True when nothing is modified, or the changes were saved or may be dropped.
    bool maySaveChanges();
    // Checks, asks about a game's numbers, writes; true when the file was written.
    bool saveTo(const QString& path);
    // Whether both programs could read file back; says why not when they could not.
    bool checkReadable(const Layout& file);
    // Writes file and then trailer, asking before replacing a read-only one; true when written.
    bool writeFile(const QString& path, Layout& file, const std::string& trailer = {});
    void loadFile(const Layout& file);
    // Keeps the player's progress read after the boards, for a file without numbers.
    void keepPlayerState(Layout& file, const std::string& trailer);
    void startNewDocument(const QString& path);
    void updateTitle();
    QString startFolder() const;
    void rememberFile(const QString& path);
    void fillRecentMenu();

    Prompts& m_prompts;
    LayoutSurface* m_surface = nullptr;
    ColorToolWindow* m_colorWindow = nullptr;
    RegionToolWindow* m_regionWindow = nullptr;
    LayoutManagerAboutDialog* m_aboutDialog = nullptr;
    LayoutPropertiesDialog* m_propertiesDialog = nullptr;
    PublishActions* m_publish = nullptr;
    QAction* m_addBoardAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_saveAsPuzzleAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_templateAction = nullptr;
    QMenu* m_presetMenu = nullptr;
    QAction* m_clearAllAction = nullptr;
    QAction* m_quitAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_propertiesAction = nullptr;
    QAction* m_moveAction = nullptr;
    QAction* m_colorsAction = nullptr;
    QAction* m_regionsAction = nullptr;
    QAction* m_helpAction = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_exampleMenu = nullptr;
    RecentFiles m_recent{QStringLiteral("recentFiles"), QStringLiteral("lastFolder"), 8};
    QLabel* m_statusBoards = nullptr;
    QLabel* m_statusHotBoard = nullptr;
    QLabel* m_statusMessage = nullptr;
    QTimer* m_statusTimer = nullptr;
    QString m_currentFile;
    // A game file opened here: its numbers were dropped, so saving over it asks first.
    QString m_fileWithNumbers;
    // A player's notes, struck-out labels and clock read after the boards of a file without
    // numbers, and the shape of the boards they belong to: written again while the boards
    // keep that shape.
    std::string m_playerState;
    std::vector<std::int64_t> m_stateBoards;
    PuzzleChoice m_puzzleChoice; // the last answers, offered again
};

} // namespace quadrel::builder
