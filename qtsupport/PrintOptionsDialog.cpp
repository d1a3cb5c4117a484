#include "qtsupport/PrintOptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace quadrel {

PrintOptionsDialog::PrintOptionsDialog(const QString& title, bool offerSolution, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintOptionsDialog"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    const auto box = [&](const char* name, const QString& text) {
        auto* check = new QCheckBox(text, this);
        check->setObjectName(QString::fromLatin1(name));
        layout->addWidget(check);
        return check;
    };
    m_labels = box("ShowLabelsBox", QStringLiteral("Show the &labels"));
    m_blackAndWhite = box("BlackAndWhiteBox", QStringLiteral("&Black and white"));
    m_solution = box("SolutionBox", QStringLiteral("The &solution on a second page"));
    m_solution->setVisible(offerSolution);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void PrintOptionsDialog::offerLabels(bool offer)
{
    m_labels->setVisible(offer);
}

PrintChoice PrintOptionsDialog::choice() const
{
    return {m_labels->isVisibleTo(this) && m_labels->isChecked(), m_blackAndWhite->isChecked(),
            m_solution->isVisibleTo(this) && m_solution->isChecked()};
}

void PrintOptionsDialog::setChoice(const PrintChoice& choice)
{
    m_labels->setChecked(choice.labels);
    m_blackAndWhite->setChecked(choice.blackAndWhite);
    m_solution->setChecked(choice.solution);
}

} // namespace quadrel
