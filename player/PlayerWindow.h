// The player's main window: tool bar (Save, Open, Restart with the Game menu, About), the
// board surface and the status bar. It owns the game model for the whole run.
#pragma once

#include "LayoutModel.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace quadrel {

class Prompts;
class AboutDialog;
class BoardSurface;
class SelectionPalette;

inline constexpr const char* ProgramCaption = "Quadrel (V2.2)";
inline constexpr const char* DiscardQuestion =
    "Current Sudoku Game have been Modified.\nAre you sure you want to Continue?";

class PlayerWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit PlayerWindow(Prompts& prompts, QWidget* parent = nullptr);
    ~PlayerWindow() override;

    Layout& game() { return m_layout; }
    BoardSurface* surface() const { return m_surface; }
    SelectionPalette* palette9x9() const { return m_palette9x9; }
    SelectionPalette* palette6x6() const { return m_palette6x6; }
    AboutDialog* aboutDialog() const { return m_about; }
    QMenu* gameMenu() const { return m_popupMenu; }

    void saveGame();
    void openGame();
    void restartGame();
    void showBoardCount();
    bool confirmDiscard();

    // The Game menu.
    void updateGameMenu();
    void lockNumbers();
    void unlockNumbers();
    void setNumbers();
    void toggleLabels();
    void toggleHelpMode();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createToolBar();
    void createGameMenu();
    void createStatusBar();
    QToolButton* addToolAction(QAction* action, const QString& buttonName);
    void showAbout();

    Prompts& m_prompts;
    Layout m_layout;
    BoardSurface* m_surface = nullptr;
    SelectionPalette* m_palette9x9 = nullptr;
    SelectionPalette* m_palette6x6 = nullptr;
    AboutDialog* m_about = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_restartAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QToolButton* m_restart = nullptr;
    QMenu* m_popupMenu = nullptr;
    QLabel* m_totalBoards = nullptr;
};

} // namespace quadrel
