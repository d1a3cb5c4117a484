// Help that teaches: conflicts marked where they are.
#include "PlayerHarness.h"

namespace quadrel::testing {
namespace {

using Help = PlayerTest;

QRect CellAt(int x, int y)
{
    return QRect(x * 30, y * 30, 30, 30);
}

using Rects = std::vector<QRect>;

TEST_F(Help, ARepeatIsMarkedAtOnceAndTheMarkGoesWithIt)
{
    Open(Write(MakeSamurai(), "samurai.qd2"));
    MoveTo(2, 3, 4);
    Key(Qt::Key_5);
    EXPECT_TRUE(Picture(2)->Marks(CellMark::Conflict).empty());
    MoveTo(2, 5, 4); // the same row of the centre board, shared with nobody
    Key(Qt::Key_5);
    EXPECT_EQ(Picture(2)->Marks(CellMark::Conflict), (Rects{CellAt(3, 4), CellAt(5, 4)}));
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Picture(2)->Marks(CellMark::Conflict).empty());
    form->undoStack()->undo();
    EXPECT_EQ(Picture(2)->Marks(CellMark::Conflict).size(), 2u) << "undo brings the repeat back";
}

TEST_F(Help, ARepeatThroughASharedCellIsMarkedOnBothBoards)
{
    Open(Write(MakeSamurai(), "samurai.qd2"));
    MoveTo(0, 0, 6);
    Key(Qt::Key_7);
    MoveTo(2, 0, 0); // board 1's (6, 6): row 6 of board 1 now holds 7 twice
    Key(Qt::Key_7);
    EXPECT_EQ(Picture(0)->Marks(CellMark::Conflict), (Rects{CellAt(0, 6), CellAt(6, 6)}));
    EXPECT_EQ(Picture(2)->Marks(CellMark::Conflict), Rects{CellAt(0, 0)});
    EXPECT_TRUE(Picture(1)->Marks(CellMark::Conflict).empty());

    // A file that already holds a repeat shows it on opening.
    form->game().Modified = 0;
    Open(Write(model(), "repeat.qd2"));
    EXPECT_EQ(Picture(2)->Marks(CellMark::Conflict), Rects{CellAt(0, 0)});
}

} // namespace
} // namespace quadrel::testing
