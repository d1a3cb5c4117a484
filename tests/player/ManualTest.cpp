/*
 * Checks, through the shared player harness, that the Manual action opens one manual window and
 * leaves the F1 key free. It checks that the text holds each section title and that every
 * technique from the ladder has a level-three heading with a picture under it. It also checks that
 * every picture named in the HTML resolves as an image resource of the document, and that a second
 * trigger reuses the window.
 */
#include "logic/Ladder.h"
#include "player/ManualWindow.h"
#include "tests/player/PlayerHarness.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace quadrel::testing {
namespace {

using Manual = PlayerTest;

TEST_F(Manual, HelpOpensTheManualWithAPictureForTechniquesAndLeavesF1ToTheLabels)
{
    // Child fails the test and lists the object names it saw when the action is missing, so a
    // renamed action shows up in the failure message.
    auto* action = Child<QAction>(form.get(), QStringLiteral("ManualAction"));
    EXPECT_FALSE(action->shortcuts().contains(QKeySequence(Qt::Key_F1)));
    action->trigger();
    auto* window = Child<ManualWindow>(form.get(), QStringLiteral("ManualWindow"));
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quadrel Manual"));
    QTextDocument* text = window->browser()->document();
    for (const char* part :
         {"Playing", "Keys", "Labels and help mode", "Hints and techniques", "Puzzles", "Game files"})
        EXPECT_FALSE(text->find(QLatin1String(part)).isNull()) << part;
    // A technique the hints can name has its own paragraph and picture under its own heading.
    QStringList headings, pictured;
    QString under; // the technique heading the block stands under
    // The walk keeps `under` as the current level-three heading. Any other heading level empties
    // it, so a picture under a level-two section such as "Puzzles" is not credited to the
    // technique above it.
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level != 0)
            under = level == 3 ? block.text() : QString();
        if (level == 3)
            headings << under;
        // Images sit in fragments inside a block, so each fragment's character format is tested
        // rather than the block's.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (!under.isEmpty() && fragment.fragment().charFormat().isImageFormat())
                pictured << under;
    }
    // Every row the Ladder yields must appear both as a heading and among the headings with a
    // picture; the row name is printed on failure.
    for (const logic::TechniqueRow& row : logic::Ladder()) {
        EXPECT_TRUE(headings.contains(QLatin1String(row.name))) << row.name;
        EXPECT_TRUE(pictured.contains(QLatin1String(row.name))) << row.name;
    }
    // Every picture the manual shows is found beside it.
    QStringList pictures;
    // The sources are read back from toHtml, and only double-quoted src attributes match.
    const QRegularExpression source(QStringLiteral("<img src=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : source.globalMatch(text->toHtml()))
        pictures << m.captured(1);
    EXPECT_TRUE(pictures.contains(QStringLiteral("naked-single.png")));
    for (const QString& name : pictures) {
        // The lookup uses the same relative name the HTML holds; a valid variant whose QImage is
        // non-null counts as found.
        const QVariant picture = text->resource(QTextDocument::ImageResource, QUrl(name));
        EXPECT_TRUE(picture.isValid() && !picture.value<QImage>().isNull()) << name.toStdString();
    }

    // Asked again, the same window comes to the front.
    action->trigger();
    // findChildren counts ManualWindow objects anywhere under the form, so exactly one means the
    // second trigger reused the first window.
    EXPECT_EQ(form->findChildren<ManualWindow*>().size(), 1);
}

} // namespace
} // namespace quadrel::testing
