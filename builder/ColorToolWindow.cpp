#include "builder/ColorToolWindow.h"

#include "builder/BoardPainter.h"
#include "builder/LayoutSurface.h"
#include "builder/ToolWindowPlacement.h"
#include "qtsupport/Prompts.h"
#include "render/StoredColor.h"

#include <QCheckBox>
#include <QCloseEvent>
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

ColorToolWindow::ColorToolWindow(LayoutSurface& surface, Prompts& prompts, QWidget* parent)
    // A tool window of the main window: above it, not above other programs.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_surface(surface),
      m_prompts(prompts), m_swatch(ButtonFaceColor)
{
    setObjectName("Sudoku_Color_Page");
    setWindowTitle(tr("Color"));

    auto* switches = new QGroupBox(this);
    switches->setObjectName("GroupBox1");
    boxLinesSwitch = NewCheckBox("CheckBox7", tr("Draw Original Sudoku Grid"), switches);
    boxLinesSwitch->setChecked(true);
    cellColorsSwitch = NewCheckBox("CheckBox2", tr("Enable Cell Colors"), switches);
    auto* switchesLayout = new QVBoxLayout(switches);
    switchesLayout->addWidget(boxLinesSwitch);
    switchesLayout->addWidget(cellColorsSwitch);

    auto* fill = new QGroupBox(this);
    fill->setObjectName("GroupBox2");
    swatchButton = new QPushButton(tr("Color"), fill);
    swatchButton->setObjectName("Panel4");
    swatchButton->setFocusPolicy(Qt::NoFocus);
    quickFill = NewCheckBox("CheckBox3", tr("Quick Fill"), fill);
    auto* fillLayout = new QHBoxLayout(fill);
    fillLayout->addWidget(swatchButton);
    fillLayout->addWidget(quickFill);

    auto* border = new QGroupBox(this);
    border->setObjectName("GroupBox3");
    quickBorder = NewCheckBox("CheckBox4", tr("Quick Border"), border);
    borderTop = NewCheckBox("CheckBox5", tr("Top"), border);
    borderBottom = NewCheckBox("CheckBox6", tr("Bottom"), border);
    borderLeft = NewCheckBox("CheckBox8", tr("Left"), border);
    borderRight = NewCheckBox("CheckBox9", tr("Right"), border);
    auto* sides = new QHBoxLayout;
    for (QCheckBox* side : {borderTop, borderBottom, borderLeft, borderRight})
        sides->addWidget(side);
    auto* borderLayout = new QVBoxLayout(border);
    borderLayout->addWidget(quickBorder);
    borderLayout->addLayout(sides);

    const std::pair<QWidget*, QString> tips[] = {
        {boxLinesSwitch, tr("The standard boxes: their thick lines, and the rule that each box holds every "
                            "value once. Off for a layout whose custom regions replace them.")},
        {cellColorsSwitch, tr("Show the cell colours in the player.")},
        {swatchButton, tr("The colour Quick Fill paints; click to choose another.")},
        {quickFill, tr("Paint each clicked cell in the colour beside.")},
        {quickBorder, tr("Give each clicked cell exactly the thick sides ticked below.")},
        {borderTop, tr("A thick line along the cell's top side.")},
        {borderBottom, tr("A thick line along the cell's bottom side.")},
        {borderLeft, tr("A thick line along the cell's left side.")},
        {borderRight, tr("A thick line along the cell's right side.")},
    };
    for (const auto& [control, tip] : tips)
        control->setToolTip(tip);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(switches);
    layout->addWidget(fill);
    layout->addWidget(border);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Changes made by code run the handlers too: a load sets both boxes from its first board.
    connect(boxLinesSwitch, &QCheckBox::toggled, this, &ColorToolWindow::applyBoxLinesSwitch);
    connect(cellColorsSwitch, &QCheckBox::toggled, this, &ColorToolWindow::applyCellColorsSwitch);
    connect(swatchButton, &QPushButton::clicked, this, &ColorToolWindow::chooseSwatchColor);
    setSwatchColor(m_swatch);
}

void ColorToolWindow::setSwatchColor(std::int32_t color)
{
    m_swatch = color;
    const QColor c = ToQColor(color);
    swatchButton->setStyleSheet(
        QString("background-color: %1; color: %2")
            .arg(c.name(), c.lightness() < 128 ? QString("white") : QString("black")));
}

void ColorToolWindow::colorCellClick(int column, int row, int board)
{
    LayoutSurface& frame = m_surface;
    if (board < 0 || board >= frame.boardCount())
        return;
    PlacedBoard& b = frame.Layout.Boards[static_cast<std::size_t>(board)];
    const int x = column - 1;
    const int y = row - 1;
    if (x < 0 || y < 0 || x >= b.CellsX || y >= b.CellsY)
        return;
    auto applyToTwins = [&] {
        frame.renderBoard(board, true);
        for (int other : CopyToTwinCells(frame.Layout, board, x, y))
            frame.renderBoard(other, false);
    };
    if (quickFill->isChecked()) {
        b.CellColors[x][y] = m_swatch;
        applyToTwins();
    }
    if (quickBorder->isChecked()) {
        b.Borders[x][y] = {
            static_cast<Byte>(borderTop->isChecked()), static_cast<Byte>(borderBottom->isChecked()),
            static_cast<Byte>(borderLeft->isChecked()), static_cast<Byte>(borderRight->isChecked())};
        applyToTwins();
    }
}

void ColorToolWindow::applyBoxLinesSwitch()
{
    LayoutSurface& frame = m_surface;
    const bool checked = boxLinesSwitch->isChecked();
    frame.change(tr("Draw Original Sudoku Grid"), [&] {
        frame.boxLinesOn = checked;
        frame.Layout.NoStandardBoxes = checked ? 0 : 1;
        for (int i = 0; i < frame.boardCount(); ++i) {
            frame.Layout.Boards[static_cast<std::size_t>(i)].DrawBoxLines = checked ? 1 : 0;
            frame.renderBoard(i, false);
        }
    });
}

void ColorToolWindow::applyCellColorsSwitch()
{
    LayoutSurface& frame = m_surface;
    const bool checked = cellColorsSwitch->isChecked();
    frame.change(tr("Enable Cell Colors"), [&] {
        frame.cellColorsOn = checked;
        for (int i = 0; i < frame.boardCount(); ++i) {
            frame.Layout.Boards[static_cast<std::size_t>(i)].UseCellColors = checked ? 1 : 0;
            frame.renderBoard(i, false);
        }
    });
}

void ColorToolWindow::chooseSwatchColor()
{
    if (const auto chosen = m_prompts.chooseColor(this, ToQColor(m_swatch)))
        setSwatchColor(ToStoredColor(*chosen));
}

void ColorToolWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (parentWidget() != nullptr)
        PlaceToolWindow(*this, *parentWidget(), objectName());
    m_surface.computeBoardLinks();
}

void ColorToolWindow::closeEvent(QCloseEvent* event)
{
    // Only a mode change closes the window; it unpins the window first.
    if (m_pinned) {
        event->ignore();
        return;
    }
    event->accept();
    RememberToolWindow(*this, objectName());
}

} // namespace quadrel::builder
