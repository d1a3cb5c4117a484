// Printing and exporting the open game: File > Print..., Print Preview..., Export as PDF...
// and Export as SVG..., each after a choice of labels, black and white and the solution on a
// second page. The pages are drawn by the same painter as the screen.
#pragma once

#include "model/LayoutModel.h"
#include "render/BoardRenderer.h"

#include <QList>
#include <QObject>

#include <vector>

class QAction;
class QWidget;

namespace quadrel {

class ActionFactory;
class Prompts;
struct PrintChoice;

class PublishActions : public QObject
{
    Q_OBJECT

public:
    PublishActions(const Layout& layout, Prompts& prompts, ActionFactory& actions, QWidget& window);

    // For the File menu, in order.
    QList<QAction*> actions() const { return m_actions; }
    // The ink of the player's entries on paper, as on the screen.
    void setEntryInk(const QColor& ink) { m_entryInk = ink; }

    void print();
    void printPreview();
    void exportPdf();
    void exportSvg();

private:
    void printOrPreview(bool preview);
    void exportPicture(bool pdf);
    void addAction(ActionFactory& actions, const char* name, void (PublishActions::*slot)());
    // The choices, asked through the prompts, and the pages they make: the game as shown,
    // then its solution when asked for. False when cancelled or without a solution.
    bool pages(const QString& title, bool offerSolution, std::vector<Layout>& out, PrintChoice& choice);

    const Layout& m_layout;
    QColor m_entryInk = EntryInk;
    Prompts& m_prompts;
    QWidget& m_window;
    QList<QAction*> m_actions;
};

} // namespace quadrel
