#include "player/StartScreen.h"
#include "player/PuzzleActions.h"
#include "player/StartLayouts.h"
#include "qtsupport/PuzzleOptionsDialog.h"
#include "qtsupport/RecentFiles.h"
#include "tests/player/PlayerHarness.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace quadrel::testing {
namespace {

using StartScreenTest = PlayerTest;

QStringList Titles(QListWidget* list)
{
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles << list->item(i)->text();
    return titles;
}

QListWidgetItem* ItemTitled(QListWidget* list, const QString& title)
{
    const QList<QListWidgetItem*> found = list->findItems(title, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

TEST_F(StartScreenTest, ShowsWhileNoGameIsOpenAndOpensExamplesByTitle)
{
    auto* start = Child<StartScreen>(form.get(), QStringLiteral("StartScreen"));
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(surface().isVisible());
    auto* examples = Child<QListWidget>(start, QStringLiteral("StartExamples"));
    const QStringList titles = Titles(examples);
    EXPECT_TRUE(titles.contains(QStringLiteral("Samurai")))
        << titles.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("6x6, tall boxes")));
    // Every bundled example has a title of its own, not its file name.
    for (const QString& path : ExampleFiles())
        EXPECT_NE(ExampleTitle(path), QFileInfo(path).completeBaseName()) << path.toStdString();

    QListWidgetItem* samurai = ItemTitled(examples, QStringLiteral("Samurai"));
    ASSERT_NE(samurai, nullptr);
    emit examples->itemActivated(samurai);
    EXPECT_EQ(surface().pictureCount(), 5);
    EXPECT_TRUE(surface().isVisible());
    EXPECT_FALSE(start->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("samurai.qd2[*] - Quadrel (V2.2)"));
}

TEST_F(StartScreenTest, OpenAndRecentGamesOpenFiles)
{
    const std::string path = Write(SamuraiPuzzle(), "my game.qd2");
    Open(path);
    // The next run lists the file among the recent games.
    PlayerWindow next(prompts);
    auto* recent = Child<QListWidget>(next.startScreen(), QStringLiteral("StartRecent"));
    QListWidgetItem* mine = ItemTitled(recent, QStringLiteral("my game"));
    ASSERT_NE(mine, nullptr) << Titles(recent).join(QStringLiteral(", ")).toStdString();
    emit recent->itemActivated(mine);
    EXPECT_EQ(next.currentFile(), QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    EXPECT_EQ(next.game().Boards.size(), 5U);

    PlayerWindow third(prompts);
    prompts.take();
    prompts.fileNames.push_back(QString::fromStdString(path));
    Child<QPushButton>(third.startScreen(), QStringLiteral("StartOpen"))->click();
    EXPECT_EQ(prompts.take(), QStringList{QStringLiteral("open:Load Quadrel File (*.qd2)")});
    EXPECT_EQ(third.game().Boards.size(), 5U);
}

TEST_F(StartScreenTest, NewPuzzleAsksForALayoutAndALevel)
{
    const QList<ChoiceItem> choices = StartLayoutChoices();
    const auto titled = [&](const char* title) {
        return std::count_if(choices.begin(), choices.end(),
                             [&](const ChoiceItem& c) { return c.title == QLatin1String(title); });
    };
    EXPECT_EQ(titled("Samurai"), 1) << "the template and the example are one choice";
    EXPECT_EQ(titled("Jigsaw"), 1);

    // A jigsaw's regions come with its layout; its puzzle does not.
    const auto jigsaw = std::find_if(choices.begin(), choices.end(),
                                     [](const ChoiceItem& c) { return c.title == QLatin1String("Jigsaw"); });
    ASSERT_NE(jigsaw, choices.end());
    const std::optional<Layout> shape = StartLayout(jigsaw->name);
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->Regions.empty());
    EXPECT_FALSE(HasEntries(*shape));
    EXPECT_EQ(shape->Boards[0].Values[0][0] + shape->Boards[0].Values[4][4], 0);

    form->puzzleActions()->setSeed(3);
    prompts.dialogAnswers = {ScriptedPrompts::choose(QStringLiteral("template:classic")),
                             [](QDialog& dialog) {
                                 auto* options = qobject_cast<PuzzleOptionsDialog*>(&dialog);
                                 if (options)
                                     options->setChoice({QStringLiteral("easy"), QStringLiteral("none")});
                                 return options != nullptr;
                             }};
    Child<QPushButton>(form->startScreen(), QStringLiteral("StartNewPuzzle"))->click();
    EXPECT_EQ(prompts.take(),
              (QStringList{QStringLiteral("dialog:New Puzzle"), QStringLiteral("dialog:New Puzzle"),
                           QStringLiteral("progress:Making a new puzzle...")}));
    ASSERT_EQ(model().Boards.size(), 1U);
    int givens = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            givens += model().Boards[0].Locked[x][y] != 0;
    EXPECT_GT(givens, 16);
    EXPECT_TRUE(surface().isVisible());
    EXPECT_EQ(QFileInfo(form->currentFile()).fileName(), QStringLiteral("Classic puzzle.qd2"));
    EXPECT_TRUE(form->hasUnsavedChanges());
}

} // namespace
} // namespace quadrel::testing
