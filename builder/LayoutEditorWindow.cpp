#include "builder/LayoutEditorWindow.h"

#include "builder/ColorToolWindow.h"
#include "builder/LayoutManagerAboutDialog.h"
#include "builder/LayoutManagerActions.h"
#include "builder/LayoutPropertiesDialog.h"
#include "builder/LayoutSurface.h"
#include "builder/RegionToolWindow.h"
#include "builder/ToolWindowPlacement.h"
#include "model/FileAccess.h"
#include "model/LayoutStore.h"
#include "model/PlayerState.h"
#include "puzzles/Generator.h"
#include "puzzles/Solver.h"
#include "puzzles/Templates.h"
#include "qtsupport/ChoiceDialog.h"
#include "qtsupport/LocalPath.h"
#include "qtsupport/Prompts.h"
#include "qtsupport/PublishActions.h"
#include "qtsupport/WaitCursor.h"
#include "render/BoardRenderer.h"
#include "render/FreeSpot.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>

namespace quadrel::builder {

namespace {

const FileDialogSettings SaveDialog1{"Save to Quadrel File (*.qd2)", "Quadrel File (*.qd2)", "qd2", "."};
const FileDialogSettings PuzzleDialog{"Save Puzzle to Quadrel File (*.qd2)", "Quadrel File (*.qd2)", "qd2",
                                      "."};
const FileDialogSettings OpenDialog1{"Load Quadrel File (*.qd2)", "Quadrel File (*.qd2)", "qd2", "."};
constexpr int StatusMessageMs = 8000;

// Counts with thousands separators, whatever the locale's default.
QString Grouped(int n)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(n);
}

bool HoldsNumbers(const Layout& file)
{
    for (const Board& b : file.Boards) {
        for (const auto& column : b.Values)
            if (std::any_of(column.begin(), column.end(), [](std::int32_t v) { return v != 0; }))
                return true;
        for (const auto& column : b.Locked)
            if (std::any_of(column.begin(), column.end(), [](Byte v) { return v != 0; }))
                return true;
    }
    return false;
}

// What the player's progress is tied to: each board's kind, size and place, so that its
// cells and the cells it shares stay the same.
std::vector<std::int64_t> BoardShapes(const Layout& file)
{
    std::vector<std::int64_t> shapes;
    shapes.reserve(file.Boards.size() * 4);
    for (std::size_t i = 0; i < file.Boards.size(); ++i) {
        shapes.push_back(file.Boards[i].Kind);
        shapes.push_back(file.Boards[i].SymbolCount);
        shapes.push_back(i < file.BoardPositions.size() ? file.BoardPositions[i].PosX : 0);
        shapes.push_back(i < file.BoardPositions.size() ? file.BoardPositions[i].PosY : 0);
    }
    return shapes;
}

QString RegionNames(const std::vector<int>& regions)
{
    QStringList names;
    for (int r : regions)
        names << QObject::tr("Region %1").arg(r);
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QObject::tr(" and ") + last;
}

} // namespace

LayoutEditorWindow::LayoutEditorWindow(Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts)
{
    setObjectName("Form1");
    setGeometry(192, 103, 659, 380);
    setMinimumSize(560, 380);

    m_surface = new LayoutSurface(this);
    createActions();
    createMenus();
    createToolBar();
    setCentralWidget(m_surface);
    createStatusBar();

    m_colorWindow = new ColorToolWindow(*m_surface, m_prompts, this);
    m_regionWindow = new RegionToolWindow(*m_surface, m_prompts, this);
    m_aboutDialog = new LayoutManagerAboutDialog(m_prompts, this);
    m_propertiesDialog = new LayoutPropertiesDialog(this);
    connectWindows();
    resetToStart();
}

LayoutEditorWindow::~LayoutEditorWindow() = default;

void LayoutEditorWindow::createActions()
{
    m_actions =
        new ActionFactory(*this, LayoutManagerActionTable(), [this] { return m_surface->boardCount() > 0; });
    auto make = [this](const char* name, auto handler) {
        QAction* action = m_actions->action(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_addBoardAction = make("AddBoardAction", [this] { addBoard(); });
    m_saveAction = make("SaveAction", [this] { saveLayout(); });
    m_saveAsAction = make("SaveAsAction", [this] { saveLayoutAs(); });
    m_saveAsPuzzleAction = make("SaveAsPuzzleAction", [this] { saveAsPuzzle(); });
    m_openAction = make("OpenAction", [this] { openLayout(); });
    m_templateAction = make("NewFromTemplateAction", [this] { newFromTemplate(); });
    m_clearAllAction = make("ClearAllAction", [this] { clearAll(); });
    m_quitAction = make("QuitAction", [this] { close(); });
    m_undoAction = make("UndoAction", [this] { undo(); });
    m_redoAction = make("RedoAction", [this] { redo(); });
    m_propertiesAction = make("PropertiesAction", [this] { editProperties(); });
    m_moveAction = make("MoveAction", [this] { setMoveMode(); });
    m_colorsAction = make("ColorsAction", [this] { setColorsMode(); });
    m_regionsAction = make("RegionsAction", [this] { setRegionsMode(); });
    m_helpAction = make("HelpAction", [this] { showAbout(); });
    // Paper shows the layout as the player would, in black and white for an author's proofs.
    PublishSetup paper{[this] { return ToFileLayout(m_surface->Layout, m_surface->infoFromControls()); },
                       puzzles::SolveLayout};
    paper.extrasWithoutValues = false;
    paper.blackAndWhite = true;
    m_publish = new PublishActions(std::move(paper), m_prompts, *m_actions, *this);

    // One mode is always on: a pressed mode button stays pressed when clicked again.
    auto* modes = new QActionGroup(this);
    for (QAction* mode : {m_moveAction, m_colorsAction, m_regionsAction})
        modes->addAction(mode);
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);

    QUndoStack* history = m_surface->history;
    m_undoAction->setEnabled(false);
    m_redoAction->setEnabled(false);
    connect(history, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);
    connect(history, &QUndoStack::undoTextChanged, this, [this](const QString& text) {
        m_undoAction->setText(text.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(text));
    });
    connect(history, &QUndoStack::redoTextChanged, this, [this](const QString& text) {
        m_redoAction->setText(text.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(text));
    });
}

void LayoutEditorWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");
    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName("FileMenu");
    file->addAction(m_clearAllAction);
    file->addAction(m_templateAction);
    file->addAction(m_openAction);
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    m_recentMenu->setObjectName("RecentMenu");
    connect(m_recentMenu, &QMenu::aboutToShow, this, &LayoutEditorWindow::fillRecentMenu);
    m_exampleMenu = file->addMenu(tr("Open &Example"));
    m_exampleMenu->setObjectName("ExampleMenu");
    connect(m_exampleMenu, &QMenu::aboutToShow, this, [this] {
        FillExampleMenu(*m_exampleMenu, [this](const QString& path) {
            if (maySaveChanges())
                openFile(path);
        });
    });
    file->addAction(m_saveAction);
    file->addAction(m_saveAsAction);
    file->addAction(m_saveAsPuzzleAction);
    file->addSeparator();
    file->addActions(m_publish->actions());
    file->addSeparator();
    file->addAction(m_quitAction);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->setObjectName("EditMenu");
    edit->addAction(m_undoAction);
    edit->addAction(m_redoAction);
    edit->addSeparator();
    edit->addAction(m_addBoardAction);
    edit->addAction(m_propertiesAction);
    // The presets act on the board under the mouse, so the surface's pop-up menu offers them too.
    m_presetMenu = edit->addMenu(tr("Region Pre&sets"));
    m_presetMenu->setObjectName("RegionPresetMenu");
    for (const RegionPresetInfo& info : RegionPresets()) {
        QAction* action = m_presetMenu->addAction(tr(info.title));
        action->setObjectName(QStringLiteral("Preset_%1").arg(QString::fromLatin1(info.name)));
        connect(action, &QAction::triggered, this,
                [this, preset = info.preset] { applyRegionPreset(preset); });
    }
    m_surface->popupMenu->addSeparator();
    m_surface->popupMenu->addMenu(m_presetMenu);

    QMenu* view = bar->addMenu(tr("&View"));
    view->setObjectName("ViewMenu");
    view->addAction(m_moveAction);
    view->addAction(m_colorsAction);
    view->addAction(m_regionsAction);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName("HelpMenu");
    help->addAction(m_helpAction);
}

void LayoutEditorWindow::createToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(bar);

    auto add = [bar](QAction* action, const char* buttonName) {
        bar->addAction(action);
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        button->setObjectName(buttonName);
        button->setAutoRaise(true);
        button->setMinimumSize(57, 36);
    };
    add(m_addBoardAction, "ToolButton1");
    add(m_saveAction, "ToolButton2");
    add(m_openAction, "ToolButton3");
    add(m_clearAllAction, "ToolButton4");
    bar->addSeparator()->setObjectName("ToolButton5");
    add(m_moveAction, "ToolButton6");
    add(m_colorsAction, "ToolButton7");
    add(m_regionsAction, "ToolButton8");
    bar->addSeparator()->setObjectName("ToolButton9");
    add(m_helpAction, "ToolButton10");
}

void LayoutEditorWindow::connectWindows()
{
    connect(m_surface, &LayoutSurface::boardCountChanged, this, &LayoutEditorWindow::showBoardCount);
    connect(m_surface, &LayoutSurface::hotBoardChanged, this, &LayoutEditorWindow::showHotBoard);
    connect(m_surface, &LayoutSurface::cellClicked, this, &LayoutEditorWindow::dispatchCellClick);
    connect(m_surface, &LayoutSurface::deleteRequested, this, &LayoutEditorWindow::deleteBoard);
    connect(m_surface, &LayoutSurface::changed, this, &LayoutEditorWindow::updateTitle);
    connect(m_surface, &LayoutSurface::layoutCleared, this, [this] {
        resetColorSwitches();
        setMoveMode();
    });
    connect(m_surface, &LayoutSurface::boardDeleted, this, [this] {
        if (m_regionWindow->isVisible())
            m_regionWindow->showRestoredRegions();
    });
    connect(m_surface, &LayoutSurface::restored, this, [this] {
        syncColorSwitches();
        if (m_regionWindow->isVisible())
            m_regionWindow->showRestoredRegions();
    });
    connect(m_regionWindow, &RegionToolWindow::incompleteRegionShown, this, [this] {
        if (!m_regionWindow->isVisible())
            setRegionsMode();
    });
    connect(m_regionWindow, &RegionToolWindow::statusMessage, this, &LayoutEditorWindow::showStatusMessage);
    connect(m_propertiesDialog, &QDialog::accepted, this, &LayoutEditorWindow::applyProperties);
}

void LayoutEditorWindow::resetColorSwitches()
{
    m_colorWindow->boxLinesSwitch->setChecked(true);
    m_colorWindow->cellColorsSwitch->setChecked(false);
}

void LayoutEditorWindow::syncColorSwitches()
{
    // The records hold the switches' effect already; only the boxes must show it.
    const QSignalBlocker lines(m_colorWindow->boxLinesSwitch);
    const QSignalBlocker colours(m_colorWindow->cellColorsSwitch);
    m_colorWindow->boxLinesSwitch->setChecked(m_surface->boxLinesOn);
    m_colorWindow->cellColorsSwitch->setChecked(m_surface->cellColorsOn);
}

void LayoutEditorWindow::dispatchCellClick(int board, int column, int row)
{
    if (isColorsMode())
        m_colorWindow->colorCellClick(column, row, board);
    else if (isRegionsMode())
        m_regionWindow->regionCellClick(column, row, board);
}

void LayoutEditorWindow::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    auto panel = [&](const char* name, int width, Qt::Alignment align) {
        auto* label = new QLabel(bar);
        label->setObjectName(name);
        label->setFixedWidth(width);
        label->setAlignment(align);
        bar->addWidget(label);
        return label;
    };
    m_statusBoards = panel("StatusPanel1", 120, Qt::AlignCenter);
    m_statusHotBoard = panel("StatusPanel2", 120, Qt::AlignCenter);
    panel("StatusPanel3", 50, Qt::AlignLeft | Qt::AlignVCenter);
    // Notes go into a label of their own: a temporary status-bar message would hide the panels.
    m_statusMessage = new QLabel(bar);
    m_statusMessage->setObjectName("StatusMessage");
    bar->addWidget(m_statusMessage, 1);
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    connect(m_statusTimer, &QTimer::timeout, m_statusMessage, &QLabel::clear);
}

void LayoutEditorWindow::showStatusMessage(const QString& text)
{
    m_statusMessage->setText(text);
    m_statusTimer->start(StatusMessageMs);
}

void LayoutEditorWindow::resetToStart()
{
    m_surface->Layout = BuilderLayout{};
    m_surface->hotBoard = -1;
    showBoardCount(0);
    showHotBoard(-1);
    switchMode(EditMode::Move);
    updateTitle();
}

bool LayoutEditorWindow::isMoveMode() const
{
    return m_moveAction->isChecked();
}

bool LayoutEditorWindow::isColorsMode() const
{
    return m_colorsAction->isChecked();
}

bool LayoutEditorWindow::isRegionsMode() const
{
    return m_regionsAction->isChecked();
}

bool LayoutEditorWindow::modified() const
{
    return m_surface->Layout.Modified;
}

void LayoutEditorWindow::showBoardCount(int count)
{
    m_statusBoards->setText(tr("Total Boards: ") + Grouped(count));
    m_actions->updateEnabled();
}

void LayoutEditorWindow::showHotBoard(int board)
{
    m_statusHotBoard->setText(board < 0 ? QString() : tr("Board: ") + Grouped(board + 1));
}

void LayoutEditorWindow::updateTitle()
{
    const QString caption = tr(WindowCaption);
    setWindowTitle(m_currentFile.isEmpty()
                       ? caption + QStringLiteral("[*]")
                       : QFileInfo(m_currentFile).fileName() + QStringLiteral("[*] - ") + caption);
    setWindowModified(modified());
}

void LayoutEditorWindow::switchMode(EditMode mode)
{
    m_addBoardAction->setEnabled(mode == EditMode::Move);
    m_moveAction->setChecked(mode == EditMode::Move);
    m_colorsAction->setChecked(mode == EditMode::Colors);
    m_regionsAction->setChecked(mode == EditMode::Regions);
    // Unpinned first: each tool window refuses to close while its mode is on.
    m_colorWindow->setPinned(mode == EditMode::Colors);
    m_regionWindow->setPinned(mode == EditMode::Regions);
    m_surface->setMode(mode);
    if (mode != EditMode::Colors && m_colorWindow->isVisible())
        m_colorWindow->close();
    if (mode != EditMode::Regions && m_regionWindow->isVisible())
        m_regionWindow->close();
    if (mode == EditMode::Colors && !m_colorWindow->isVisible())
        m_colorWindow->show();
    if (mode == EditMode::Regions && !m_regionWindow->isVisible())
        m_regionWindow->show();
}

bool LayoutEditorWindow::maySaveChanges()
{
    if (!modified())
        return true;
    switch (m_prompts.askToSave(this, tr(ModifiedQuestion))) {
    case SaveChoice::Save:
        return saveLayout();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

void LayoutEditorWindow::addBoard()
{
    if (!isMoveMode())
        return;
    LayoutSurface& frame = *m_surface;
    frame.change(tr("Add Board"), [&] {
        frame.createBoard(9, 9, 9, KindOriginal9x9, 1);
        frame.placeNewBoard();
    });
}

void LayoutEditorWindow::deleteBoard(int board)
{
    LayoutSurface& frame = *m_surface;
    if (board < 0 || board >= frame.boardCount())
        return;
    const BoardLosses losses = DeletionLosses(frame.Layout, board);
    if (losses.any()) {
        QStringList parts;
        if (losses.colours)
            parts << tr("coloured cells");
        if (losses.borders)
            parts << tr("cell borders");
        if (!losses.regions.empty())
            parts << tr("cells of %1").arg(RegionNames(losses.regions));
        QString text = tr("Sudoku Board %1 has %2.").arg(board + 1).arg(parts.join(tr(", ")));
        if (!losses.regions.empty())
            text += QLatin1Char('\n') +
                    tr("Deleting it takes those cells out of %1.").arg(RegionNames(losses.regions));
        text += QLatin1Char('\n') + tr("Delete Sudoku Board %1?").arg(board + 1);
        if (!m_prompts.confirm(this, text))
            return;
    }
    frame.change(tr("Delete Board"), [&] {
        frame.hotBoard = board;
        frame.deleteBoard();
    });
}

bool LayoutEditorWindow::saveLayout()
{
    // A bundled example stays as shipped: its changes go to a file of the user's.
    if (m_currentFile.isEmpty() || IsProgramFolder(QFileInfo(m_currentFile).absolutePath()))
        return saveLayoutAs();
    if (!m_regionWindow->checkRegionsComplete())
        return false;
    m_surface->computeBoardLinks();
    return saveTo(m_currentFile);
}

bool LayoutEditorWindow::saveLayoutAs()
{
    if (!m_regionWindow->checkRegionsComplete())
        return false;
    m_surface->computeBoardLinks();
    FileDialogSettings dialog = SaveDialog1;
    dialog.folder = startFolder();
    const QString path = m_prompts.saveFileName(this, dialog);
    if (path.isEmpty())
        return false;
    return saveTo(path);
}

bool LayoutEditorWindow::saveTo(const QString& path)
{
    LayoutSurface& frame = *m_surface;
    // Board positions are kept on the surface, so scrolling does not enter the file.
    Layout file = ToFileLayout(frame.Layout, frame.infoFromControls());
    if (!checkReadable(file))
        return false;
    if (!m_fileWithNumbers.isEmpty() && QFileInfo(path) == QFileInfo(m_fileWithNumbers) &&
        !m_prompts.confirm(this, tr("\"%1\" holds a game with its numbers.\nSaving the layout over it "
                                    "removes the numbers. Save over it anyway?")
                                     .arg(QFileInfo(path).fileName())))
        return false;
    // The player's progress fits the boards it was written for; moved, added or removed
    // boards make other cells and other shared cells, so it is left out then.
    const bool stateLeftOut = !m_playerState.empty() && BoardShapes(file) != m_stateBoards;
    if (stateLeftOut)
        m_playerState.clear();
    if (!writeFile(path, file, m_playerState))
        return false;
    frame.Layout.Modified = false;
    if (QFileInfo(path) == QFileInfo(m_fileWithNumbers))
        m_fileWithNumbers.clear();
    m_currentFile = path;
    frame.history->setClean();
    rememberFile(path);
    updateTitle();
    showStatusMessage(stateLeftOut ? tr("Saved to %1; the player's notes and time were left out, as the "
                                        "boards have changed.")
                                         .arg(QDir::toNativeSeparators(path))
                                   : tr("Saved to %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

bool LayoutEditorWindow::checkReadable(const Layout& file)
{
    // Whatever the layout manager writes, both programs must be able to read back.
    Layout check;
    const ReadResult readable = ReadLayoutFileBytes(EncodeLayoutFile(file), check);
    if (readable.ok())
        return true;
    m_prompts.warning(this, tr("This layout cannot be saved: the player could not open it.\n%1")
                                .arg(QString::fromStdString(readable.message)));
    return false;
}

bool LayoutEditorWindow::writeFile(const QString& path, Layout& file, const std::string& trailer)
{
    WaitCursor wait;
    const std::string bytes = EncodeLayoutFile(file) + trailer;
    WriteResult written = WriteFileAtomically(LocalPath(path), bytes);
    if (written.readOnly &&
        m_prompts.confirm(this, tr("\"%1\" is marked read-only.\nReplace it anyway?").arg(path)))
        written = WriteFileAtomically(LocalPath(path), bytes, WriteOptions{true});
    if (written.ok)
        file.Modified = 0;
    if (!written.ok && !written.readOnly)
        m_prompts.plain(this, QString::fromStdString(written.message));
    return written.ok;
}

bool LayoutEditorWindow::saveAsPuzzle()
{
    LayoutSurface& frame = *m_surface;
    if (frame.boardCount() == 0) {
        m_prompts.plain(this,
                        tr("There is no puzzle to make: the layout has no boards.\nAdd a board first."));
        return false;
    }
    if (!m_regionWindow->checkRegionsComplete())
        return false;
    frame.computeBoardLinks();
    const Layout layout = ToFileLayout(frame.Layout, frame.infoFromControls());
    if (!checkReadable(layout))
        return false;

    QStringList techniques;
    for (const std::string& technique : puzzles::MadeToOrderTechniques())
        techniques << QString::fromStdString(technique);
    PuzzleOptionsDialog options(tr("Save as Puzzle"), techniques, this);
    options.setChoice(m_puzzleChoice);
    if (!m_prompts.askDialog(options))
        return false;
    m_puzzleChoice = options.choice();
    puzzles::GenerateOptions generate = puzzles::OptionsFromWords(m_puzzleChoice.difficulty.toStdString(),
                                                                  m_puzzleChoice.symmetry.toStdString(),
                                                                  m_puzzleChoice.technique.toStdString());
    generate.emptyOverlaps = m_puzzleChoice.emptyOverlaps;
    generate.boardsNeedEachOther = m_puzzleChoice.boardsNeedEachOther;
    generate.minimal = m_puzzleChoice.minimal;
    // Each puzzle is a new one.
    generate.seed = QRandomGenerator::global()->generate64();
    generate.jobs = std::max(1, QThread::idealThreadCount());

    puzzles::GenerateResult puzzle;
    const bool finished =
        m_prompts.runWithProgress(this, tr("Making a puzzle for the layout..."),
                                  [&](const ProgressReport& report, const std::atomic<bool>& cancel) {
                                      generate.progress = report;
                                      generate.cancel = &cancel;
                                      puzzle = puzzles::GeneratePuzzle(layout, generate);
                                  });
    if (!finished) {
        m_prompts.plain(this, tr("No puzzle was saved: making it was cancelled."));
        return false;
    }
    if (!puzzle.ok) {
        m_prompts.plain(
            this,
            tr("No puzzle could be made for this layout: %1.").arg(QString::fromStdString(puzzle.message)));
        return false;
    }

    FileDialogSettings dialog = PuzzleDialog;
    dialog.folder = startFolder();
    const QString path = m_prompts.saveFileName(this, dialog);
    if (path.isEmpty() || !writeFile(path, puzzle.layout))
        return false;
    // The layout stays the author's: only saving over its own file would lose the numbers.
    if (!m_currentFile.isEmpty() && QFileInfo(path) == QFileInfo(m_currentFile))
        m_fileWithNumbers = m_currentFile;

    const auto name = [](puzzles::Difficulty level) {
        return level == puzzles::Difficulty::Beyond ? tr("beyond (it needs guessing)")
                                                    : QString::fromLatin1(puzzles::DifficultyName(level));
    };
    QString text =
        tr("The puzzle was saved: %1 givens, rated %2.").arg(Grouped(puzzle.givens), name(puzzle.reached));
    if (generate.difficulty && *generate.difficulty != puzzle.reached)
        text += QLatin1Char('\n') +
                tr("No try reached %1; this is the nearest found.").arg(name(*generate.difficulty));
    if (!puzzle.symmetric)
        text += QLatin1Char('\n') +
                tr("Some givens have no %1 partner in this layout.").arg(m_puzzleChoice.symmetry);
    m_prompts.information(this, text);
    return true;
}

void LayoutEditorWindow::newFromTemplate()
{
    if (!maySaveChanges())
        return;
    const QString name = ChoiceDialog::ask(m_prompts, this, tr("New from Template"),
                                           ChoiceDialog::itemsOf(puzzles::Templates()));
    const std::optional<Layout> file = puzzles::MakeTemplate(name.toStdString());
    if (!file)
        return;
    WaitCursor wait;
    switchMode(EditMode::Move);
    m_surface->clearLayout();
    startNewDocument(QString());
    loadFile(*file);
    // Unsaved until written, even after every later step is undone.
    m_surface->history->resetClean();
    m_surface->Layout.Modified = true;
    updateTitle();
}

void LayoutEditorWindow::applyRegionPreset(RegionPreset preset)
{
    LayoutSurface& frame = *m_surface;
    const int board = frame.hotBoard >= 0 ? frame.hotBoard : frame.hotCellBoard;
    if (board < 0 || board >= frame.boardCount()) {
        showStatusMessage(tr("Point at a board first: the preset goes onto the board under the mouse."));
        return;
    }
    const auto info = std::find_if(RegionPresets().begin(), RegionPresets().end(),
                                   [&](const RegionPresetInfo& i) { return i.preset == preset; });
    int added = 0;
    frame.change(tr("Region Preset %1").arg(tr(info->title)), [&] {
        added = ApplyRegionPreset(frame.Layout, board, preset);
        if (added > 0)
            frame.Layout.Modified = true;
    });
    if (added == 0) {
        showStatusMessage(
            PresetRegions(preset, frame.Layout.Boards[static_cast<std::size_t>(board)].SymbolCount).empty()
                ? tr("%1 needs a 9x9 board.").arg(tr(info->title))
                : tr("Board %1 has these regions already.").arg(board + 1));
        return;
    }
    // The regions show while the "Regions" window is open.
    if (m_regionWindow->isVisible())
        m_regionWindow->showRestoredRegions();
    else
        setRegionsMode();
}

void LayoutEditorWindow::openLayout()
{
    if (!maySaveChanges())
        return;
    FileDialogSettings dialog = OpenDialog1;
    dialog.folder = startFolder();
    const QString path = m_prompts.openFileName(this, dialog);
    if (path.isEmpty())
        return;
    openFile(path);
}

bool LayoutEditorWindow::openFile(const QString& path)
{
    WaitCursor wait;
    LayoutSurface& frame = *m_surface;
    switchMode(EditMode::Move);
    frame.clearLayout();
    startNewDocument(QString());

    // The reader checks the whole file first, so a refused file builds nothing.
    auto refuse = [&](const QString& message) {
        m_prompts.plain(this, message);
        frame.Layout.Modified = false;
        updateTitle();
        return false;
    };
    Layout file;
    std::string trailer;
    ReadOptions options;
    options.trailer = &trailer;
    // Labels and marks are the player's: on thousands of boards they would be most of the
    // memory. Only a saved game's state needs them, to be checked before it is kept.
    options.labelGrids = false;
    ReadResult read = ReadLayoutFile(LocalPath(path), file, options);
    if (read.ok() && !trailer.empty()) {
        options.labelGrids = true;
        read = ReadLayoutFile(LocalPath(path), file, options);
    }
    if (!read.ok())
        return refuse(QString::fromStdString(read.message));
    if (file.Boards.empty())
        return refuse(QString::fromLatin1(NoBoardsMessage));
    if (file.Boards.size() > MaxLoadedBoards)
        return refuse(tr("Cannot open file \"%1\":\nIt holds %2 boards; the layout manager opens at most %3.")
                          .arg(path, Grouped(static_cast<int>(file.Boards.size())),
                               Grouped(static_cast<int>(MaxLoadedBoards))));
    loadFile(file);
    startNewDocument(path);
    keepPlayerState(file, trailer);
    rememberFile(path);
    if (HoldsNumbers(file)) {
        m_fileWithNumbers = path;
        m_prompts.information(this, tr("\"%1\" holds a game with its numbers.\nThe layout manager keeps the "
                                       "layout only: the numbers are not shown here, and saving over this "
                                       "file would remove them.")
                                        .arg(QFileInfo(path).fileName()));
    }
    return true;
}

void LayoutEditorWindow::loadFile(const Layout& file)
{
    LayoutSurface& frame = *m_surface;
    frame.infoToControls(InfoFromFile(file));
    const BuilderLayout loaded = FromFileLayout(file);
    for (const PlacedBoard& b : loaded.Boards)
        frame.appendBoard(b);
    frame.showBoards();
    frame.Layout.Regions = loaded.Regions;
    frame.Layout.HasCustomRegions = loaded.HasCustomRegions;
    frame.Layout.NoStandardBoxes = loaded.NoStandardBoxes;
    if (!loaded.Boards.empty()) {
        // Changing a box runs its handler, which applies the first board's choice to all.
        m_colorWindow->boxLinesSwitch->setChecked(loaded.Boards.front().DrawBoxLines != 0);
        m_colorWindow->cellColorsSwitch->setChecked(loaded.Boards.front().UseCellColors != 0);
    }
    frame.computeBoardLinks();
    for (int i = 0; i < frame.boardCount(); ++i)
        frame.renderBoard(i, false);
}

void LayoutEditorWindow::keepPlayerState(Layout& file, const std::string& trailer)
{
    // With numbers the progress belongs to them, and they are not kept here; a damaged
    // block the player would leave out as well.
    PlayerState state;
    if (trailer.empty() || HoldsNumbers(file) ||
        DecodePlayerState(trailer, file, state).status != PlayerStateStatus::Read)
        return;
    m_playerState = trailer;
    m_stateBoards = BoardShapes(file);
}

void LayoutEditorWindow::startNewDocument(const QString& path)
{
    m_surface->history->clear();
    m_surface->Layout.Modified = false;
    m_currentFile = path;
    m_fileWithNumbers.clear();
    m_playerState.clear();
    m_stateBoards.clear();
    updateTitle();
}

void LayoutEditorWindow::clearAll()
{
    if (!maySaveChanges())
        return;
    m_surface->clearLayout();
    startNewDocument(QString());
}

void LayoutEditorWindow::setMoveMode()
{
    switchMode(EditMode::Move);
}

void LayoutEditorWindow::setColorsMode()
{
    switchMode(EditMode::Colors);
}

void LayoutEditorWindow::setRegionsMode()
{
    switchMode(EditMode::Regions);
}

void LayoutEditorWindow::showAbout()
{
    m_prompts.showModal(*m_aboutDialog);
}

void LayoutEditorWindow::editProperties()
{
    m_propertiesDialog->setInfo(m_surface->infoFromControls());
    m_prompts.showModal(*m_propertiesDialog);
}

void LayoutEditorWindow::applyProperties()
{
    LayoutSurface& frame = *m_surface;
    InfoBlock info = m_propertiesDialog->info();
    if (info.Included && !frame.infoFromControls().Included) {
        // A panel just added goes where it was asked unless the player would show it over a
        // board there.
        const QPoint spot = frame.playerPanelSpot(QPoint(info.Left, info.Top));
        info.Left = spot.x();
        info.Top = spot.y();
    }
    if (info == frame.infoFromControls())
        return;
    frame.change(tr("Layout Properties"), [&] {
        frame.setInfoControls(info);
        frame.Layout.Modified = true;
    });
}

void LayoutEditorWindow::undo()
{
    m_surface->history->undo();
    m_surface->Layout.Modified = !m_surface->history->isClean();
    updateTitle();
}

void LayoutEditorWindow::redo()
{
    m_surface->history->redo();
    m_surface->Layout.Modified = !m_surface->history->isClean();
    updateTitle();
}

QString LayoutEditorWindow::startFolder() const
{
    return m_recent.startFolder(m_currentFile);
}

void LayoutEditorWindow::rememberFile(const QString& path)
{
    m_recent.remember(path);
}

void LayoutEditorWindow::fillRecentMenu()
{
    m_recent.fillMenu(*m_recentMenu,
                      [this](const QString& path) { return maySaveChanges() && openFile(path); });
}

void LayoutEditorWindow::closeEvent(QCloseEvent* event)
{
    if (!maySaveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    for (QWidget* tool : {static_cast<QWidget*>(m_colorWindow), static_cast<QWidget*>(m_regionWindow)})
        if (tool->isVisible())
            RememberToolWindow(*tool, tool->objectName());
    m_surface->clearLayout();
}

} // namespace quadrel::builder
