// The layout manager's main window: tool bar, the three editing modes, the status bar,
// the unsaved-changes guard, and saving and loading. It owns the mode and wires the
// surface and the two tool windows, which know nothing of it.
#pragma once

#include <QMainWindow>

class QAction;
class QLabel;

namespace quadrel {
class Prompts;
}

namespace quadrel::builder {

class AboutDialog;
class LayoutSurface;
class ColorToolWindow;
class RegionToolWindow;
enum class EditMode;

inline constexpr const char* ModifiedQuestion =
    "Current Sudoku Layout have been Modified.\rAre you sure you want to Continue?";

class LayoutEditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit LayoutEditorWindow(Prompts& prompts, QWidget* parent = nullptr);
    ~LayoutEditorWindow() override;

    LayoutSurface* surface() const { return m_surface; }
    ColorToolWindow* colorWindow() const { return m_colorWindow; }
    RegionToolWindow* regionWindow() const { return m_regionWindow; }
    AboutDialog* aboutDialog() const { return m_aboutDialog; }

    bool IsMoveMode() const;
    bool IsColorsMode() const;
    bool IsRegionsMode() const;
    bool Modified() const;

    // Status bar panels 1 and 2; board is 0-based, -1 for none.
    void ShowBoardCount(int count);
    void ShowHotBoard(int board);

    void addBoard();
    void saveLayout();
    void openLayout();
    void clearAll();
    void setMoveMode();
    void setColorsMode();
    void setRegionsMode();
    void showAbout();

    void writeLayout();
    void readLayout();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ResetToStart();
    void CreateActions();
    void CreateToolBar();
    void CreateStatusBar();
    void ConnectWindows();
    void SwitchMode(EditMode mode);
    void ResetColorSwitches();
    void DispatchCellClick(int board, int column, int row);
    // True when nothing is modified or the user agrees to lose the changes.
    bool ConfirmDiscard();

    Prompts& m_prompts;
    LayoutSurface* m_surface = nullptr;
    ColorToolWindow* m_colorWindow = nullptr;
    RegionToolWindow* m_regionWindow = nullptr;
    AboutDialog* m_aboutDialog = nullptr;
    QAction* m_addBoardAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_clearAllAction = nullptr;
    QAction* m_moveAction = nullptr;
    QAction* m_colorsAction = nullptr;
    QAction* m_regionsAction = nullptr;
    QAction* m_helpAction = nullptr;
    QLabel* m_statusBoards = nullptr;
    QLabel* m_statusHotBoard = nullptr;
};

} // namespace quadrel::builder
