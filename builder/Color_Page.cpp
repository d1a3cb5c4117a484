#include "Color_Page.h"

#include "BoardPainter.h"
#include "Board_Layout.h"
#include "Prompts.h"
#include "Unit1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quadrel::builder {

namespace {

QCheckBox* NewCheckBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TSudoku_Color_Page::TSudoku_Color_Page(TForm1& form)
    : QWidget(&form, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_form(form), m_swatch(ButtonFaceColor)
{
    setObjectName("Sudoku_Color_Page");
    setWindowTitle(tr("Color"));

    auto* switches = new QGroupBox(this);
    switches->setObjectName("GroupBox1");
    CheckBox7 = NewCheckBox("CheckBox7", tr("Draw Original Sudoku Grid"), switches);
    CheckBox7->setChecked(true);
    CheckBox2 = NewCheckBox("CheckBox2", tr("Enable Cell Colors"), switches);
    auto* switchesLayout = new QVBoxLayout(switches);
    switchesLayout->addWidget(CheckBox7);
    switchesLayout->addWidget(CheckBox2);

    auto* fill = new QGroupBox(this);
    fill->setObjectName("GroupBox2");
    Panel4 = new QPushButton(tr("Color"), fill);
    Panel4->setObjectName("Panel4");
    Panel4->setFocusPolicy(Qt::NoFocus);
    CheckBox3 = NewCheckBox("CheckBox3", tr("Quick Fill"), fill);
    auto* fillLayout = new QHBoxLayout(fill);
    fillLayout->addWidget(Panel4);
    fillLayout->addWidget(CheckBox3);

    auto* border = new QGroupBox(this);
    border->setObjectName("GroupBox3");
    CheckBox4 = NewCheckBox("CheckBox4", tr("Quick Border"), border);
    CheckBox5 = NewCheckBox("CheckBox5", tr("Top"), border);
    CheckBox6 = NewCheckBox("CheckBox6", tr("Bottom"), border);
    CheckBox8 = NewCheckBox("CheckBox8", tr("Left"), border);
    CheckBox9 = NewCheckBox("CheckBox9", tr("Right"), border);
    auto* sides = new QHBoxLayout;
    for (QCheckBox* side : {CheckBox5, CheckBox6, CheckBox8, CheckBox9})
        sides->addWidget(side);
    auto* borderLayout = new QVBoxLayout(border);
    borderLayout->addWidget(CheckBox4);
    borderLayout->addLayout(sides);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(switches);
    layout->addWidget(fill);
    layout->addWidget(border);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Changes made by code run the handlers too: a load sets both boxes from its first board.
    connect(CheckBox7, &QCheckBox::toggled, this, &TSudoku_Color_Page::CheckBox7Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TSudoku_Color_Page::CheckBox2Click);
    connect(Panel4, &QPushButton::clicked, this, &TSudoku_Color_Page::Panel4Click);
    SetSwatchColor(m_swatch);
}

void TSudoku_Color_Page::SetSwatchColor(std::int32_t color)
{
    m_swatch = color;
    const QColor c = ToQColor(color);
    Panel4->setStyleSheet(QString("background-color: %1; color: %2")
                              .arg(c.name(), c.lightness() < 128 ? QString("white") : QString("black")));
}

void TSudoku_Color_Page::ColorCellClick(int column, int row, int board)
{
    TMainFrame_Board_Layout_Page& frame = *m_form.frame();
    if (board < 0 || board >= frame.BoardCount())
        return;
    PlacedBoard& b = frame.Layout.Boards[static_cast<std::size_t>(board)];
    const int x = column - 1;
    const int y = row - 1;
    if (x < 0 || y < 0 || x >= b.CellsX || y >= b.CellsY)
        return;
    auto applyToTwins = [&] {
        frame.RenderBoard(board, true);
        for (int other : CopyToTwinCells(frame.Layout, board, x, y))
            frame.RenderBoard(other, false);
    };
    if (CheckBox3->isChecked()) {
        b.CellColors[x][y] = m_swatch;
        applyToTwins();
    }
    if (CheckBox4->isChecked()) {
        b.Borders[x][y] = {
            static_cast<Byte>(CheckBox5->isChecked()), static_cast<Byte>(CheckBox6->isChecked()),
            static_cast<Byte>(CheckBox8->isChecked()), static_cast<Byte>(CheckBox9->isChecked())};
        applyToTwins();
    }
}

void TSudoku_Color_Page::CheckBox7Click()
{
    TMainFrame_Board_Layout_Page& frame = *m_form.frame();
    const bool checked = CheckBox7->isChecked();
    frame.Layout.NoStandardBoxes = checked ? 0 : 1;
    for (int i = 0; i < frame.BoardCount(); ++i) {
        frame.Layout.Boards[static_cast<std::size_t>(i)].DrawBoxLines = checked ? 1 : 0;
        frame.RenderBoard(i, false);
    }
}

void TSudoku_Color_Page::CheckBox2Click()
{
    TMainFrame_Board_Layout_Page& frame = *m_form.frame();
    for (int i = 0; i < frame.BoardCount(); ++i) {
        frame.Layout.Boards[static_cast<std::size_t>(i)].UseCellColors = CheckBox2->isChecked() ? 1 : 0;
        frame.RenderBoard(i, false);
    }
}

void TSudoku_Color_Page::Panel4Click()
{
    if (const auto chosen = m_form.prompts().ChooseColor(this, ToQColor(m_swatch)))
        SetSwatchColor(FromQColor(*chosen));
}

void TSudoku_Color_Page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    move(QCursor::pos());
    m_form.frame()->ComputeBoardLinks();
}

void TSudoku_Color_Page::closeEvent(QCloseEvent* event)
{
    // Only a mode change closes the window; it releases the "Colors" button first.
    if (m_form.IsColorsMode())
        event->ignore();
    else
        event->accept();
}

} // namespace quadrel::builder
