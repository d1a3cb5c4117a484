/*
 * Checks that a value entered on a classic board is drawn in the entry ink, and that triggering
 * the view's ink action redraws it in black. It then checks that a newly built window starts with
 * the action unchecked, so the choice outlives the window.
 */
#include "tests/player/PlayerHarness.h"

namespace quadrel::testing {
namespace {

using EntryInkTest = PlayerTest;

// Counts only exact colour matches, so blended edge pixels are not counted; that is why the checks
// compare against a threshold of 10 rather than a fixed count.
int InkPixels(const QImage& image, const QColor& ink)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == ink;
    return count;
}

TEST_F(EntryInkTest, TheViewMenuSwitchesEntriesBetweenBlueAndBlackAndRemembersIt)
{
    Open(Write(MakeLayout({{KindOriginal9x9, 0, 0, 1}}), "classic.qd2"));
    MoveTo(0, 4, 4);
    Key(Qt::Key_7);
    ASSERT_EQ(model().Boards[0].Values[4][4], 7);
    const auto cell = [this] {
        const int size = surface().cellSize();
        return Picture(0)->image().copy(4 * size, 4 * size, size, size);
    };
    EXPECT_GT(InkPixels(cell(), EntryInk), 10);

    auto* ink = Child<QAction>(form.get(), QStringLiteral("EntryInkAction"));
    ASSERT_TRUE(ink->isChecked());
    ink->trigger();
    EXPECT_EQ(InkPixels(cell(), EntryInk), 0);
    EXPECT_GT(InkPixels(cell(), Qt::black), 10);
    PlayerWindow next(prompts);
    EXPECT_FALSE(Child<QAction>(&next, QStringLiteral("EntryInkAction"))->isChecked());
}

} // namespace
} // namespace quadrel::testing
