// Printing and exporting the open layout in either program: File > Print..., Print
// Preview..., Export as PDF... and Export as SVG..., each after a choice of labels, black and
// white and the solution on a second page. The pages are drawn by the same painter as the
// player's screen.
#pragma once

#include "model/LayoutModel.h"
#include "render/BoardRenderer.h"

#include <QList>
#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace quadrel {

class Prompts;
struct PrintChoice;

struct PublishSetup
{
    // The layout as it would go to paper now.
    std::function<Layout()> layout;
    // Fills a copy of the layout with its one solution; false with why when there is none.
    std::function<bool(Layout& layout, std::string& why)> solve;
    // Labels and a solution page mean something only over values; the layout manager's
    // layouts hold none, so it offers them only when there are values.
    bool extrasWithoutValues = true;
    bool blackAndWhite = false; // ticked at first
};

class PublishActions : public QObject
{
    Q_OBJECT

public:
    PublishActions(PublishSetup setup, Prompts& prompts, QWidget& window);

    // For the File menu, in order.
    QList<QAction*> actions() const { return m_actions; }
    // Enabled while a layout with boards is open.
    void setAvailable(bool available);
    // The ink of the player's entries on paper, as on the screen.
    void setEntryInk(const QColor& ink) { m_entryInk = ink; }

    void print();
    void printPreview();
    void exportPdf();
    void exportSvg();

private:
    void printOrPreview(bool preview);
    void exportPicture(bool pdf);
    QAction* addAction(const char* name, const QString& text, const QKeySequence& keys,
                       void (PublishActions::*slot)());
    // The choices, asked through the prompts, and the pages they make: the layout as shown,
    // then its solution when asked for. False when cancelled or without a solution.
    bool pages(const QString& title, bool offerSolution, std::vector<Layout>& out, PrintChoice& choice);

    PublishSetup m_setup;
    QColor m_entryInk = EntryInk;
    Prompts& m_prompts;
    QWidget& m_window;
    QList<QAction*> m_actions;
};

} // namespace quadrel
