#include "player/PlayerWindow.h"

#include "engine/Engine.h"
#include "gamerules/GameClock.h"
#include "model/LayoutStore.h"
#include "model/Windows1252.h"
#include "player/BoardSurface.h"
#include "player/ClipboardActions.h"
#include "player/GameSession.h"
#include "player/GameStatistics.h"
#include "player/HintPanel.h"
#include "player/ManualWindow.h"
#include "player/PlayerAboutDialog.h"
#include "player/PlayerActions.h"
#include "player/PuzzleActions.h"
#include "player/PuzzleBookActions.h"
#include "player/SelectionPalette.h"
#include "player/StartLayouts.h"
#include "player/StartScreen.h"
#include "puzzles/Solver.h"
#include "puzzles/Templates.h"
#include "qtsupport/ChoiceDialog.h"
#include "qtsupport/LocalPath.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/PublishActions.h"
#include "qtsupport/WaitCursor.h"
#include "render/BoardRenderer.h"

#include <QAction>
#include <QCloseEvent>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include <unistd.h>

namespace quadrel {

namespace {

const QString ZoomKey = QStringLiteral("view/zoom");
const QString GeometryKey = QStringLiteral("window/geometry");
const QString ShowRegionsKey = QStringLiteral("view/showRegions");
const QString EntryInkKey = QStringLiteral("view/entriesInBlue");
const QString AskAssistKey = QString::fromLatin1(AskAssistSetting);
const QString ClearNotesKey = QStringLiteral("play/clearNotesOnEntry");

FileDialogSettings GameFileDialog(const char* title, const QString& folder)
{
    return {QString::fromLatin1(title), QStringLiteral("Quadrel File (*.qd2)"), QStringLiteral("qd2"),
            folder};
}

int CellPixelsOf(int percent)
{
    return (percent * CellPixels + 50) / 100;
}

const char* const KeysText =
    "Mouse: point at a cell to move the cursor there; click it to choose its value.\n"
    "Arrow keys: move the cursor, across shared cells into the next board.\n"
    "1 to 9: enter a value.   0 or Delete: empty the cell.\n"
    "F1 to F9: strike out a label or bring it back.   F10: bring back every label "
    "of the cell.\n"
    "F11: bring back every struck-out label of the game.\n"
    "N: notes mode, where digits write your own notes.   Shift+1 to Shift+9 or a right click "
    "in the palette: a note in any mode.\n"
    "Space or Pause: pause the clock and hide the boards.\n"
    "Ctrl+H: hint, the next step in words.   Ctrl+Shift+H: apply the hint.\n"
    "Ctrl+Z: undo.   Ctrl+Shift+Z: redo.\n"
    "Ctrl++ and Ctrl+-: zoom.   Ctrl+0: actual size.   Ctrl+9: fit to window.\n"
    "Puzzle menu: New Puzzle makes a puzzle with exactly one solution for the open layout; "
    "Check Puzzle counts the solutions of the givens; Show Mistakes marks the entries that "
    "differ from the solution until the next change.";

} // namespace

PlayerWindow::PlayerWindow(Prompts& prompts, QWidget* parent) : QMainWindow(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("Form1"));
    setMinimumSize(400, 400);

    m_layout.ShowRegions = QSettings().value(ShowRegionsKey, true).toBool() ? 1 : 0;
    m_undo = new QUndoStack(this);
    // A return to the saved state by undo or redo is unmodified again; this runs before the
    // surface redraws and reports the change.
    connect(m_undo, &QUndoStack::indexChanged, this, [this] {
        if (m_undo->isClean())
            m_layout.Modified = 0;
    });
    m_session = new GameSession(m_layout, this);
    m_session->setUndoStack(m_undo);
    m_session->setClearNotesOnEntry(QSettings().value(ClearNotesKey, true).toBool());
    m_surface = new BoardSurface(m_layout, *m_session, m_prompts, this);
    connect(m_session, &GameSession::gameChanged, this, &PlayerWindow::updateTitle);
    connect(m_surface, &BoardSurface::cursorMoved, this, &PlayerWindow::showCursorCell);
    m_start = new StartScreen(this);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_surface);
    m_pages->addWidget(m_start);
    setCentralWidget(m_pages);
    createActions();
    createToolBar();
    m_hints = new HintPanel(m_layout, *m_surface, *m_actions, this);
    addDockWidget(Qt::BottomDockWidgetArea, m_hints);
    m_hints->hide();
    // The hint panel or the window took or gave room: a fitted view is fitted again.
    connect(m_surface, &BoardSurface::viewResized, this, [this] {
        if (m_fitted)
            fitToWindow();
    });
    connect(m_session, &GameSession::gameChanged, m_hints, &HintPanel::forget);
    createGameMenu();
    m_puzzle = new PuzzleActions(
        m_layout, *m_surface, m_prompts, *m_actions, *this, [this] { return maybeSave(); },
        [this](Layout&& puzzle) { showNewPuzzle(std::move(puzzle)); });
    m_puzzle->setLayoutChooser([this] { return chooseStartLayout(); });
    m_puzzle->updateActions();
    connect(m_start, &StartScreen::newPuzzleRequested, m_puzzle, &PuzzleActions::newPuzzle);
    connect(m_start, &StartScreen::openRequested, this, &PlayerWindow::openGame);
    connect(m_start, &StartScreen::fileChosen, this, [this](const QString& path, bool example) {
        if (maybeSave() && openFile(path))
            m_fileIsExample = example;
    });
    m_publish =
        new PublishActions({[this] { return m_layout; }, puzzles::SolveLayout}, m_prompts, *m_actions, *this);
    m_book = new PuzzleBookActions(
        [this] {
            const std::string title =
                m_layout.InfoTitle.empty()
                    ? Utf8ToWindows1252(QFileInfo(m_file).completeBaseName().toStdString())
                    : m_layout.InfoTitle;
            return OpenLayout{m_layout, title};
        },
        m_prompts, *m_actions, *this);
    createMenuBar();
    createStatusBar();
    createSessionActions();

    // The windows that live from start to end, in the order the program creates them.
    m_palette9x9 = new SelectionPalette(9, this);
    m_palette9x9->setObjectName(QStringLiteral("QD_Board_Original_9x9"));
    m_palette6x6 = new SelectionPalette(6, this);
    m_palette6x6->setObjectName(QStringLiteral("QD_Board_Original_6x6"));
    m_surface->setPalettes(m_palette9x9, m_palette6x6);
    m_about = new PlayerAboutDialog(m_prompts, this);

    setZoom(QSettings().value(ZoomKey, 100).toInt());
    showBoardCount();
    updateTitle();
    m_start->setFiles(recentFiles(), ExampleFiles());
    m_pages->setCurrentWidget(m_start);
}

PlayerWindow::~PlayerWindow()
{
    // The undo steps and the surface's handler of them refer to the game, which is gone
    // before the child objects are deleted.
    m_undo->disconnect();
    delete m_undo;
}

void PlayerWindow::configureCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Plays Sudoku games of overlapping boards."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A game file (.qd2) to open."),
                                 QStringLiteral("[FILE]"));
}

void PlayerWindow::openArguments(const QStringList& files)
{
    if (!files.isEmpty())
        openFile(QFileInfo(files.constFirst()).absoluteFilePath());
}

void PlayerWindow::showRestored()
{
    if (restoreGeometry(QSettings().value(GeometryKey).toByteArray()))
        show();
    else
        showMaximized();
}

QToolButton* PlayerWindow::addToolAction(QAction* action, const QString& buttonName)
{
    auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    bar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    button->setObjectName(buttonName);
    button->setFixedSize(50, 49);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void PlayerWindow::createActions()
{
    m_actions = new ActionFactory(*this, PlayerActionTable(), [this] { return !m_layout.Boards.empty(); });
    m_saveAction = m_actions->action("SaveAction");
    connect(m_saveAction, &QAction::triggered, this, [this] {
        if (!m_layout.Boards.empty())
            saveGame();
    });
    m_saveAsAction = m_actions->action("SaveAsAction");
    connect(m_saveAsAction, &QAction::triggered, this, [this] {
        if (!m_layout.Boards.empty())
            saveGameAs();
    });
    m_openAction = m_actions->action("OpenAction");
    connect(m_openAction, &QAction::triggered, this, &PlayerWindow::openGame);
    m_templateAction = m_actions->action("NewFromTemplateAction");
    connect(m_templateAction, &QAction::triggered, this, &PlayerWindow::newFromTemplate);
    m_restartAction = m_actions->action("RestartAction");
    connect(m_restartAction, &QAction::triggered, this, &PlayerWindow::restartGame);
    m_aboutAction = m_actions->action("AboutAction");
    connect(m_aboutAction, &QAction::triggered, this, &PlayerWindow::showAbout);
}

void PlayerWindow::createToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(32, 32));
    bar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, bar);

    addToolAction(m_saveAction, QStringLiteral("ToolButton1"));
    addToolAction(m_openAction, QStringLiteral("ToolButton2"));
    m_restart = addToolAction(m_restartAction, QStringLiteral("ToolButton3"));
    m_restart->setFixedSize(62, 49); // room for the arrow of the Game menu
    m_restart->setPopupMode(QToolButton::MenuButtonPopup);
    addToolAction(m_aboutAction, QStringLiteral("ToolButton6"));
}

void PlayerWindow::showAbout()
{
    if (const QScreen* screen = this->screen())
        m_about->move(screen->availableGeometry().center() - m_about->rect().center());
    m_prompts.showModal(*m_about);
}

void PlayerWindow::showManual()
{
    if (!m_manual)
        m_manual = new ManualWindow(this);
    m_manual->show();
    m_manual->raise();
    m_manual->activateWindow();
}

void PlayerWindow::showKeys()
{
    m_prompts.information(this, QString::fromLatin1(KeysText));
}

void PlayerWindow::createGameMenu()
{
    m_popupMenu = new QMenu(QStringLiteral("&Game"), this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    auto add = [this](const char* name, void (PlayerWindow::*handler)()) {
        QAction* item = m_actions->action(name, m_popupMenu);
        m_popupMenu->addAction(item);
        connect(item, &QAction::triggered, this, handler);
    };
    add("LockNumbers1", &PlayerWindow::lockNumbers);
    add("UnlockNumbers1", &PlayerWindow::unlockNumbers);
    add("SetNumbers1", &PlayerWindow::setNumbers);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    add("ShowLabels1", &PlayerWindow::toggleLabels);
    add("HelpmeSolveit1", &PlayerWindow::toggleHelpMode);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N2"));
    m_popupMenu->addAction(m_hints->hintAction());
    m_popupMenu->addAction(m_hints->applyAction());
    connect(m_popupMenu, &QMenu::aboutToShow, this, &PlayerWindow::updateGameMenu);
    connect(m_popupMenu, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, &PlayerWindow::releaseRestartButton); });
    m_restart->setMenu(m_popupMenu);
}

// The menu takes the mouse while it is open, so the button never hears that the pointer
// left it and would stay drawn as hovered.
void PlayerWindow::releaseRestartButton()
{
    m_restart->setDown(false);
    if (m_restart->rect().contains(m_restart->mapFromGlobal(QCursor::pos())))
        return;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_restart, &leave);
    m_restart->setAttribute(Qt::WA_UnderMouse, false);
    m_restart->update();
}

void PlayerWindow::createMenuBar()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(m_templateAction);
    file->addAction(m_openAction);
    m_recentMenu = file->addMenu(QStringLiteral("Open &Recent"));
    m_recentMenu->setObjectName(QStringLiteral("RecentMenu"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &PlayerWindow::fillRecentMenu);
    m_exampleMenu = file->addMenu(QStringLiteral("Open &Example"));
    m_exampleMenu->setObjectName(QStringLiteral("ExampleMenu"));
    connect(m_exampleMenu, &QMenu::aboutToShow, this, &PlayerWindow::fillExampleMenu);
    file->addSeparator();
    file->addAction(m_saveAction);
    file->addAction(m_saveAsAction);
    file->addSeparator();
    file->addActions(m_publish->actions());
    file->addAction(m_book->action());
    file->addSeparator();
    QAction* quit = m_actions->action("QuitAction");
    connect(quit, &QAction::triggered, this, &QWidget::close);
    file->addAction(quit);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    QAction* undo = m_actions->adopt(m_undo->createUndoAction(this, QStringLiteral("&Undo")), "UndoAction");
    QAction* redo = m_actions->adopt(m_undo->createRedoAction(this, QStringLiteral("&Redo")), "RedoAction");
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    (new ClipboardActions(m_layout, *m_surface, m_prompts, *m_actions, *this))->addTo(*edit);

    bar->addMenu(m_popupMenu);
    bar->addMenu(m_puzzle->menu());

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    m_zoomInAction = m_actions->action("ZoomInAction");
    connect(m_zoomInAction, &QAction::triggered, this, &PlayerWindow::zoomIn);
    m_zoomOutAction = m_actions->action("ZoomOutAction");
    connect(m_zoomOutAction, &QAction::triggered, this, &PlayerWindow::zoomOut);
    QAction* actual = m_actions->action("ActualSizeAction");
    connect(actual, &QAction::triggered, this, [this] { setZoom(100); });
    QAction* fit = m_actions->action("FitAction");
    connect(fit, &QAction::triggered, this, &PlayerWindow::fitToWindow);
    QAction* same = m_actions->action("HighlightAction");
    connect(same, &QAction::toggled, m_surface, &BoardSurface::setHighlightSameValue);
    QAction* regions = m_actions->action("ShowRegionsAction");
    regions->setChecked(m_layout.ShowRegions != 0);
    connect(regions, &QAction::toggled, this, &PlayerWindow::setShowRegions);
    QAction* ink = m_actions->action("EntryInkAction");
    // The screen and the printed page show entries in the same ink.
    const auto useInk = [this](bool blue) {
        const QColor entryInk = blue ? EntryInk : QColor(Qt::black);
        m_surface->setEntryInk(entryInk);
        m_publish->setEntryInk(entryInk);
    };
    connect(ink, &QAction::toggled, this, [useInk](bool on) {
        QSettings().setValue(EntryInkKey, on);
        useInk(on);
    });
    ink->setChecked(QSettings().value(EntryInkKey, true).toBool());
    useInk(ink->isChecked());
    view->addActions({m_zoomInAction, m_zoomOutAction, actual, fit});
    view->addSeparator();
    view->addAction(same);
    view->addAction(regions);
    view->addAction(ink);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction* manual = m_actions->action("ManualAction");
    connect(manual, &QAction::triggered, this, &PlayerWindow::showManual);
    help->addAction(manual);
    QAction* keys = m_actions->action("KeysAction");
    connect(keys, &QAction::triggered, this, &PlayerWindow::showKeys);
    help->addAction(keys);
    help->addAction(m_aboutAction);
}

void PlayerWindow::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[] = {120, 190, 50}; // the middle one names the cell under the cursor
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panel);
        if (i == 0)
            m_totalBoards = panel;
        if (i == 1)
            m_cursorCell = panel;
    }
}

void PlayerWindow::showBoardCount()
{
    m_totalBoards->setText(QStringLiteral("Total Boards: ") +
                           QLocale().toString(static_cast<qlonglong>(m_layout.Boards.size())));
}

// Hints and messages speak of board numbers; this shows which board is which.
void PlayerWindow::showCursorCell()
{
    const CellRef& hot = m_surface->hot();
    m_cursorCell->setText(
        HasHotCell(m_layout, hot)
            ? QStringLiteral("Board %1, row %2, column %3").arg(hot.board + 1).arg(hot.y + 1).arg(hot.x + 1)
            : QString());
}

void PlayerWindow::updateTitle()
{
    const QString caption = QString::fromLatin1(ProgramCaption);
    if (m_file.isEmpty()) {
        // Nothing open, nothing to save.
        setWindowTitle(caption);
        return;
    }
    setWindowTitle(QFileInfo(m_file).fileName() + QStringLiteral("[*] - ") + caption);
    setWindowModified(hasUnsavedChanges());
}

bool PlayerWindow::hasUnsavedChanges() const
{
    return m_layout.Modified || !m_undo->isClean();
}

bool PlayerWindow::maybeSave()
{
    if (!hasUnsavedChanges())
        return true;
    switch (m_prompts.askToSave(this, QString::fromLatin1(DiscardQuestion))) {
    case SaveChoice::Save:
        return saveGame();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

// --- Files -----------------------------------------------------------------------------------

QString PlayerWindow::dialogFolder() const
{
    // A bundled example's folder is not the user's: dialogs start elsewhere.
    return m_recent.startFolder(m_fileIsExample ? QString() : m_file);
}

QStringList PlayerWindow::recentFiles() const
{
    return m_recent.files();
}

void PlayerWindow::rememberFile(const QString& path)
{
    m_recent.remember(path);
}

void PlayerWindow::fillRecentMenu()
{
    m_recent.fillMenu(*m_recentMenu, [this](const QString& path) { return maybeSave() && openFile(path); });
}

QStringList PlayerWindow::exampleFolders()
{
    return ExampleFolders();
}

void PlayerWindow::fillExampleMenu()
{
    FillExampleMenu(
        *m_exampleMenu,
        [this](const QString& path) {
            if (maybeSave() && openFile(path))
                m_fileIsExample = true;
        },
        ExampleTitle);
}

bool PlayerWindow::saveGame()
{
    // Asked of the name's own bytes: one that is not UTF-8 would reach QFileInfo altered.
    const std::filesystem::path file(LocalPath(m_file));
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const bool writable = !m_file.isEmpty() && !m_fileIsExample && !m_fileIsNew &&
                          ::access(folder.c_str(), W_OK) == 0 &&
                          (::access(file.c_str(), F_OK) != 0 || ::access(file.c_str(), W_OK) == 0);
    return writable ? writeTo(m_file) : saveGameAs();
}

bool PlayerWindow::saveGameAs()
{
    // A full path proposes the current name in the dialog; a bundled example is saved
    // among the user's own files.
    QString start = m_fileIsExample ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                    : dialogFolder();
    if (!m_file.isEmpty())
        start = QDir(start).absoluteFilePath(QFileInfo(m_file).fileName());
    const QString path = m_prompts.saveFileName(this, GameFileDialog("Save to Quadrel File (*.qd2)", start));
    return !path.isEmpty() && writeTo(path);
}

bool PlayerWindow::writeTo(const QString& path)
{
    WaitCursor wait;
    QCoreApplication::processEvents();
    // Struck-out labels, notes and the clock travel after the boards.
    const std::string bytes = EncodeLayoutFile(m_layout) + EncodePlayerState(m_layout, m_session->state());
    WriteResult result = WriteFileAtomically(LocalPath(path), bytes);
    if (result.readOnly &&
        m_prompts.confirm(this, tr("\"%1\" is marked read-only.\nReplace it anyway?").arg(path)))
        result = WriteFileAtomically(LocalPath(path), bytes, WriteOptions{true});
    if (result.ok)
        m_layout.Modified = 0;
    if (!result.ok) {
        if (!result.readOnly)
            m_prompts.warning(this, QString::fromStdString(result.message));
        return false;
    }
    m_file = QFileInfo(path).absoluteFilePath();
    m_fileIsExample = false;
    m_fileIsNew = false;
    m_undo->setClean();
    rememberFile(m_file);
    statusBar()->showMessage(QStringLiteral("Saved %1").arg(QFileInfo(m_file).fileName()), 4000);
    updateTitle();
    return true;
}

void PlayerWindow::openGame()
{
    if (!maybeSave())
        return;
    const QString path =
        m_prompts.openFileName(this, GameFileDialog("Load Quadrel File (*.qd2)", dialogFolder()));
    if (!path.isEmpty())
        openFile(path);
}

bool PlayerWindow::openFile(const QString& path)
{
    WaitCursor wait;
    QCoreApplication::processEvents();
    // Read aside first: a refused or damaged file leaves the open game as it was.
    Layout incoming;
    std::string trailer;
    ReadOptions options;
    options.trailer = &trailer;
    const ReadResult result = ReadLayoutFile(LocalPath(path), incoming, options);
    if (result.status == ReadStatus::VersionRefused) {
        m_prompts.plain(this, QString::fromLatin1(NewVersionMessage));
        return false;
    }
    if (!result.ok()) {
        m_prompts.warning(this, QString::fromStdString(result.message));
        return false;
    }
    if (incoming.Boards.empty()) {
        m_prompts.warning(this, QString::fromLatin1(NoBoardsMessage));
        return false;
    }
    // The player's progress kept after the boards; a block that does not fit is left out
    // and the layout opens as it would without it.
    PlayerState state;
    const PlayerStateResult kept = DecodePlayerState(trailer, incoming, state);
    installGame(std::move(incoming), state);
    m_file = QFileInfo(path).absoluteFilePath();
    m_fileIsExample = false;
    m_fileIsNew = false;
    rememberFile(m_file);
    updateTitle();
    if (kept.status == PlayerStateStatus::Ignored)
        statusBar()->showMessage(
            QString::fromStdString(kept.message) + QStringLiteral(" The game was opened without it."), 10000);
    return true;
}

void PlayerWindow::installGame(Layout&& incoming, const PlayerState& state)
{
    m_surface->clearBoards();
    incoming.ShowLabels = m_layout.ShowLabels;
    incoming.HelpMode = m_layout.HelpMode;
    incoming.ShowRegions = m_layout.ShowRegions;
    incoming.NotesMode = m_layout.NotesMode;
    m_layout = std::move(incoming);
    m_assisted = m_layout.HelpMode != 0;
    // Labels first: a picture drawn before them would be drawn again at once.
    PrepareLoadedLayout(m_layout);
    m_surface->showLoadedLayout();
    m_pages->setCurrentWidget(m_surface);
    showBoardCount();
    m_layout.Modified = 0;
    m_undo->clear();
    m_hints->forget(); // the stack may have held nothing to clear, so no change was reported
    m_puzzle->updateActions();
    m_completion.clear();
    m_assisted = m_assisted || state.Assisted != 0;
    m_session->startGame(state);
}

// The layout's file stays as the author left it: Save asks for a name, proposing one
// beside the layout (or among the user's files for a bundled example).
void PlayerWindow::showNewPuzzle(Layout&& puzzle)
{
    installGame(std::move(puzzle));
    if (m_file.isEmpty()) {
        // Made on a template or an example from the start: named for it, among the user's files.
        m_file = QDir(dialogFolder()).absoluteFilePath(m_startTitle + QStringLiteral(" puzzle.qd2"));
        m_fileIsNew = true;
    } else if (!m_fileIsNew) {
        const QFileInfo layout(m_file);
        m_file = layout.dir().absoluteFilePath(layout.completeBaseName() + QStringLiteral(" puzzle.qd2"));
        m_fileIsNew = true;
    }
    // Unsaved until written, even after every step is undone.
    m_undo->resetClean();
    updateTitle();
}

void PlayerWindow::newFromTemplate()
{
    if (!maybeSave())
        return;
    const QString name = ChoiceDialog::ask(m_prompts, this, QStringLiteral("New from Template"),
                                           ChoiceDialog::itemsOf(puzzles::Templates()));
    std::optional<Layout> layout = puzzles::MakeTemplate(name.toStdString());
    if (!layout)
        return;
    installGame(std::move(*layout));
    m_file = QDir(dialogFolder()).absoluteFilePath(name + QStringLiteral(".qd2"));
    m_fileIsExample = false;
    m_fileIsNew = true;
    m_undo->resetClean();
    updateTitle();
}

std::optional<Layout> PlayerWindow::chooseStartLayout()
{
    const QList<ChoiceItem> choices = StartLayoutChoices();
    const QString name = ChoiceDialog::ask(m_prompts, this, QStringLiteral("New Puzzle"), choices);
    if (name.isEmpty())
        return std::nullopt;
    std::optional<Layout> layout = StartLayout(name);
    if (!layout) {
        m_prompts.warning(this, QStringLiteral("That layout cannot be read any more."));
        return std::nullopt;
    }
    const auto chosen = std::find_if(choices.begin(), choices.end(),
                                     [&](const ChoiceItem& item) { return item.name == name; });
    m_startTitle = chosen->title;
    return layout;
}

void PlayerWindow::restartGame()
{
    // Restart can be undone, yet it asks before it wipes entries, as a surprise otherwise.
    if ((hasUnsavedChanges() || HasEntries(m_layout)) &&
        !m_prompts.confirm(this, QString::fromLatin1(DiscardQuestion)))
        return;
    WaitCursor wait;
    m_session->restart();
}

void PlayerWindow::closeEvent(QCloseEvent* event)
{
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    QSettings().setValue(GeometryKey, saveGeometry());
    m_surface->clearBoards();
    m_undo->clear();
    event->accept();
}

// --- The Game menu ---------------------------------------------------------------------------

void PlayerWindow::updateGameMenu()
{
    m_restart->setDown(false);
    m_actions->updateEnabled();
    m_actions->action("ShowLabels1")
        ->setText(m_layout.ShowLabels ? QStringLiteral("Hide Labels") : QStringLiteral("Show Labels"));
    m_actions->action("HelpmeSolveit1")
        ->setText(m_layout.HelpMode ? QStringLiteral("Don't Help me Solve it")
                                    : QStringLiteral("Help me Solve it"));
}

void PlayerWindow::lockNumbers()
{
    WaitCursor wait;
    m_session->lockNumbers();
}

void PlayerWindow::unlockNumbers()
{
    WaitCursor wait;
    m_session->unlockNumbers();
}

bool PlayerWindow::acceptAssistance()
{
    if (m_assisted)
        return true;
    QSettings settings;
    if (settings.value(AskAssistKey, true).toBool()) {
        bool stopAsking = false;
        const bool yes = m_prompts.confirmOrStopAsking(this, QString::fromLatin1(AssistQuestion), stopAsking);
        if (stopAsking)
            settings.setValue(AskAssistKey, false);
        if (!yes)
            return false;
    }
    m_assisted = true;
    m_session->noteAssisted();
    return true;
}

bool PlayerWindow::isAssisted() const
{
    return m_assisted || m_session->assisted();
}

void PlayerWindow::setNumbers()
{
    if (m_layout.Boards.empty() || !acceptAssistance())
        return;
    m_session->setSingles();
}

void PlayerWindow::toggleLabels()
{
    m_layout.ShowLabels = m_layout.ShowLabels ? 0 : 1;
    WaitCursor wait;
    m_surface->redrawAllBoards();
    m_hints->forget();
}

void PlayerWindow::toggleHelpMode()
{
    if (!m_layout.HelpMode && !m_layout.Boards.empty() && !acceptAssistance())
        return;
    m_layout.HelpMode = m_layout.HelpMode ? 0 : 1;
    WaitCursor wait;
    m_session->recompute();
    m_hints->forget();
    updateTitle();
}

// --- The View menu ---------------------------------------------------------------------------

void PlayerWindow::setShowRegions(bool on)
{
    m_layout.ShowRegions = on ? 1 : 0;
    QSettings().setValue(ShowRegionsKey, on);
    WaitCursor wait;
    m_surface->redrawAllBoards();
}

int PlayerWindow::zoom() const
{
    return (m_surface->cellSize() * 100 + CellPixels / 2) / CellPixels;
}

void PlayerWindow::setZoom(int percent)
{
    percent = std::clamp(percent, ZoomSteps[0], std::end(ZoomSteps)[-1]);
    m_surface->setCellPixels(CellPixelsOf(percent));
    m_zoomInAction->setEnabled(zoom() < std::end(ZoomSteps)[-1]);
    m_zoomOutAction->setEnabled(zoom() > ZoomSteps[0]);
    QSettings().setValue(ZoomKey, zoom());
    m_fitted = false; // until fitToWindow says otherwise
}

void PlayerWindow::zoomIn()
{
    const int now = zoom();
    const int* next = std::upper_bound(std::begin(ZoomSteps), std::end(ZoomSteps), now);
    if (next != std::end(ZoomSteps))
        setZoom(*next);
}

void PlayerWindow::zoomOut()
{
    const int now = zoom();
    const int* next = std::lower_bound(std::begin(ZoomSteps), std::end(ZoomSteps), now);
    if (next != std::begin(ZoomSteps))
        setZoom(*(next - 1));
}

void PlayerWindow::fitToWindow()
{
    m_surface->setCellPixels(m_surface->fitCellPixels());
    setZoom(zoom());
    m_fitted = true;
}

} // namespace quadrel

namespace quadrel {

// --- The session: clock, pause, notes, statistics ------------------------------------------

void PlayerWindow::createSessionActions()
{
    m_clock = new QLabel(statusBar());
    m_clock->setObjectName(QStringLiteral("StatusClock"));
    m_clock->setMinimumWidth(90);
    m_clock->setAlignment(Qt::AlignCenter);
    statusBar()->addPermanentWidget(m_clock);
    connect(m_session, &GameSession::clockChanged, this, &PlayerWindow::showClock);
    connect(m_session, &GameSession::duplicateFound, this,
            [this] { m_prompts.warning(this, QString::fromLatin1(DuplicateMessage)); });
    connect(m_session, &GameSession::completed, this, &PlayerWindow::showCompletion);
    connect(m_hints->hintAction(), &QAction::triggered, m_session, &GameSession::noteHint);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &PlayerWindow::updateActivity);

    auto* paused = new QLabel(QStringLiteral("Paused\nSpace goes on"), m_surface->viewport());
    paused->setObjectName(QStringLiteral("PausedLabel"));
    paused->setAlignment(Qt::AlignCenter);
    paused->setStyleSheet(QStringLiteral("color: white; font-size: 24px; font-weight: bold"));
    paused->hide();
    connect(m_session, &GameSession::pausedChanged, this, [this, paused](bool on) {
        // The boards go out of sight, so a pause gives no free look at the puzzle.
        m_surface->canvas()->setVisible(!on);
        m_surface->setEnabled(!on);
        paused->setGeometry(m_surface->viewport()->rect());
        paused->setVisible(on);
        m_pauseAction->setChecked(on);
        showClock();
    });

    m_pauseAction = m_actions->action("PauseAction");
    connect(m_pauseAction, &QAction::triggered, this, &PlayerWindow::setPaused);
    m_notesAction = m_actions->action("NotesModeAction");
    connect(m_notesAction, &QAction::toggled, this, &PlayerWindow::setNotesMode);
    QAction* clearNotes = m_actions->action("ClearNotesAction");
    clearNotes->setChecked(QSettings().value(ClearNotesKey, true).toBool());
    connect(clearNotes, &QAction::toggled, this, [this](bool on) {
        QSettings().setValue(ClearNotesKey, on);
        m_session->setClearNotesOnEntry(on);
    });
    QAction* statistics = m_actions->action("StatisticsAction");
    connect(statistics, &QAction::triggered, this, &PlayerWindow::showStatistics);
    m_popupMenu->addSeparator();
    m_popupMenu->addActions({m_pauseAction, m_notesAction, clearNotes});
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(statistics);

    QAction* lastCorrect = m_actions->action("UndoToLastCorrectAction");
    connect(lastCorrect, &QAction::triggered, this, &PlayerWindow::undoToLastCorrect);
    if (auto* edit = menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu")))
        edit->addAction(lastCorrect);
    showClock();
}

void PlayerWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        updateActivity();
}

// Palettes and dialogs of the program keep it in front; only another program or a
// minimised window stop the clock.
void PlayerWindow::updateActivity()
{
    m_session->setWindowActive(!isMinimized() &&
                               QGuiApplication::applicationState() == Qt::ApplicationActive);
}

void PlayerWindow::setPaused(bool paused)
{
    m_session->setPaused(paused);
    m_pauseAction->setChecked(m_session->paused());
}

void PlayerWindow::setNotesMode(bool on)
{
    m_notesAction->setChecked(on);
    m_surface->setNotesMode(on);
}

void PlayerWindow::showClock()
{
    if (!m_session->hasGame()) {
        m_clock->clear();
        return;
    }
    QString text = QString::fromStdString(FormatDuration(m_session->elapsed()));
    if (m_session->paused())
        text += QStringLiteral(" (paused)");
    m_clock->setText(text);
}

void PlayerWindow::showCompletion(bool first)
{
    if (first)
        m_completion = QString::fromLatin1(CompleteMessage) + QStringLiteral("\n\n") + recordCompletion();
    m_prompts.information(this, m_completion.isEmpty() ? QString::fromLatin1(CompleteMessage) : m_completion);
}

QString PlayerWindow::recordCompletion()
{
    const auto time = [](qint64 ms) { return QString::fromStdString(FormatDuration(ms)); };
    WaitCursor wait;
    const std::atomic<bool> cancel{false};
    const PuzzleVerdict verdict = JudgePuzzle(m_layout, true, false, {}, cancel);
    FinishedGame game;
    game.layoutKey = LayoutKey(m_layout);
    game.layoutName = m_layout.InfoPanelIncluded && !m_layout.InfoTitle.empty()
                          ? QString::fromStdString(Windows1252ToUtf8(m_layout.InfoTitle))
                      : m_file.isEmpty() ? QStringLiteral("Untitled")
                                         : TitleByFileName(m_file);
    game.level = verdict.rating.isEmpty() ? QStringLiteral("unrated") : verdict.rating;
    game.puzzleKey = PuzzleKey(m_layout);
    game.elapsed = m_session->elapsed();
    game.hints = m_session->hintsUsed();
    game.assisted = isAssisted();
    const BestTimes before = RecordFinishedGame(game);

    QString text = QStringLiteral("Solved in %1.").arg(time(game.elapsed));
    const auto best = [&](const QString& what, qint64 earlier) {
        if (earlier < 0)
            return QStringLiteral("\nFirst time finished %1.").arg(what);
        if (!game.assisted && game.elapsed < earlier)
            return QStringLiteral("\nNew best %1 (it was %2).").arg(what, time(earlier));
        return QStringLiteral("\nBest %1: %2.").arg(what, time(earlier));
    };
    text += best(QStringLiteral("for this puzzle"), before.puzzle);
    text += best(QStringLiteral("for %1, %2").arg(game.layoutName, game.level), before.layoutAndLevel);
    if (game.assisted)
        text += QStringLiteral("\nHelp mode or Set Numbers was used, so this time sets no best.");
    text += game.hints == 0   ? QStringLiteral("\nNo hints taken.")
            : game.hints == 1 ? QStringLiteral("\n1 hint taken.")
                              : QStringLiteral("\n%1 hints taken.").arg(game.hints);
    return text;
}

void PlayerWindow::showStatistics()
{
    if (!m_statistics)
        m_statistics = new StatisticsDialog(m_prompts, this);
    m_statistics->refresh();
    m_prompts.showModal(*m_statistics);
}

void PlayerWindow::undoToLastCorrect()
{
    if (!m_layout.Boards.empty())
        m_puzzle->undoToLastCorrect(*m_undo);
}

} // namespace quadrel
