// The player's main window: menu bar, tool bar (Save, Open, Restart with the Game menu,
// About), the board surface and the status bar. It owns the game model for the whole run,
// the undo history of the open game and the settings kept between runs.
#pragma once

#include "model/LayoutModel.h"
#include "model/PlayerState.h"
#include "qtsupport/RecentFiles.h"

#include <QMainWindow>
#include <QStringList>

#include <optional>

class QAction;
class QCommandLineParser;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QUndoStack;

namespace quadrel {

class Prompts;
class PlayerAboutDialog;
class BoardSurface;
class GameSession;
class HintPanel;
class ManualWindow;
class PublishActions;
class PuzzleBookActions;
class StatisticsDialog;
class PuzzleActions;
class SelectionPalette;
class StartScreen;

inline constexpr const char* ProgramCaption = "Quadrel (V2.2)";
inline constexpr const char* AssistQuestion =
    "This narrows the labels with the solving techniques and may show the solution; use it?";
// The setting that stops AssistQuestion, once the player ticks "Do not ask again".
inline constexpr const char* AskAssistSetting = "questions/askBeforeAssisting";
inline constexpr const char* DiscardQuestion =
    "Current Sudoku Game have been Modified.\nAre you sure you want to Continue?";

// The zoom steps, in percent of actual size.
inline constexpr int ZoomSteps[] = {50, 67, 80, 100, 120, 150, 200, 250, 300, 400};

class PlayerWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit PlayerWindow(Prompts& prompts, QWidget* parent = nullptr);
    ~PlayerWindow() override;

    // quadrel [FILE], with --help and --version.
    static void configureCommandLine(QCommandLineParser& parser);
    // Opens the first of the command line's files, if any.
    void openArguments(const QStringList& files);
    // Shows the window where it was last closed, else maximised.
    void showRestored();

    Layout& game() { return m_layout; }
    BoardSurface* surface() const { return m_surface; }
    HintPanel* hintPanel() const { return m_hints; }
    SelectionPalette* palette9x9() const { return m_palette9x9; }
    SelectionPalette* palette6x6() const { return m_palette6x6; }
    PlayerAboutDialog* aboutDialog() const { return m_about; }
    QMenu* gameMenu() const { return m_popupMenu; }
    PuzzleActions* puzzleActions() const { return m_puzzle; }
    QUndoStack* undoStack() const { return m_undo; }
    QString currentFile() const { return m_file; }
    QStringList recentFiles() const;
    // The folders Open Example lists: beside the program, then the installed data folder.
    static QStringList exampleFolders();
    // Where the next Open or Save dialog starts.
    QString dialogFolder() const;

    // Save writes to the current file when it can, else asks like Save As. Both return
    // true when the game was written.
    bool saveGame();
    bool saveGameAs();
    void openGame();
    // True when the file was read; otherwise the open game stays as it was.
    bool openFile(const QString& path);
    // A new puzzle made for the open layout takes the game's place as an unsaved game.
    void showNewPuzzle(Layout&& puzzle);
    // Asks for a layout to start from and opens it empty as an unsaved game.
    void newFromTemplate();
    // Asks for a template or an example to make a new puzzle on; nothing when cancelled.
    std::optional<Layout> chooseStartLayout();
    StartScreen* startScreen() const { return m_start; }
    void restartGame();
    void showBoardCount();
    void showCursorCell();
    // Unsaved changes: offers to save them first; false when the user cancels.
    bool maybeSave();
    bool hasUnsavedChanges() const;

    // The Game menu.
    void updateGameMenu();
    void lockNumbers();
    void unlockNumbers();
    void setNumbers();
    void toggleLabels();
    void toggleHelpMode();
    // Help mode or Set Numbers was used in this game; the statistics keep such a game apart.
    bool isAssisted() const;
    GameSession* session() const { return m_session; }
    StatisticsDialog* statisticsDialog() const { return m_statistics; }
    void setPaused(bool paused);
    void setNotesMode(bool on);
    void showStatistics();
    void undoToLastCorrect();

    // The View menu.
    void setZoom(int percent);
    int zoom() const;
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    void setShowRegions(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createActions();
    void createToolBar();
    void createGameMenu();
    void createMenuBar();
    void createStatusBar();
    void createSessionActions();
    void showClock();
    void showCompletion(bool first);
    // What the completion message adds to the check's: the time, the best times, help.
    QString recordCompletion();
    void updateActivity();
    QToolButton* addToolAction(QAction* action, const QString& buttonName);
    QAction* makeAction(const char* name, const QString& text, const QList<QKeySequence>& keys);
    void showAbout();
    void showKeys();
    void showManual();
    bool writeTo(const QString& path);
    // Puts incoming in place of the game, as read from a file, with no undo history.
    void installGame(Layout&& incoming, const PlayerState& state = {});
    void rememberFile(const QString& path);
    void fillRecentMenu();
    void fillExampleMenu();
    void updateTitle();
    void releaseRestartButton();
    // Asks once a game before help mode or Set Numbers first give values away; false when
    // the player declines.
    bool acceptAssistance();

    Prompts& m_prompts;
    Layout m_layout;
    QUndoStack* m_undo = nullptr;
    QString m_file;
    RecentFiles m_recent{QStringLiteral("files/recent"), QStringLiteral("files/lastFolder"), 10};
    bool m_fileIsExample = false; // bundled examples are saved elsewhere
    bool m_fileIsNew = false;     // m_file only proposes a name: Save asks like Save As
    bool m_assisted = false;      // help mode or Set Numbers used since the game was loaded
    bool m_fitted = false;        // the zoom is the one that fits the boards to the view
    BoardSurface* m_surface = nullptr;
    StartScreen* m_start = nullptr;    // shown while no game is open
    QStackedWidget* m_pages = nullptr; // the start screen or the surface
    QString m_startTitle;              // the layout chosen last for a new puzzle
    HintPanel* m_hints = nullptr;
    SelectionPalette* m_palette9x9 = nullptr;
    SelectionPalette* m_palette6x6 = nullptr;
    PlayerAboutDialog* m_about = nullptr;
    ManualWindow* m_manual = nullptr; // made when first asked for
    PuzzleActions* m_puzzle = nullptr;
    PublishActions* m_publish = nullptr;
    PuzzleBookActions* m_book = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_templateAction = nullptr;
    QAction* m_restartAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QAction* m_zoomInAction = nullptr;
    QAction* m_zoomOutAction = nullptr;
    QToolButton* m_restart = nullptr;
    QMenu* m_popupMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_exampleMenu = nullptr;
    QLabel* m_totalBoards = nullptr;
    QLabel* m_cursorCell = nullptr;
    QLabel* m_clock = nullptr;
    GameSession* m_session = nullptr;
    StatisticsDialog* m_statistics = nullptr;
    QAction* m_pauseAction = nullptr;
    QAction* m_notesAction = nullptr;
    QString m_completion; // the completion message of this game, once it is complete
};

} // namespace quadrel
