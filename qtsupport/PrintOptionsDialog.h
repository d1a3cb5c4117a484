// Asks how to print or export a layout: with the labels or not, in black and white, with
// the solution on a second page.
#pragma once

#include <QDialog>

class QCheckBox;

namespace quadrel {

struct PrintChoice
{
    bool labels = false;
    bool blackAndWhite = false;
    bool solution = false;
};

class PrintOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // offerSolution false hides the solution box (a picture holds one page).
    PrintOptionsDialog(const QString& title, bool offerSolution, QWidget* parent = nullptr);

    // Without values to label, the labels box is not offered.
    void offerLabels(bool offer);

    PrintChoice choice() const;
    void setChoice(const PrintChoice& choice);

private:
    QCheckBox* m_labels = nullptr;
    QCheckBox* m_blackAndWhite = nullptr;
    QCheckBox* m_solution = nullptr;
};

} // namespace quadrel
