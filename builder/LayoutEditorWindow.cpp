#include "LayoutEditorWindow.h"

#include "AboutDialog.h"
#include "ColorToolWindow.h"
#include "LayoutFile.h"
#include "LayoutSurface.h"
#include "LocalPath.h"
#include "Prompts.h"
#include "RegionToolWindow.h"
#include "WaitCursor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace quadrel::builder {

namespace {

const FileDialogSettings SaveDialog1{"Save to Quadrel File (*.qd2)", "Quadrel File (*.qd2)", "qd2", "."};
const FileDialogSettings OpenDialog1{"Load Quadrel File (*.qd2)", "Quadrel File (*.qd2)", "qd2", "."};

// Counts with thousands separators, whatever the locale's default.
QString Grouped(int n)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(n);
}

} // namespace

LayoutEditorWindow::LayoutEditorWindow(Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts)
{
    setObjectName("Form1");
    setWindowTitle(tr("Quadrel Board Layout Manager/Builder (v1.1)"));
    setGeometry(192, 103, 659, 380);
    setMinimumSize(560, 380);

    CreateActions();
    CreateToolBar();
    m_surface = new LayoutSurface(this);
    setCentralWidget(m_surface);
    CreateStatusBar();

    m_colorWindow = new ColorToolWindow(*m_surface, m_prompts, this);
    m_regionWindow = new RegionToolWindow(*m_surface, m_prompts, this);
    m_aboutDialog = new AboutDialog(m_prompts, this);
    ConnectWindows();
    ResetToStart();
}

LayoutEditorWindow::~LayoutEditorWindow() = default;

void LayoutEditorWindow::CreateActions()
{
    auto make = [this](const char* name, const QString& text, QStyle::StandardPixmap icon,
                       void (LayoutEditorWindow::*handler)()) {
        auto* action = new QAction(style()->standardIcon(icon), text, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_addBoardAction = make("AddBoardAction", tr("Add Board"), QStyle::SP_FileDialogNewFolder,
                            &LayoutEditorWindow::addBoard);
    m_saveAction =
        make("SaveAction", tr("Save"), QStyle::SP_DialogSaveButton, &LayoutEditorWindow::saveLayout);
    m_openAction =
        make("OpenAction", tr("Load"), QStyle::SP_DialogOpenButton, &LayoutEditorWindow::openLayout);
    m_clearAllAction =
        make("ClearAllAction", tr("Clear All"), QStyle::SP_DialogResetButton, &LayoutEditorWindow::clearAll);
    m_moveAction = make("MoveAction", tr("Move"), QStyle::SP_ArrowUp, &LayoutEditorWindow::setMoveMode);
    m_colorsAction =
        make("ColorsAction", tr("Colors"), QStyle::SP_DesktopIcon, &LayoutEditorWindow::setColorsMode);
    m_regionsAction = make("RegionsAction", tr("Regions"), QStyle::SP_FileDialogDetailedView,
                           &LayoutEditorWindow::setRegionsMode);
    m_helpAction =
        make("HelpAction", tr("Help"), QStyle::SP_MessageBoxQuestion, &LayoutEditorWindow::showAbout);

    // One mode is always on: a pressed mode button stays pressed when clicked again.
    auto* modes = new QActionGroup(this);
    for (QAction* mode : {m_moveAction, m_colorsAction, m_regionsAction}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}

void LayoutEditorWindow::CreateToolBar()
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

void LayoutEditorWindow::ConnectWindows()
{
    connect(m_surface, &LayoutSurface::boardCountChanged, this, &LayoutEditorWindow::ShowBoardCount);
    connect(m_surface, &LayoutSurface::hotBoardChanged, this, &LayoutEditorWindow::ShowHotBoard);
    connect(m_surface, &LayoutSurface::cellClicked, this, &LayoutEditorWindow::DispatchCellClick);
    connect(m_surface, &LayoutSurface::layoutCleared, this, [this] {
        ResetColorSwitches();
        setMoveMode();
    });
    connect(m_surface, &LayoutSurface::boardDeleted, this, [this] {
        if (m_regionWindow->isVisible())
            m_regionWindow->ShowSelectedRegion();
    });
    connect(m_regionWindow, &RegionToolWindow::incompleteRegionShown, this, [this] {
        if (!m_regionWindow->isVisible())
            setRegionsMode();
    });
}

void LayoutEditorWindow::ResetColorSwitches()
{
    m_colorWindow->BoxLinesSwitch->setChecked(true);
    m_colorWindow->CellColorsSwitch->setChecked(false);
}

void LayoutEditorWindow::DispatchCellClick(int board, int column, int row)
{
    if (IsColorsMode())
        m_colorWindow->ColorCellClick(column, row, board);
    else if (IsRegionsMode())
        m_regionWindow->RegionCellClick(column, row, board);
}

void LayoutEditorWindow::CreateStatusBar()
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
}

void LayoutEditorWindow::ResetToStart()
{
    m_surface->Layout = BuilderLayout{};
    m_surface->HotBoard = -1;
    ShowBoardCount(0);
    ShowHotBoard(-1);
    SwitchMode(EditMode::Move);
}

bool LayoutEditorWindow::IsMoveMode() const
{
    return m_moveAction->isChecked();
}

bool LayoutEditorWindow::IsColorsMode() const
{
    return m_colorsAction->isChecked();
}

bool LayoutEditorWindow::IsRegionsMode() const
{
    return m_regionsAction->isChecked();
}

bool LayoutEditorWindow::Modified() const
{
    return m_surface->Layout.Modified;
}

void LayoutEditorWindow::ShowBoardCount(int count)
{
    m_statusBoards->setText(tr("Total Boards: ") + Grouped(count));
}

void LayoutEditorWindow::ShowHotBoard(int board)
{
    m_statusHotBoard->setText(board < 0 ? QString() : tr("Board: ") + Grouped(board + 1));
}

void LayoutEditorWindow::SwitchMode(EditMode mode)
{
    m_addBoardAction->setEnabled(mode == EditMode::Move);
    m_moveAction->setChecked(mode == EditMode::Move);
    m_colorsAction->setChecked(mode == EditMode::Colors);
    m_regionsAction->setChecked(mode == EditMode::Regions);
    // Unpinned first: each tool window refuses to close while its mode is on.
    m_colorWindow->SetPinned(mode == EditMode::Colors);
    m_regionWindow->SetPinned(mode == EditMode::Regions);
    m_surface->SetMode(mode);
    if (mode != EditMode::Colors && m_colorWindow->isVisible())
        m_colorWindow->close();
    if (mode != EditMode::Regions && m_regionWindow->isVisible())
        m_regionWindow->close();
    if (mode == EditMode::Colors && !m_colorWindow->isVisible())
        m_colorWindow->show();
    if (mode == EditMode::Regions && !m_regionWindow->isVisible())
        m_regionWindow->show();
}

bool LayoutEditorWindow::ConfirmDiscard()
{
    return !Modified() || m_prompts.Confirm(this, tr(ModifiedQuestion));
}

void LayoutEditorWindow::addBoard()
{
    if (!IsMoveMode())
        return;
    LayoutSurface& frame = *m_surface;
    frame.DrawBlankBoard(frame.BoardCount(), 9);
    frame.CreateBoard(9, 9, 9, KindOriginal9x9, 1);
}

void LayoutEditorWindow::saveLayout()
{
    if (!m_regionWindow->CheckRegionsComplete())
        return;
    m_surface->ComputeBoardLinks();
    writeLayout();
}

void LayoutEditorWindow::openLayout()
{
    readLayout();
}

void LayoutEditorWindow::clearAll()
{
    if (ConfirmDiscard())
        m_surface->ClearLayout();
}

void LayoutEditorWindow::setMoveMode()
{
    SwitchMode(EditMode::Move);
}

void LayoutEditorWindow::setColorsMode()
{
    SwitchMode(EditMode::Colors);
}

void LayoutEditorWindow::setRegionsMode()
{
    SwitchMode(EditMode::Regions);
}

void LayoutEditorWindow::showAbout()
{
    m_prompts.ShowModal(*m_aboutDialog);
}

void LayoutEditorWindow::writeLayout()
{
    const QString path = m_prompts.SaveFileName(this, SaveDialog1);
    if (path.isEmpty())
        return;
    WaitCursor wait;
    LayoutSurface& frame = *m_surface;
    // Board positions are kept on the surface, so scrolling does not enter the file.
    Layout file = ToFileLayout(frame.Layout, frame.InfoFromControls());
    const WriteResult written = WriteLayoutFile(LocalPath(path), file);
    if (!written.ok) {
        m_prompts.Plain(this, QString::fromStdString(written.message));
        return;
    }
    frame.Layout.Modified = false;
}

void LayoutEditorWindow::readLayout()
{
    if (!ConfirmDiscard())
        return;
    const QString path = m_prompts.OpenFileName(this, OpenDialog1);
    if (path.isEmpty())
        return;
    WaitCursor wait;
    LayoutSurface& frame = *m_surface;
    SwitchMode(EditMode::Move);
    frame.ClearLayout();

    // The reader checks the whole file first, so a refused file builds nothing.
    Layout file;
    const ReadResult read = ReadLayoutFile(LocalPath(path), file);
    if (!read.ok()) {
        m_prompts.Plain(this, QString::fromStdString(read.message));
        frame.Layout.Modified = false;
        return;
    }
    if (file.Boards.size() > MaxLoadedBoards) {
        m_prompts.Plain(
            this, tr("Cannot open file \"%1\":\nIt holds %2 boards; the layout manager opens at most %3.")
                      .arg(path, Grouped(static_cast<int>(file.Boards.size())),
                           Grouped(static_cast<int>(MaxLoadedBoards))));
        frame.Layout.Modified = false;
        return;
    }
    frame.InfoToControls(InfoFromFile(file));
    const BuilderLayout loaded = FromFileLayout(file);
    for (const PlacedBoard& b : loaded.Boards) {
        const int index = frame.BoardCount();
        frame.DrawBlankBoard(index, b.SymbolCount);
        frame.CreateBoard(b.CellsX, b.CellsY, b.SymbolCount, b.Kind, b.Orientation);
        frame.Layout.Boards[static_cast<std::size_t>(index)] = b;
        frame.PlaceBoard(index, QPoint(b.PosX, b.PosY));
    }
    frame.Layout.Regions = loaded.Regions;
    frame.Layout.HasCustomRegions = loaded.HasCustomRegions;
    frame.Layout.NoStandardBoxes = loaded.NoStandardBoxes;
    if (!loaded.Boards.empty()) {
        // Changing a box runs its handler, which applies the first board's choice to all.
        m_colorWindow->BoxLinesSwitch->setChecked(loaded.Boards.front().DrawBoxLines != 0);
        m_colorWindow->CellColorsSwitch->setChecked(loaded.Boards.front().UseCellColors != 0);
    }
    frame.ComputeBoardLinks();
    for (int i = 0; i < frame.BoardCount(); ++i)
        frame.RenderBoard(i, false);
    frame.Layout.Modified = false;
}

void LayoutEditorWindow::closeEvent(QCloseEvent* event)
{
    if (!ConfirmDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
    m_surface->ClearLayout();
}

} // namespace quadrel::builder
