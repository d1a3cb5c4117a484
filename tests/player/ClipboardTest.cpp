/*
 * Drives the player window through the shared test harness to check clipboard copy and paste.
 * Ctrl+C copies the board under the cursor as one 81-character line, and Ctrl+Shift+C copies every
 * board, one line each. Ctrl+V pastes a line back onto the cursor's board as a single undo step; a
 * line of the wrong size warns and changes nothing. A second test pastes a nine-line grid onto an
 * empty board, where the values become locked givens.
 */
#include "tests/player/PlayerHarness.h"

#include <QClipboard>

namespace quadrel::testing {
namespace {

using Clipboard = PlayerTest;

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

TEST_F(Clipboard, CopyAndPasteGoThroughTheBoardUnderTheCursor)
{
    Open(Write(SamuraiPuzzle(), "samurai.qd2"));
    // The cursor sits on board index 4, which the warning below calls board 5, so the messages
    // count boards from one.
    MoveTo(4, 0, 0);
    Key(Qt::Key_C, Qt::ControlModifier);
    const QString corner = ClipboardText();
    EXPECT_EQ(corner.size(), 81);
    EXPECT_EQ(corner.count(QLatin1Char('.')), 81 - 27) << "every third cell is given";
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ClipboardText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 5);
    // The fifth line of the all-boards copy equals the single-board copy of board 4.
    EXPECT_EQ(ClipboardText().split(QLatin1Char('\n'))[4], corner);

    // The corner's line with one value more: one undo step, taken back by one undo.
    QString line = corner;
    // The line runs row by row: index i is cell (i % 9, i / 9), so index 12 is (3, 1).
    const int empty = static_cast<int>(line.indexOf(QLatin1Char('.')));
    line[empty] = QLatin1Char('0' + PatternValue(model(), 4, empty % 9, empty / 9));
    QGuiApplication::clipboard()->setText(line);
    // The count is taken now so the paste can be shown to add exactly one undo step.
    const int steps = form->undoStack()->count();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(prompts.warnings.isEmpty()) << prompts.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(model().Boards[4].Values[empty % 9][empty / 9], PatternValue(model(), 4, empty % 9, empty / 9));
    EXPECT_EQ(form->undoStack()->count(), steps + 1);
    EXPECT_TRUE(form->hasUnsavedChanges());
    form->undoStack()->undo();
    EXPECT_EQ(model().Boards[4].Values[empty % 9][empty / 9], 0);

    // A line that does not fit says why and changes nothing.
    QGuiApplication::clipboard()->setText(line.left(80));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(prompts.warnings[0].contains(QStringLiteral("holds 80 cells, but board 5 has 81")))
        << prompts.warnings[0].toStdString();
    EXPECT_EQ(model().Boards[4].Values[empty % 9][empty / 9], 0);
    EXPECT_EQ(form->undoStack()->count(), steps + 1);
}

TEST_F(Clipboard, APastedPuzzleOnAnEmptyBoardBecomesItsGivens)
{
    Open(Write(MakeLayout({{KindOriginal9x9, 0, 0, 1}}), "empty.qd2"));
    MoveTo(0, 4, 4);
    QGuiApplication::clipboard()->setText(QStringLiteral("53..7....\n6..195...\n.98....6.\n8...6...3\n"
                                                         "4..8.3..1\n7...2...6\n.6....28.\n...419..5\n"
                                                         "....8..79\n"));
    Key(Qt::Key_V, Qt::ControlModifier);
    // The first grid line "53..7...." puts 3 at x = 1, y = 0; the lock flag shows it became a
    // given.
    EXPECT_EQ(model().Boards[0].Values[1][0], 3);
    EXPECT_EQ(model().Boards[0].Locked[1][0], 1);
    EXPECT_EQ(form->undoStack()->undoText(), QStringLiteral("Paste Givens"));
}

} // namespace
} // namespace quadrel::testing
