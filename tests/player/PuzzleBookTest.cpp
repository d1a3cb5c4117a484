// File > Make Puzzle Book... of the player: the dialog, the puzzles made behind the
// progress window, the PDF, and a cancel at any moment.
#include "player/PuzzleBookDialog.h"
#include "tests/player/PlayerHarness.h"
#include "tests/support/PdfPages.h"

#include <QComboBox>
#include <QFile>

namespace quadrel::testing {
namespace {

// An answer to the book dialog: its first choices, changed by edit.
std::function<bool(QDialog&)> Book(std::function<void(BookChoice&)> edit)
{
    // Casts to the book dialog and reads the dialog's current choice. The edit changes only some
    // fields before the choice is written back, so every field it leaves alone keeps the dialog's
    // default. If the dialog is of another type, the test fails and the answer returns false.
    return [edit](QDialog& dialog) {
        auto* book = qobject_cast<PuzzleBookDialog*>(&dialog);
        EXPECT_NE(book, nullptr);
        if (!book)
            return false;
        BookChoice choice = book->choice();
        edit(choice);
        book->setChoice(choice);
        return true;
    };
}

class PuzzleBook : public PlayerTest
{
protected:
    // Triggers the action without checking that it is enabled, unlike Print::Trigger.
    void Make()
    {
        QAction* action = Child<QAction>(form.get(), QStringLiteral("MakePuzzleBookAction"));
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    // The base SetUp runs first; the book's path then lies in the test folder dir.
    void SetUp() override
    {
        PlayerTest::SetUp();
        pdf = QString::fromStdString(dir + "/book.pdf");
    }
    QString pdf;
};

TEST_F(PuzzleBook, TheOpenGamesLayoutMakesABookWithTitleAndSolutions)
{
    Open(std::string(QUADREL_SOURCE_DIR) + "/examples/classic.qd2");
    // Drops the prompts recorded by Open, so the comparison below sees only those of the book
    // action.
    prompts.take();
    QString firstLayout;
    // The layout box is read before Book applies the edits, so firstLayout holds the entry the
    // dialog opened with.
    prompts.dialogAnswers = {[&](QDialog& dialog) {
        firstLayout = dialog.findChild<QComboBox*>(QStringLiteral("LayoutBox"))->currentText();
        return Book([](BookChoice& c) {
            c.count = 3;
            c.level = QStringLiteral("easy");
            c.perPage = 2;
            c.title = QStringLiteral("Rainy Days");
        })(dialog);
    }};
    prompts.fileNames = {pdf};
    Make();
    EXPECT_TRUE(firstLayout.startsWith(QStringLiteral("The open game's layout")))
        << firstLayout.toStdString();
    // The dialog comes first, then the save-file prompt, and only then the progress window that
    // makes the puzzles.
    EXPECT_EQ(prompts.take(),
              QStringList({QStringLiteral("dialog:Make Puzzle Book"), QStringLiteral("save:Make Puzzle Book"),
                           QStringLiteral("progress:Making the puzzle book...")}));
    // A title page, three puzzles two to a page, one page of solutions.
    ASSERT_EQ(PdfPages(pdf), 4);
    EXPECT_TRUE(PdfText(pdf, 1).contains(QStringLiteral("Rainy Days")));
    // Page 3 is the second page of puzzles. With three puzzles two to a page it holds the third
    // puzzle alone, hence "3. ".
    const QString puzzles = PdfText(pdf, 3);
    EXPECT_TRUE(puzzles.contains(QStringLiteral("3. ")) && puzzles.contains(QStringLiteral("easy")))
        << puzzles.toStdString();
    EXPECT_TRUE(PdfText(pdf, 4).contains(QStringLiteral("Solutions")));
}

TEST_F(PuzzleBook, WithoutAGameATemplateMakesIt_AndTheSolutionsCanStayOut)
{
    // No game is open, so the layout is named as a template. Without solutions, the two puzzles
    // fit on one page with no "Solutions" text.
    prompts.dialogAnswers = {Book([](BookChoice& c) {
        c.layout = QStringLiteral("template:twin");
        c.count = 2;
        c.level = QStringLiteral("any");
        c.solutions = false;
    })};
    prompts.fileNames = {pdf};
    Make();
    ASSERT_EQ(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("1. Twin")) && text.contains(QStringLiteral("2. Twin")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Solutions")));
}

TEST_F(PuzzleBook, ACancelAtAnyMomentLeavesTheFileThereAsItWas)
{
    // atOnce cancels before the first step; afterSteps is the number of steps reported before the
    // cancel.
    struct Case
    {
        const char* when;
        bool atOnce;
        int afterSteps; // three puzzles report three steps; the pages come after
    };
    const Case cases[] = {{"before the first puzzle", true, 0},
                          {"between puzzles", false, 1},
                          {"while the pages are drawn", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        {
            // The old content is written again each round, so every case starts from a known file
            // that a finished or half-written book would change.
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the book made last week");
        }
        prompts.cancelProgress = c.atOnce;
        prompts.cancelAfterSteps = c.afterSteps;
        prompts.dialogAnswers = {Book([](BookChoice& c) {
            c.layout = QStringLiteral("template:classic");
            c.count = 3;
            c.level = QStringLiteral("easy");
        })};
        prompts.fileNames = {pdf};
        Make();
        // The cancel must stop the run, so no more steps are reported than were allowed.
        EXPECT_LE(prompts.reportedSteps, c.afterSteps) << "no puzzle is made after the cancel";
        QFile book(pdf);
        ASSERT_TRUE(book.open(QIODevice::ReadOnly));
        // The bytes are unchanged, so the cancelled book never replaced the existing file.
        EXPECT_EQ(book.readAll(), QByteArray("the book made last week"));
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace quadrel::testing
