#include "qtsupport/PuzzleOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace quadrel {

namespace {

// Shown with a capital, stored as the word.
QComboBox* WordBox(const char* name, const QStringList& words, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const QString& word : words)
        box->addItem(word.left(1).toUpper() + word.mid(1), word);
    return box;
}

void SelectWord(QComboBox* box, const QString& word)
{
    const int index = box->findData(word);
    if (index >= 0)
        box->setCurrentIndex(index);
}

QCheckBox* CheckBox(const char* name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(tip);
    return box;
}

} // namespace

PuzzleOptionsDialog::PuzzleOptionsDialog(const QString& title, const QStringList& techniques, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PuzzleOptionsDialog"));
    setWindowTitle(title);
    m_difficulty = WordBox("DifficultyBox", {"any", "easy", "medium", "hard", "expert", "extreme"}, this);
    m_difficulty->setToolTip(QStringLiteral(
        "The hardest kind of technique the puzzle needs: easy (singles), medium (+ intersections, "
        "subsets), hard (+ fish, wings, colouring), expert (+ chains, sets, uniqueness), extreme "
        "(+ forcing chains)"));
    m_technique = new QComboBox(this);
    m_technique->setObjectName(QStringLiteral("TechniqueBox"));
    m_technique->addItem(QStringLiteral("Any"), QString());
    for (const QString& name : techniques)
        m_technique->addItem(name, name);
    m_technique->setToolTip(QStringLiteral("The technique the puzzle needs at its hardest step"));
    m_symmetry = WordBox("SymmetryBox", {"none", "rotational", "mirror", "whole"}, this);
    m_symmetry->setToolTip(
        QStringLiteral("How the givens mirror each other; whole turns about the centre of the whole layout"));
    m_emptyOverlaps = CheckBox("EmptyOverlapsBox", QStringLiteral("No givens where boards &overlap"),
                               QStringLiteral("Every cell that boards share starts open"), this);
    m_boardsNeedEachOther =
        CheckBox("BoardsNeedEachOtherBox", QStringLiteral("&Boards need each other"),
                 QStringLiteral("No board can be solved from its own givens alone"), this);
    m_minimal = CheckBox("MinimalBox", QStringLiteral("M&inimal"),
                         QStringLiteral("No given can be taken away without a second solution; with "
                                        "symmetry, no given together with its partner"),
                         this);
    connect(m_technique, &QComboBox::currentIndexChanged, this, &PuzzleOptionsDialog::updateControls);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Difficulty:"), m_difficulty);
    form->addRow(QStringLiteral("&Technique:"), m_technique);
    form->addRow(QStringLiteral("&Symmetry:"), m_symmetry);
    form->addRow(m_emptyOverlaps);
    form->addRow(m_boardsNeedEachOther);
    form->addRow(m_minimal);
    form->addRow(buttons);
    setChoice({});
}

// A technique sets the level by itself.
void PuzzleOptionsDialog::updateControls()
{
    m_difficulty->setEnabled(m_technique->currentIndex() <= 0);
}

PuzzleChoice PuzzleOptionsDialog::choice() const
{
    PuzzleChoice choice;
    choice.difficulty = m_difficulty->currentData().toString();
    choice.symmetry = m_symmetry->currentData().toString();
    choice.technique = m_technique->currentData().toString();
    choice.emptyOverlaps = m_emptyOverlaps->isChecked();
    choice.boardsNeedEachOther = m_boardsNeedEachOther->isChecked();
    choice.minimal = m_minimal->isChecked();
    return choice;
}

void PuzzleOptionsDialog::setChoice(const PuzzleChoice& choice)
{
    SelectWord(m_difficulty, choice.difficulty);
    SelectWord(m_symmetry, choice.symmetry);
    SelectWord(m_technique, choice.technique);
    m_emptyOverlaps->setChecked(choice.emptyOverlaps);
    m_boardsNeedEachOther->setChecked(choice.boardsNeedEachOther);
    m_minimal->setChecked(choice.minimal);
    updateControls();
}

} // namespace quadrel
