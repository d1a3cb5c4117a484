#include "qtsupport/PublishActions.h"

#include "qtsupport/PrintOptionsDialog.h"
#include "qtsupport/Prompts.h"
#include "render/Publish.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

namespace quadrel {

namespace {

std::vector<const Layout*> Pointers(const std::vector<Layout>& pages)
{
    std::vector<const Layout*> pointers;
    for (const Layout& page : pages)
        pointers.push_back(&page);
    return pointers;
}

bool HasValues(const Layout& layout)
{
    return std::any_of(layout.Boards.begin(), layout.Boards.end(), [](const Board& board) {
        return std::any_of(board.Values.begin(), board.Values.end(), [](const auto& column) {
            return std::any_of(column.begin(), column.end(), [](std::int32_t v) { return v != 0; });
        });
    });
}

PaintStyle StyleOf(const PrintChoice& choice, const QColor& entryInk)
{
    PaintStyle style;
    style.blackAndWhite = choice.blackAndWhite;
    style.entryInk = entryInk;
    return style;
}

} // namespace

PublishActions::PublishActions(PublishSetup setup, Prompts& prompts, QWidget& window)
    : QObject(&window), m_setup(std::move(setup)), m_prompts(prompts), m_window(window)
{
    addAction("PrintAction", QStringLiteral("&Print..."), QKeySequence::Print, &PublishActions::print);
    addAction("PrintPreviewAction", QStringLiteral("Print Pre&view..."), {}, &PublishActions::printPreview);
    addAction("ExportPdfAction", QStringLiteral("Export as P&DF..."), {}, &PublishActions::exportPdf);
    addAction("ExportSvgAction", QStringLiteral("Export as S&VG..."), {}, &PublishActions::exportSvg);
    setAvailable(false);
}

QAction* PublishActions::addAction(const char* name, const QString& text, const QKeySequence& keys,
                                   void (PublishActions::*slot)())
{
    auto* action = new QAction(text, &m_window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, slot);
    m_window.addAction(action);
    m_actions << action;
    return action;
}

void PublishActions::setAvailable(bool available)
{
    for (QAction* action : m_actions)
        action->setEnabled(available);
}

bool PublishActions::pages(const QString& title, bool offerSolution, std::vector<Layout>& out,
                           PrintChoice& choice)
{
    Layout shown = m_setup.layout();
    const bool extras = m_setup.extrasWithoutValues || HasValues(shown);
    PrintOptionsDialog dialog(title, offerSolution && extras, &m_window);
    dialog.offerLabels(extras);
    dialog.setChoice({false, m_setup.blackAndWhite, false});
    if (!m_prompts.askDialog(dialog))
        return false;
    choice = dialog.choice();
    shown.ShowLabels = choice.labels ? 1 : 0;
    out = {shown};
    if (!choice.solution)
        return true;
    Layout solved = shown;
    std::string why;
    if (!m_setup.solve(solved, why)) {
        m_prompts.warning(&m_window,
                          QStringLiteral("There is no solution page: %1.").arg(QString::fromStdString(why)));
        return false;
    }
    out.push_back(std::move(solved));
    return true;
}

void PublishActions::print()
{
    printOrPreview(false);
}

void PublishActions::printPreview()
{
    printOrPreview(true);
}

void PublishActions::printOrPreview(bool preview)
{
    std::vector<Layout> shown;
    PrintChoice choice;
    if (!pages(preview ? QStringLiteral("Print Preview") : QStringLiteral("Print"), true, shown, choice))
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Room for a printer's grip and a hand holding the page; the dialog may change it.
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    const auto paint = [&](QPrinter* device) {
        return PaintPages(*device, Pointers(shown), StyleOf(choice, m_entryInk));
    };
    if (preview)
        m_prompts.previewPrint(&m_window, printer, paint);
    else if (m_prompts.choosePrinter(&m_window, printer) && !paint(&printer))
        m_prompts.warning(&m_window, QStringLiteral("The layout could not be printed."));
}

void PublishActions::exportPdf()
{
    exportPicture(true);
}

void PublishActions::exportSvg()
{
    exportPicture(false);
}

// A PDF holds the solution on a second page; an SVG is one picture.
void PublishActions::exportPicture(bool pdf)
{
    const QString title = pdf ? QStringLiteral("Export as PDF") : QStringLiteral("Export as SVG");
    std::vector<Layout> shown;
    PrintChoice choice;
    if (!pages(title, pdf, shown, choice))
        return;
    const QString path = m_prompts.saveFileName(
        &m_window, {title,
                    pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("SVG (*.svg)"),
                    pdf ? QStringLiteral("pdf") : QStringLiteral("svg"),
                    {}});
    if (path.isEmpty())
        return;
    PictureOptions options;
    options.style = StyleOf(choice, m_entryInk);
    std::string message;
    const bool written = pdf ? WritePicturePdf(Pointers(shown), options, path.toStdString(), message)
                             : WritePictureSvg(shown.front(), options, path.toStdString(), message);
    if (!written)
        m_prompts.warning(&m_window, QString::fromStdString(message));
}

} // namespace quadrel
