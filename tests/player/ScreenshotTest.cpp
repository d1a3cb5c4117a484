// Saves pictures of the real window for a person to look at; runs only when
// QUADREL_SCREENSHOT names a folder (for example under Xvfb with QT_QPA_PLATFORM=xcb).
#include "tests/player/PlayerHarness.h"

#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>

#include <iterator>

namespace quadrel::testing {
namespace {

class Screenshot : public PlayerTest
{
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("QUADREL_SCREENSHOT");
        if (folder.isEmpty())
            GTEST_SKIP() << "set QUADREL_SCREENSHOT to a folder to take screenshots";
        PlayerTest::SetUp();
    }

    void Save(QWidget* widget, const char* name)
    {
        QApplication::processEvents();
        EXPECT_TRUE(widget->grab().save(QDir(folder).filePath(QLatin1String(name))));
    }

    QString folder;
};

TEST_F(Screenshot, SamuraiOpen)
{
    Open(Write(SamuraiPuzzle(), "samurai.qd2"));
    Save(form.get(), "player-samurai.png");
}

TEST_F(Screenshot, Paused)
{
    Open(Write(SamuraiPuzzle(), "samurai.qd2"));
    now = 754000;
    Child<QAction>(form.get(), QStringLiteral("PauseAction"))->trigger();
    Save(form.get(), "player-paused.png");
}

TEST_F(Screenshot, NotesOnASamurai)
{
    Open(Write(SamuraiPuzzle(), "samurai.qd2"));
    Child<QAction>(form.get(), QStringLiteral("NotesModeAction"))->trigger();
    const CellRef cells[] = {{0, 7, 7}, {2, 4, 4}, {0, 1, 2}, {4, 1, 1}};
    const int notes[][3] = {{1, 4, 8}, {2, 5, 9}, {3, 6, 7}, {4, 5, 6}};
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        if (model().Boards[cells[i].board].Values[cells[i].x][cells[i].y] != 0)
            continue;
        MoveTo(cells[i].board, cells[i].x, cells[i].y);
        for (int v : notes[i])
            Key(Digit(v));
    }
    Save(form.get(), "player-notes-samurai.png");
}

TEST_F(Screenshot, CompletionMessage)
{
    Open(Write(SolvedBoardWithout({{8, 8}}), "almost.qd2"));
    now = 754000;
    MoveTo(0, 8, 8);
    Key(Digit(PatternValue(model(), 0, 8, 8)));
    ASSERT_EQ(prompts.messages.size(), 1);
    // The box the real prompt shows, with the text the player gave it.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Quadrel"), prompts.messages.front());
    box.show();
    Save(&box, "player-completion.png");
}

TEST_F(Screenshot, LabelsHelpAndPalette)
{
    Open(Write(SamuraiPuzzle(), "samurai.qd2"));
    MenuItem("ShowLabels1")->trigger();
    MenuItem("HelpmeSolveit1")->trigger();
    MoveTo(2, 4, 4);
    QTest::qWait(100); // a real X server needs a moment between move and click
    QTest::mouseClick(Picture(2), Qt::LeftButton, Qt::NoModifier, QPoint(4 * 30 + 15, 4 * 30 + 15));
    SelectionPalette* palette = form->palette9x9();
    ASSERT_TRUE(palette->isVisible());
    QApplication::processEvents();
    // The palette is a window of its own; put it where it stands over the main window.
    QPixmap shot = form->grab();
    QPainter painter(&shot);
    painter.drawPixmap(palette->geometry().topLeft() - form->geometry().topLeft(), palette->grab());
    painter.end();
    EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("player-labels-palette.png"))));
}

TEST_F(Screenshot, CornerRegionOutlined)
{
    Open(QDir(ExampleFolders().constFirst()).filePath(QStringLiteral("corner-region.qd2")).toStdString());
    Save(form.get(), "player-corner-region.png");
}

TEST_F(Screenshot, ButterflyWithItsPanelBesideTheBoards)
{
    // Four boards in a 12 x 12 square; the panel's stored place is over the first one.
    Layout butterfly = MakeLayout({{KindOriginal9x9, 0, 0, 1},
                                   {KindOriginal9x9, 60, 0, 1},
                                   {KindOriginal9x9, 0, 60, 1},
                                   {KindOriginal9x9, 60, 60, 1}});
    butterfly.Boards[0].Values[0][0] = 6;
    butterfly.Boards[0].Locked[0][0] = 1;
    butterfly.InfoPanelIncluded = 1;
    butterfly.InfoTitle = "Butterfly";
    butterfly.InfoWebsite = "www.example.org";
    Open(Write(butterfly, "butterfly.qd2"));
    Save(form.get(), "player-butterfly-panel.png");
}

} // namespace
} // namespace quadrel::testing
