// The "Selections" palette shared by both board kinds: number buttons tagged with their
// value and "Clear" (tag 0). It opens next to the clicked cell, enables the values the
// cell may take and reports the chosen tag; the entry itself is the surface's business.
#pragma once

#include "model/LayoutModel.h"

#include <QDialog>

#include <vector>

class QToolButton;

namespace quadrel {

class SelectionPalette : public QDialog
{
    Q_OBJECT

public:
    // Number buttons in rows of three; values is 9 or 6.
    SelectionPalette(int values, QWidget* parent);

    // Enables the number buttons for cell (x, y) of board; "Clear" stays enabled.
    void prepareButtons(const Layout& layout, int board, int x, int y);
    // Captions from the board's symbols when useSymbols, else the digits.
    void setButtonCaptions(const Layout& layout, int board, bool useSymbols);

    // Puts the palette beside cell (in screen pixels), never over it: right of it, or left
    // where the screen ends, and within the screen from top to bottom.
    void placeBeside(const QRect& cell);

    QToolButton* numberButton(int value) const;
    int values() const { return static_cast<int>(m_numbers.size()); }
    QToolButton* clearButton() const { return m_clear; }

    // Closes the palette, handing the keys back to the window it belongs to.
    void done(int result) override;

signals:
    // After the palette has gone: the value to enter, 0 to empty the cell.
    void valueChosen(int value);
    // A right click on a number button: the note to flip.
    void noteChosen(int value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeOnScreen();
    void chooseValue(int tag);
    void chooseNote(int tag);

    QRect m_cell; // the cell it was opened for, in screen pixels
    std::vector<QToolButton*> m_numbers;
    QToolButton* m_clear = nullptr;
};

} // namespace quadrel
