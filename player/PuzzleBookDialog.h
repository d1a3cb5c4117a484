// Asks what puzzle book to make: on which layout (the open game's or one to start from),
// how many puzzles of which level, how many to a page on which paper, large print, a title
// and whether the solutions follow.
#pragma once

#include "qtsupport/ChoiceDialog.h"
#include "render/PuzzleBook.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace quadrel {

struct BookChoice
{
    QString layout;                           // a name from the dialog's list
    int count = 12;                           // 1 to MaxBookPuzzles
    QString level = QStringLiteral("medium"); // "any" or a level the generator makes
    int perPage = 4;                          // 1, 2, 4 or 6
    BookPaper paper = BookPaper::A4;
    bool largePrint = false;
    QString title; // a title page when not empty
    bool solutions = true;
};

inline constexpr int MaxBookPuzzles = 1000;

class PuzzleBookDialog : public QDialog
{
    Q_OBJECT

public:
    // layouts: what a book can be made on, the first chosen at the start.
    PuzzleBookDialog(const QList<ChoiceItem>& layouts, QWidget* parent = nullptr);

    BookChoice choice() const;
    // An unknown layout or level leaves that box as it was.
    void setChoice(const BookChoice& choice);

private:
    QComboBox* m_layout = nullptr;
    QSpinBox* m_count = nullptr;
    QComboBox* m_level = nullptr;
    QComboBox* m_perPage = nullptr;
    QComboBox* m_paper = nullptr;
    QCheckBox* m_largePrint = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_solutions = nullptr;
};

} // namespace quadrel
