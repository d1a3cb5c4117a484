// Saves pictures of the real window for a person to look at; runs only when
// QUADREL_SCREENSHOT names a folder (for example under Xvfb with QT_QPA_PLATFORM=xcb).
#include "PlayerHarness.h"

#include <QDir>
#include <QPixmap>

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

    // The Samurai with a third of its cells given and locked.
    Layout Puzzle()
    {
        Layout game = MakeSamurai();
        for (int b = 0; b < 5; ++b)
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y)
                    if ((x * 7 + y * 5 + b) % 3 == 0) {
                        game.Boards[b].Values[x][y] = PatternValue(game, b, x, y);
                        game.Boards[b].Locked[x][y] = 1;
                    }
        return game;
    }

    QString folder;
};

TEST_F(Screenshot, SamuraiOpen)
{
    Open(Write(Puzzle(), "samurai.qd2"));
    Save(form.get(), "player-samurai.png");
}

} // namespace
} // namespace quadrel::testing
