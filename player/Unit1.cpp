/*
 * Builds the player's main window and handles its commands. The window owns the game model
 * m_layout, and the board frame gets it by reference at construction. Each handler changes the
 * model, then asks the frame to redraw. Loading, restarting and closing all pass through
 * ConfirmDiscard, which asks only when the model is marked modified, and every dialog goes through
 * the Prompts object handed in. The Game menu hangs off the Restart button and refreshes its items
 * each time it opens.
 */
#include "Unit1.h"

#include "Boards_Layout.h"
#include "Engine.h"
#include "LayoutFile.h"
#include "Original_6x6.h"
#include "Original_9x9.h"
#include "Prompts.h"
#include "Unit3.h"
#include "WaitCursor.h"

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

// Save and load share the filter and the qd2 extension; only the title differs.
FileDialogSettings GameFileDialog(const char* title)
{
    return {QString::fromLatin1(title), QStringLiteral("Quadrel File (*.qd2)"), QStringLiteral("qd2"),
            QStringLiteral(".")};
}

std::string LocalPath(const QString& path)
{
    // Converts the path with Qt's file-name encoding for the local system rather than as UTF-8
    // text.
    return QFile::encodeName(path).toStdString();
}

} // namespace

TForm1::TForm1(Prompts& prompts, QWidget* parent) : QMainWindow(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(ProgramCaption));
    setMinimumSize(400, 400);

    m_frame = new TMainFrame_Boards_Layout_Page(m_layout, m_prompts, this);
    setCentralWidget(m_frame);
    // CreateGameMenu must follow CreateToolBar, since it attaches the menu to m_restart, which the
    // tool bar creates.
    CreateToolBar();
    CreateGameMenu();
    CreateStatusBar();

    // The windows that live from start to end, in the order the program creates them.
    m_palette9x9 = new TQD_Board_Original_9x9(this);
    m_palette6x6 = new TQD_Board_Original_6x6(this);
    m_frame->SetPalettes(m_palette9x9, m_palette6x6);
    m_about = new TAboutBox(m_prompts, this);

    // Needs m_totalBoards, so it must come after CreateStatusBar.
    ShowTotalBoards();
}

TForm1::~TForm1() = default;

QToolButton* TForm1::AddToolButton(const QString& name, const QIcon& icon, const QString& tip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(50, 49);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Finds the tool bar by its object name, so buttons can be added only after CreateToolBar has
    // added it.
    findChild<QToolBar*>(QStringLiteral("ToolBar1"))->addWidget(button);
    return button;
}

void TForm1::CreateToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // Hiding the toggle action keeps the tool bar from being switched off through the window's
    // context menu.
    bar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, bar);

    QStyle* s = style();
    QToolButton* save = AddToolButton(QStringLiteral("ToolButton1"),
                                      s->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"));
    connect(save, &QToolButton::clicked, this, [this] {
        // With no boards there is nothing to save, so the click does nothing.
        if (!m_layout.Boards.empty())
            SaveGame();
    });
    QToolButton* open = AddToolButton(QStringLiteral("ToolButton2"),
                                      s->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Open"));
    connect(open, &QToolButton::clicked, this, &TForm1::LoadGame);
    m_restart = AddToolButton(QStringLiteral("ToolButton3"), s->standardIcon(QStyle::SP_BrowserReload),
                              QStringLiteral("Restart"));
    m_restart->setFixedSize(62, 49); // room for the arrow of the Game menu
    // The main part of the button restarts, and its arrow opens the Game menu set in
    // CreateGameMenu.
    m_restart->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_restart, &QToolButton::clicked, this, &TForm1::RestartGame);
    QToolButton* about =
        AddToolButton(QStringLiteral("ToolButton6"), s->standardIcon(QStyle::SP_MessageBoxInformation),
                      QStringLiteral("About"));
    connect(about, &QToolButton::clicked, this, [this] {
        // Centres the box on the usable area of the window's screen; without a screen it keeps its
        // last place.
        if (const QScreen* screen = this->screen())
            m_about->move(screen->availableGeometry().center() - m_about->rect().center());
        m_prompts.ShowModal(*m_about);
    });
}

void TForm1::CreateGameMenu()
{
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action gets an object name because PopupMenu1Popup finds the actions by name, so the
    // names must match there.
    auto add = [this](const char* name, const char* caption, void (TForm1::*handler)()) {
        QAction* item = m_popupMenu->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, handler);
    };
    add("LockNumbers1", "Lock Numbers", &TForm1::LockNumbers1Click);
    add("UnlockNumbers1", "Unlock Numbers", &TForm1::UnlockNumbers1Click);
    add("SetNumbers1", "Set Numbers", &TForm1::SetNumbers1Click);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    add("ShowLabels1", "Show Labels", &TForm1::ShowLabels1Click);
    add("HelpmeSolveit1", "Help me Solve it", &TForm1::HelpmeSolveit1Click);
    connect(m_popupMenu, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);
    m_restart->setMenu(m_popupMenu);
}

void TForm1::CreateStatusBar()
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
        // Only the first panel is kept in a member; the other two are reachable by their object
        // names.
        if (i == 0)
            m_totalBoards = panel;
    }
}

void TForm1::ShowTotalBoards()
{
    // Formatted for the current locale, so in an English locale 1234 boards show as 1,234.
    m_totalBoards->setText(QStringLiteral("Total Boards: ") +
                           QLocale().toString(static_cast<qlonglong>(m_layout.Boards.size())));
}

bool TForm1::ConfirmDiscard()
{
    // An unmodified model never asks; otherwise the player's answer decides.
    return !m_layout.Modified || m_prompts.Confirm(this, QString::fromLatin1(DiscardQuestion));
}

void TForm1::SaveGame()
{
    const QString path = m_prompts.SaveFileName(this, GameFileDialog("Save to Quadrel File (*.qd2)"));
    if (path.isEmpty())
        return;
    WaitCursor wait;
    // Lets the wait cursor appear before the blocking write starts.
    QCoreApplication::processEvents();
    const WriteResult result = WriteLayoutFile(LocalPath(path), m_layout);
    if (!result.ok)
        m_prompts.Warning(this, QString::fromStdString(result.message));
}

void TForm1::LoadGame()
{
    if (!ConfirmDiscard())
        return;
    const QString path = m_prompts.OpenFileName(this, GameFileDialog("Load Quadrel File (*.qd2)"));
    if (path.isEmpty())
        return;
    WaitCursor wait;
    QCoreApplication::processEvents();
    m_frame->ClearBoards();
    // All or nothing: a refused or damaged file leaves the surface empty.
    const ReadResult result = ReadLayoutFile(LocalPath(path), m_layout);
    // A refused version gets a plain message rather than the warning other failures get.
    if (result.status == ReadStatus::VersionRefused) {
        m_prompts.Plain(this, QString::fromLatin1(NewVersionMessage));
        return;
    }
    if (!result.ok()) {
        m_prompts.Warning(this, QString::fromStdString(result.message));
        return;
    }
    m_frame->ShowLoadedLayout();
    PrepareLoadedLayout(m_layout);
    m_frame->RedrawAllBoards();
    ShowTotalBoards();
    // Cleared last, so preparing and redrawing a game just loaded does not count as a change.
    m_layout.Modified = 0;
}

void TForm1::RestartGame()
{
    if (ConfirmDiscard())
        m_frame->ResetGame();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!ConfirmDiscard()) {
        event->ignore();
        return;
    }
    // The boards are cleared only once closing is confirmed; an ignored close keeps the game.
    m_frame->ClearBoards();
    event->accept();
}

// --- The Game menu ---------------------------------------------------------------------------

void TForm1::PopupMenu1Popup()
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

void TForm1::LockNumbers1Click()
{
    WaitCursor wait;
    m_frame->LockNumbers();
}

void TForm1::UnlockNumbers1Click()
{
    WaitCursor wait;
    m_frame->UnlockNumbers();
}

void TForm1::SetNumbers1Click()
{
    // One pass over the labels as they stand; singles that appear through it wait for the
    // next time.
    if (!SetSingleCandidates(m_layout))
        return;
    // Reached only when SetSingleCandidates reported a change. processEvents lets the redrawn
    // boards paint before the check message appears.
    Recompute(m_layout);
    m_frame->RedrawAllBoards();
    QCoreApplication::processEvents();
    ShowCheckMessage(m_prompts, this, CheckBoards(m_layout));
}

void TForm1::ShowLabels1Click()
{
    // Flips between 0 and 1. Only a redraw follows, whereas the help toggle runs Recompute first.
    m_layout.ShowLabels = m_layout.ShowLabels ? 0 : 1;
    WaitCursor wait;
    m_frame->RedrawAllBoards();
}

void TForm1::HelpmeSolveit1Click()
{
    m_layout.HelpMode = m_layout.HelpMode ? 0 : 1;
    WaitCursor wait;
    // Recompute runs before the redraw, as it does after Set Numbers.
    Recompute(m_layout);
    m_frame->RedrawAllBoards();
}

} // namespace quadrel
