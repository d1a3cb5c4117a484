/*
 * Builds a form dialog whose combo boxes store each choice's value as item data and show readable
 * text. choice() reads every control into a BookChoice, and setChoice() writes one back, so the
 * last answers can be shown again. The constructor ends by applying a default BookChoice with the
 * first layout picked.
 */
#include "player/PuzzleBookDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace quadrel {

namespace {

QComboBox* Box(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// findData compares item data, not the shown text, and returns -1 when nothing matches, so an
// unmatched value leaves the box on its current item.
void Select(QComboBox* box, const QVariant& data)
{
    const int index = box->findData(data);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

PuzzleBookDialog::PuzzleBookDialog(const QList<ChoiceItem>& layouts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PuzzleBookDialog"));
    setWindowTitle(QStringLiteral("Make Puzzle Book"));
    m_layout = Box("LayoutBox", this);
    for (const ChoiceItem& item : layouts)
        m_layout->addItem(item.title, item.name);
    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("CountBox"));
    // setValue clamps to this range, so a count above MaxBookPuzzles passed to setChoice becomes
    // MaxBookPuzzles.
    m_count->setRange(1, MaxBookPuzzles);
    m_level = Box("LevelBox", this);
    for (const char* word : {"any", "easy", "medium", "hard", "expert", "extreme"}) {
        const QString level = QString::fromLatin1(word);
        // The lowercase word is the data and the capitalised one the text: "easy" shows as "Easy".
        m_level->addItem(level.left(1).toUpper() + level.mid(1), level);
    }
    m_level->setToolTip(QStringLiteral("The hardest kind of technique each puzzle needs"));
    m_perPage = Box("PerPageBox", this);
    for (int n : {1, 2, 4, 6})
        m_perPage->addItem(QString::number(n), n);
    m_paper = Box("PaperBox", this);
    // The enum is stored as an int, and choice() casts it back.
    m_paper->addItem(QStringLiteral("A4"), static_cast<int>(BookPaper::A4));
    m_paper->addItem(QStringLiteral("Letter (8.5 x 11 in)"), static_cast<int>(BookPaper::Letter));
    m_paper->addItem(QStringLiteral("6 x 9 in"), static_cast<int>(BookPaper::SixByNine));
    m_largePrint = new QCheckBox(QStringLiteral("Lar&ge print"), this);
    m_largePrint->setObjectName(QStringLiteral("LargePrintBox"));
    m_largePrint->setToolTip(QStringLiteral("Digits of at least 16 pt and thicker lines, fewer to a page"));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("TitleEdit"));
    m_title->setPlaceholderText(QStringLiteral("No title page"));
    m_solutions = new QCheckBox(QStringLiteral("&Solutions at the end"), this);
    m_solutions->setObjectName(QStringLiteral("SolutionsBox"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // QFormLayout makes each text label the buddy of its field, so the & key in a label moves
    // focus to that field.
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Layout:"), m_layout);
    form->addRow(QStringLiteral("&Puzzles:"), m_count);
    form->addRow(QStringLiteral("Le&vel:"), m_level);
    form->addRow(QStringLiteral("P&er page:"), m_perPage);
    form->addRow(QStringLiteral("P&aper:"), m_paper);
    form->addRow(QStringLiteral("&Title:"), m_title);
    form->addRow(m_largePrint);
    form->addRow(m_solutions);
    form->addRow(buttons);
    // The BookChoice defaults set the other controls, so the first showing has 12 puzzles, medium
    // level, 4 to a page on A4, with solutions.
    BookChoice start;
    if (!layouts.isEmpty())
        start.layout = layouts.constFirst().name;
    setChoice(start);
}

BookChoice PuzzleBookDialog::choice() const
{
    BookChoice c;
    c.layout = m_layout->currentData().toString();
    c.count = m_count->value();
    c.level = m_level->currentData().toString();
    c.perPage = m_perPage->currentData().toInt();
    c.paper = static_cast<BookPaper>(m_paper->currentData().toInt());
    c.largePrint = m_largePrint->isChecked();
    // After trimming, a title of only spaces counts as empty, so no title page follows.
    c.title = m_title->text().trimmed();
    c.solutions = m_solutions->isChecked();
    return c;
}

void PuzzleBookDialog::setChoice(const BookChoice& choice)
{
    Select(m_layout, choice.layout);
    m_count->setValue(choice.count);
    Select(m_level, choice.level);
    // Only 1, 2, 4 or 6 match; any other number leaves the box as it was.
    Select(m_perPage, choice.perPage);
    Select(m_paper, static_cast<int>(choice.paper));
    m_largePrint->setChecked(choice.largePrint);
    m_title->setText(choice.title);
    m_solutions->setChecked(choice.solutions);
}

} // namespace quadrel
