#include "Unit1.h"

#include "Board_Layout.h"
#include "Color_Page.h"
#include "Prompts.h"
#include "Region_Page.h"
#include "Unit2.h"

#include "LayoutFile.h"

#include <QApplication>
#include <QButtonGroup>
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

// The hour-glass for the length of one command, restored on every way out.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Counts with thousands separators, whatever the locale's default.
QString Grouped(int n)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(n);
}

std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

TForm1::TForm1(Prompts& prompts, QWidget* parent) : QMainWindow(parent), m_prompts(prompts)
{
    setObjectName("Form1");
    setWindowTitle(tr("Quadrel Board Layout Manager/Builder (v1.1)"));
    setGeometry(192, 103, 659, 380);
    setMinimumSize(560, 380);

    CreateToolBar();
    Frame_Board_Layout_Page = new TMainFrame_Board_Layout_Page(*this, this);
    setCentralWidget(Frame_Board_Layout_Page);
    CreateStatusBar();

    m_colorPage = new TSudoku_Color_Page(*this);
    m_regionPage = new TSudoku_Region_Page(*this);
    m_aboutBox = new TAboutBox(this);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::CreateToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(bar);

    auto button = [&](const char* name, const QString& caption, QStyle::StandardPixmap icon,
                      void (TForm1::*handler)()) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumSize(57, 36);
        connect(b, &QToolButton::clicked, this, handler);
        bar->addWidget(b);
        return b;
    };
    ToolButton1 =
        button("ToolButton1", tr("Add Board"), QStyle::SP_FileDialogNewFolder, &TForm1::ToolButton1Click);
    ToolButton2 = button("ToolButton2", tr("Save"), QStyle::SP_DialogSaveButton, &TForm1::ToolButton2Click);
    ToolButton3 = button("ToolButton3", tr("Load"), QStyle::SP_DialogOpenButton, &TForm1::ToolButton3Click);
    ToolButton4 =
        button("ToolButton4", tr("Clear All"), QStyle::SP_DialogResetButton, &TForm1::ToolButton4Click);
    bar->addSeparator()->setObjectName("ToolButton5");
    ToolButton6 = button("ToolButton6", tr("Move"), QStyle::SP_ArrowUp, &TForm1::ToolButton6Click);
    ToolButton7 = button("ToolButton7", tr("Colors"), QStyle::SP_DesktopIcon, &TForm1::ToolButton7Click);
    ToolButton8 =
        button("ToolButton8", tr("Regions"), QStyle::SP_FileDialogDetailedView, &TForm1::ToolButton8Click);
    bar->addSeparator()->setObjectName("ToolButton9");
    ToolButton10 =
        button("ToolButton10", tr("Help"), QStyle::SP_MessageBoxQuestion, &TForm1::ToolButton10Click);

    // One mode is always on: a pressed mode button stays pressed when clicked again.
    auto* modes = new QButtonGroup(this);
    for (QToolButton* b : {ToolButton6, ToolButton7, ToolButton8}) {
        b->setCheckable(true);
        modes->addButton(b);
    }
    modes->setExclusive(true);
}

void TForm1::CreateStatusBar()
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

void TForm1::FormCreate()
{
    Frame_Board_Layout_Page->Layout = BuilderLayout{};
    Frame_Board_Layout_Page->HotBoard = -1;
    ShowBoardCount(0);
    ShowHotBoard(-1);
    ToolButton6->setChecked(true);
    SwitchMode(Mode::Move);
}

bool TForm1::IsMoveMode() const
{
    return ToolButton6->isChecked();
}

bool TForm1::IsColorsMode() const
{
    return ToolButton7->isChecked();
}

bool TForm1::IsRegionsMode() const
{
    return ToolButton8->isChecked();
}

bool TForm1::Modified() const
{
    return Frame_Board_Layout_Page->Layout.Modified;
}

void TForm1::ShowBoardCount(int count)
{
    m_statusBoards->setText(tr("Total Boards: ") + Grouped(count));
}

void TForm1::ShowHotBoard(int board)
{
    m_statusHotBoard->setText(board < 0 ? QString() : tr("Board: ") + Grouped(board + 1));
}

void TForm1::SwitchMode(Mode mode)
{
    ToolButton1->setEnabled(mode == Mode::Move);
    // Pressed first: each tool window refuses to close while its own button is pressed.
    ToolButton6->setChecked(mode == Mode::Move);
    ToolButton7->setChecked(mode == Mode::Colors);
    ToolButton8->setChecked(mode == Mode::Regions);
    Frame_Board_Layout_Page->SetMoveCursor(mode == Mode::Move);
    if (mode != Mode::Colors && m_colorPage->isVisible())
        m_colorPage->close();
    if (mode != Mode::Regions && m_regionPage->isVisible())
        m_regionPage->close();
    if (mode == Mode::Colors && !m_colorPage->isVisible())
        m_colorPage->show();
    if (mode == Mode::Regions && !m_regionPage->isVisible())
        m_regionPage->show();
}

bool TForm1::ConfirmDiscard()
{
    return !Modified() || m_prompts.Confirm(this, tr(ModifiedQuestion));
}

void TForm1::ToolButton1Click()
{
    if (!IsMoveMode())
        return;
    TMainFrame_Board_Layout_Page& frame = *Frame_Board_Layout_Page;
    frame.DrawBlankBoard(frame.BoardCount(), 9);
    frame.CreateBoard(9, 9, 9, KindOriginal9x9, 1);
}

void TForm1::ToolButton2Click()
{
    if (!m_regionPage->CheckRegionsComplete())
        return;
    Frame_Board_Layout_Page->ComputeBoardLinks();
    SaveLayout();
}

void TForm1::ToolButton3Click()
{
    LoadLayout();
}

void TForm1::ToolButton4Click()
{
    if (ConfirmDiscard())
        Frame_Board_Layout_Page->ClearLayout();
}

void TForm1::ToolButton6Click()
{
    SwitchMode(Mode::Move);
}

void TForm1::ToolButton7Click()
{
    SwitchMode(Mode::Colors);
}

void TForm1::ToolButton8Click()
{
    SwitchMode(Mode::Regions);
}

void TForm1::ToolButton10Click()
{
    m_aboutBox->exec();
}

void TForm1::SaveLayout()
{
    const QString path = m_prompts.SaveFileName(this, SaveDialog1);
    if (path.isEmpty())
        return;
    WaitCursor wait;
    TMainFrame_Board_Layout_Page& frame = *Frame_Board_Layout_Page;
    // Board positions are kept on the surface, so scrolling does not enter the file.
    Layout file = ToFileLayout(frame.Layout, frame.InfoFromControls());
    const WriteResult written = WriteLayoutFile(LocalPath(path), file);
    if (!written.ok) {
        m_prompts.Message(this, QString::fromStdString(written.message));
        return;
    }
    frame.Layout.Modified = false;
}

void TForm1::LoadLayout()
{
    if (!ConfirmDiscard())
        return;
    const QString path = m_prompts.OpenFileName(this, OpenDialog1);
    if (path.isEmpty())
        return;
    WaitCursor wait;
    TMainFrame_Board_Layout_Page& frame = *Frame_Board_Layout_Page;
    SwitchMode(Mode::Move);
    frame.ClearLayout();

    // The reader checks the whole file first, so a refused file builds nothing.
    Layout file;
    const ReadResult read = ReadLayoutFile(LocalPath(path), file);
    if (!read.ok()) {
        m_prompts.Message(this, QString::fromStdString(read.message));
        frame.Layout.Modified = false;
        return;
    }
    if (file.Boards.size() > MaxLoadedBoards) {
        m_prompts.Message(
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
        m_colorPage->CheckBox7->setChecked(loaded.Boards.front().DrawBoxLines != 0);
        m_colorPage->CheckBox2->setChecked(loaded.Boards.front().UseCellColors != 0);
    }
    frame.ComputeBoardLinks();
    for (int i = 0; i < frame.BoardCount(); ++i)
        frame.RenderBoard(i, false);
    frame.Layout.Modified = false;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!ConfirmDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
    Frame_Board_Layout_Page->ClearLayout();
}

} // namespace quadrel::builder
