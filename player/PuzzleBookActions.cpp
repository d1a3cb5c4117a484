/*
 * Builds the action that makes a puzzle book. makeBook offers the open game's layout and the start
 * layouts, asks for the settings, reduces the chosen layout to its shape and asks where the PDF
 * goes. It then makes the puzzles and writes the pages inside runWithProgress, passing the same
 * cancel flag to both steps. The answers are kept in m_choice and offered again next time.
 */
#include "player/PuzzleBookActions.h"

#include "gamerules/GameRules.h"
#include "model/Windows1252.h"
#include "player/StartLayouts.h"
#include "puzzles/BookPuzzles.h"
#include "qtsupport/LocalPath.h"
#include "qtsupport/Prompts.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QStatusBar>

#include <chrono>
#include <thread>

namespace quadrel {

namespace {

// The list's name for the open game's layout; the start layouts' names are words without '*'.
const QString OpenChoice = QStringLiteral("*open");

} // namespace

PuzzleBookActions::PuzzleBookActions(std::function<OpenLayout()> openLayout, Prompts& prompts,
                                     QMainWindow& window)
    : QObject(&window), m_openLayout(std::move(openLayout)), m_prompts(prompts), m_window(window)
{
    m_action = new QAction(QStringLiteral("Make Puzzle &Book..."), &window);
    m_action->setObjectName(QStringLiteral("MakePuzzleBookAction"));
    connect(m_action, &QAction::triggered, this, &PuzzleBookActions::makeBook);
}

void PuzzleBookActions::makeBook()
{
    // This is fetched before the dialog so the list can offer the open game; its layout is moved
    // out only when that entry is picked.
    OpenLayout open = m_openLayout();
    QList<ChoiceItem> layouts;
    // With no boards, the list holds only the start layouts, and the dialog starts on the first of
    // them.
    if (!open.layout.Boards.empty())
        layouts.append({OpenChoice, QStringLiteral("The open game's layout (%1)")
                                        .arg(QString::fromStdString(Windows1252ToUtf8(open.name)))});
    layouts += StartLayoutChoices();
    // The answers of last time, where they still apply; the first layout otherwise.
    PuzzleBookDialog dialog(layouts, &m_window);
    dialog.setChoice(m_choice);
    // A cancelled dialog returns before m_choice changes, so the earlier answers are kept.
    if (!m_prompts.askDialog(dialog))
        return;
    m_choice = dialog.choice();

    Layout source;
    std::string name;
    if (m_choice.layout == OpenChoice) {
        source = std::move(open.layout);
        name = open.name;
    } else {
        // The start layout is read again here; if that fails, no file name is asked for.
        std::optional<Layout> start = StartLayout(m_choice.layout);
        if (!start) {
            m_prompts.warning(&m_window, QStringLiteral("That layout cannot be read any more."));
            return;
        }
        source = std::move(*start);
        // The title shown in the list becomes the puzzles' name, converted to the same 8-bit form
        // that open.name has.
        for (const ChoiceItem& item : layouts)
            if (item.name == m_choice.layout)
                name = Utf8ToWindows1252(item.title.toStdString());
    }
    // Only the shape counts: the entries, locks and struck-out labels of the game go.
    UnlockNumbers(source);
    ClearAllMarks(source);

    const QString path = m_prompts.saveFileName(
        &m_window,
        {QStringLiteral("Make Puzzle Book"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"), {}});
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;

    puzzles::BookRun run;
    run.count = m_choice.count;
    run.difficulty = puzzles::ParseDifficulty(m_choice.level.toStdString());
    // Each book takes a fresh seed from the clock, so two books on the same layout differ.
    run.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // hardware_concurrency may return 0; the max keeps at least one job.
    run.jobs = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    BookOptions options;
    options.paper = m_choice.paper;
    options.perPage = m_choice.perPage;
    options.largePrint = m_choice.largePrint;
    options.title = m_choice.title.toStdString();
    options.solutions = m_choice.solutions;

    // Both values are set inside the run and read after it; when nothing was written and why is
    // empty, no message is shown.
    bool written = false;
    std::string why;
    m_prompts.runWithProgress(&m_window, QStringLiteral("Making the puzzle book..."),
                              [&](const ProgressReport& report, const std::atomic<bool>& cancel) {
                                  // The last step writes the pages.
                                  const int steps = run.count + 1;
                                  run.cancel = &cancel;
                                  run.progress = [&](int done) { report(done, steps); };
                                  std::vector<BookPuzzle> book;
                                  // The pages are written only when the puzzles were made; either
                                  // call can leave its reason in why.
                                  if (puzzles::MakeBookPuzzles(source, name, run, book, why))
                                      written = WritePuzzleBook(book, options, LocalPath(path), why, &cancel);
                              });
    // A cancel that came after the last page leaves the finished book; before it, nothing.
    if (written)
        m_window.statusBar()->showMessage(QStringLiteral("The puzzle book with %1 puzzles is in %2.")
                                              .arg(run.count)
                                              .arg(QDir::toNativeSeparators(path)));
    else if (!why.empty())
        m_prompts.plain(&m_window,
                        QStringLiteral("No puzzle book was made: %1").arg(QString::fromStdString(why)));
}

} // namespace quadrel
