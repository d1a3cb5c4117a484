#include "player/SelectionPalette.h"

#include "gamerules/GameRules.h"
#include "qtsupport/WaitCursor.h"
#include "render/BoardRenderer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace quadrel {

namespace {

constexpr int ButtonWidth = 23;
constexpr int ButtonHeight = 22;
constexpr int ButtonStep = 24;
constexpr int Margin = 8;
constexpr int PanelWidth = 89;

QFont ButtonFont()
{
    QFont font = NumberFont();
    font.setPixelSize(11);
    return font;
}

} // namespace

// A pop-up without a frame: no caption or buttons to mistake for a window of its own.
SelectionPalette::SelectionPalette(int values, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Selections"));
    setModal(true);
    const int rows = (values + 2) / 3;
    const int clearTop = Margin + rows * ButtonStep;
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, 0, PanelWidth, clearTop + ButtonHeight + 3);

    const QFont font = ButtonFont();
    for (int tag = 1; tag <= values; ++tag) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(tag));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(font);
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: blue } QToolButton:disabled { color: gray }"));
        button->setText(QString::number(tag));
        button->setGeometry(Margin + (tag - 1) % 3 * ButtonStep, Margin + (tag - 1) / 3 * ButtonStep,
                            ButtonWidth, ButtonHeight);
        connect(button, &QToolButton::clicked, this, [this, tag] { chooseValue(tag); });
        // A right click flips a note instead of entering the value.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, tag] { chooseNote(tag); });
        m_numbers.push_back(button);
    }
    m_clear = new QToolButton(panel);
    m_clear->setObjectName(QStringLiteral("ClearButton"));
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setText(QStringLiteral("Clear"));
    m_clear->setGeometry(Margin, clearTop, 3 * ButtonStep + 1, ButtonHeight);
    connect(m_clear, &QToolButton::clicked, this, [this] { chooseValue(0); });

    // The design client areas of the two palettes, widened where the window manager would
    // cut the caption short: it draws it bold, with an icon and up to three buttons beside it.
    const QSize design = values == 9 ? QSize(116, 105) : QSize(104, 81);
    QFont titleFont = QApplication::font("QWorkspaceTitleBar");
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int captionWidth = title.horizontalAdvance(windowTitle()) + 7 * title.height() + 32;
    setFixedSize(std::max(design.width(), captionWidth), design.height());
    panel->move((width() - design.width()) / 2, 0); // the buttons in the middle of the wider window
}

QToolButton* SelectionPalette::numberButton(int value) const
{
    return value >= 1 && static_cast<std::size_t>(value) <= m_numbers.size()
               ? m_numbers[static_cast<std::size_t>(value - 1)]
               : nullptr;
}

void SelectionPalette::prepareButtons(const Layout& layout, int board, int x, int y)
{
    for (std::size_t i = 0; i < m_numbers.size(); ++i)
        m_numbers[i]->setEnabled(PaletteButtonEnabled(layout, board, x, y, static_cast<int>(i + 1)));
}

void SelectionPalette::setButtonCaptions(const Layout& layout, int board, bool useSymbols)
{
    if (board < 0 || static_cast<std::size_t>(board) >= layout.Boards.size())
        return;
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    for (std::size_t i = 0; i < m_numbers.size(); ++i) {
        const int tag = static_cast<int>(i + 1);
        m_numbers[i]->setText(useSymbols ? SymbolText(b, tag) : QString::number(tag));
    }
}

void SelectionPalette::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeOnScreen();
}

void SelectionPalette::placeBeside(const QRect& cell)
{
    m_cell = cell;
    placeOnScreen();
}

// Beside the cell it was opened for, inside the screen that shows the cell.
void SelectionPalette::placeOnScreen()
{
    const QScreen* where = QGuiApplication::screenAt(m_cell.center());
    if (!where)
        where = screen();
    if (!where || m_cell.isEmpty())
        return;
    const QRect area = where->availableGeometry();
    const QSize size = frameGeometry().size();
    constexpr int Gap = 2;
    int left = m_cell.right() + 1 + Gap;
    if (left + size.width() > area.right() + 1)
        left = m_cell.left() - Gap - size.width();
    left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int top =
        std::clamp(m_cell.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    move(left, top);
}

// However the palette closes (a value, a note, Escape), the boards get the keys back at
// once: left to the window manager, the focus may stay nowhere for a while, and keys
// pressed then are lost.
void SelectionPalette::done(int result)
{
    QDialog::done(result);
    if (QWidget* main = parentWidget()) {
        main->raise();
        main->activateWindow();
    }
}

void SelectionPalette::chooseValue(int tag)
{
    WaitCursor wait;
    // The palette goes before the entry runs.
    done(QDialog::Accepted);
    QCoreApplication::processEvents();
    emit valueChosen(tag);
}

void SelectionPalette::chooseNote(int tag)
{
    done(QDialog::Accepted);
    emit noteChosen(tag);
}

} // namespace quadrel
