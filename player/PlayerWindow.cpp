#include "PlayerWindow.h"

#include "AboutDialog.h"
#include "BoardSurface.h"
#include "Engine.h"
#include "LayoutFile.h"
#include "LocalPath.h"
#include "Prompts.h"
#include "SelectionPalette.h"
#include "WaitCursor.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace quadrel {

namespace {

FileDialogSettings GameFileDialog(const char* title)
{
    return {QString::fromLatin1(title), QStringLiteral("Quadrel File (*.qd2)"), QStringLiteral("qd2"),
            QStringLiteral(".")};
}

} // namespace

PlayerWindow::PlayerWindow(Prompts& prompts, QWidget* parent) : QMainWindow(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ProgramCaption));
    setMinimumSize(400, 400);

    m_surface = new BoardSurface(m_layout, m_prompts, this);
    setCentralWidget(m_surface);
    createActions();
    createToolBar();
    createGameMenu();
    createStatusBar();

    // The windows that live from start to end, in the order the program creates them.
    m_palette9x9 = new SelectionPalette(9, this);
    m_palette9x9->setObjectName(QStringLiteral("QD_Board_Original_9x9"));
    m_palette6x6 = new SelectionPalette(6, this);
    m_palette6x6->setObjectName(QStringLiteral("QD_Board_Original_6x6"));
    m_surface->SetPalettes(m_palette9x9, m_palette6x6);
    m_about = new AboutDialog(m_prompts, this);

    showBoardCount();
}

PlayerWindow::~PlayerWindow() = default;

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
    QStyle* s = style();
    auto make = [this](const char* name, const QIcon& icon, const char* text) {
        auto* action = new QAction(icon, QString::fromLatin1(text), this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    m_saveAction = make("SaveAction", s->standardIcon(QStyle::SP_DialogSaveButton), "Save");
    connect(m_saveAction, &QAction::triggered, this, [this] {
        if (!m_layout.Boards.empty())
            saveGame();
    });
    m_openAction = make("OpenAction", s->standardIcon(QStyle::SP_DialogOpenButton), "Open");
    connect(m_openAction, &QAction::triggered, this, &PlayerWindow::openGame);
    m_restartAction = make("RestartAction", s->standardIcon(QStyle::SP_BrowserReload), "Restart");
    connect(m_restartAction, &QAction::triggered, this, &PlayerWindow::restartGame);
    m_aboutAction = make("AboutAction", s->standardIcon(QStyle::SP_MessageBoxInformation), "About");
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
    m_prompts.ShowModal(*m_about);
}

void PlayerWindow::createGameMenu()
{
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    auto add = [this](const char* name, const char* caption, void (PlayerWindow::*handler)()) {
        QAction* item = m_popupMenu->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, handler);
    };
    add("LockNumbers1", "Lock Numbers", &PlayerWindow::lockNumbers);
    add("UnlockNumbers1", "Unlock Numbers", &PlayerWindow::unlockNumbers);
    add("SetNumbers1", "Set Numbers", &PlayerWindow::setNumbers);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    add("ShowLabels1", "Show Labels", &PlayerWindow::toggleLabels);
    add("HelpmeSolveit1", "Help me Solve it", &PlayerWindow::toggleHelpMode);
    connect(m_popupMenu, &QMenu::aboutToShow, this, &PlayerWindow::updateGameMenu);
    m_restart->setMenu(m_popupMenu);
}

void PlayerWindow::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const int widths[] = {120, 120, 50};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panel);
        if (i == 0)
            m_totalBoards = panel;
    }
}

void PlayerWindow::showBoardCount()
{
    m_totalBoards->setText(QStringLiteral("Total Boards: ") +
                           QLocale().toString(static_cast<qlonglong>(m_layout.Boards.size())));
}

bool PlayerWindow::confirmDiscard()
{
    return !m_layout.Modified || m_prompts.Confirm(this, QString::fromLatin1(DiscardQuestion));
}

void PlayerWindow::saveGame()
{
    const QString path = m_prompts.SaveFileName(this, GameFileDialog("Save to Quadrel File (*.qd2)"));
    if (path.isEmpty())
        return;
    WaitCursor wait;
    QCoreApplication::processEvents();
    WriteResult result = WriteLayoutFile(LocalPath(path), m_layout);
    if (result.readOnly &&
        m_prompts.Confirm(this, tr("\"%1\" is marked read-only.\nReplace it anyway?").arg(path)))
        result = WriteLayoutFile(LocalPath(path), m_layout, WriteOptions{true});
    if (!result.ok && !result.readOnly)
        m_prompts.Warning(this, QString::fromStdString(result.message));
}

void PlayerWindow::openGame()
{
    if (!confirmDiscard())
        return;
    const QString path = m_prompts.OpenFileName(this, GameFileDialog("Load Quadrel File (*.qd2)"));
    if (path.isEmpty())
        return;
    WaitCursor wait;
    QCoreApplication::processEvents();
    m_surface->ClearBoards();
    // All or nothing: a refused or damaged file leaves the surface empty.
    const ReadResult result = ReadLayoutFile(LocalPath(path), m_layout);
    if (result.status == ReadStatus::VersionRefused) {
        m_prompts.Plain(this, QString::fromLatin1(NewVersionMessage));
        return;
    }
    if (!result.ok()) {
        m_prompts.Warning(this, QString::fromStdString(result.message));
        return;
    }
    m_surface->ShowLoadedLayout();
    PrepareLoadedLayout(m_layout);
    m_surface->RedrawAllBoards();
    showBoardCount();
    m_layout.Modified = 0;
}

void PlayerWindow::restartGame()
{
    if (confirmDiscard())
        m_surface->ResetGame();
}

void PlayerWindow::closeEvent(QCloseEvent* event)
{
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    m_surface->ClearBoards();
    event->accept();
}

// --- The Game menu ---------------------------------------------------------------------------

void PlayerWindow::updateGameMenu()
{
    m_restart->setDown(false);
    const bool boards = !m_layout.Boards.empty();
    for (const char* name : {"LockNumbers1", "UnlockNumbers1", "SetNumbers1"})
        m_popupMenu->findChild<QAction*>(QString::fromLatin1(name))->setEnabled(boards);
    m_popupMenu->findChild<QAction*>(QStringLiteral("ShowLabels1"))
        ->setText(m_layout.ShowLabels ? QStringLiteral("Hide Labels") : QStringLiteral("Show Labels"));
    m_popupMenu->findChild<QAction*>(QStringLiteral("HelpmeSolveit1"))
        ->setText(m_layout.HelpMode ? QStringLiteral("Don't Help me Solve it")
                                    : QStringLiteral("Help me Solve it"));
}

void PlayerWindow::lockNumbers()
{
    WaitCursor wait;
    m_surface->LockNumbers();
}

void PlayerWindow::unlockNumbers()
{
    WaitCursor wait;
    m_surface->UnlockNumbers();
}

void PlayerWindow::setNumbers()
{
    // One pass over the labels as they stand; singles that appear through it wait for the
    // next time.
    if (!SetSingleCandidates(m_layout))
        return;
    Recompute(m_layout);
    m_surface->RedrawAllBoards();
    QCoreApplication::processEvents();
    ShowCheckMessage(m_prompts, this, CheckBoards(m_layout));
}

void PlayerWindow::toggleLabels()
{
    m_layout.ShowLabels = m_layout.ShowLabels ? 0 : 1;
    WaitCursor wait;
    m_surface->RedrawAllBoards();
}

void PlayerWindow::toggleHelpMode()
{
    m_layout.HelpMode = m_layout.HelpMode ? 0 : 1;
    WaitCursor wait;
    Recompute(m_layout);
    m_surface->RedrawAllBoards();
}

} // namespace quadrel
