// Help that teaches: conflicts marked where they are, and hints that explain the next step.
#include "gamerules/Hints.h"
#include "player/HintPanel.h"
#include "tests/player/PlayerHarness.h"

#include <QDockWidget>
#include <QScrollBar>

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
    EXPECT_TRUE(Picture(2)->marks(CellMark::Conflict).empty());
    MoveTo(2, 5, 4); // the same row of the centre board, shared with nobody
    Key(Qt::Key_5);
    EXPECT_EQ(Picture(2)->marks(CellMark::Conflict), (Rects{CellAt(3, 4), CellAt(5, 4)}));
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Picture(2)->marks(CellMark::Conflict).empty());
    form->undoStack()->undo();
    EXPECT_EQ(Picture(2)->marks(CellMark::Conflict).size(), 2u) << "undo brings the repeat back";
}

TEST_F(Help, AHintNamesARepeatBeforeAnyTechnique)
{
    Open(Write(MakeSamurai(), "samurai.qd2"));
    MoveTo(2, 3, 4);
    Key(Qt::Key_5);
    MoveTo(2, 5, 4);
    Key(Qt::Key_5);
    HintPanel& panel = *form->hintPanel();
    panel.showNextHint();
    EXPECT_EQ(panel.text(), QStringLiteral("The two 5s in row 5 of board 3 cannot both stay."));
    EXPECT_EQ(Picture(2)->marks(CellMark::HintChange), (Rects{CellAt(3, 4), CellAt(5, 4)}));
    EXPECT_FALSE(panel.applyAction()->isEnabled()) << "which of the two goes is the player's choice";
}

// A chain runs from label to label, solid where the link is strong, on every board that
// shows both ends: here through the corner box board 1 shares with the centre board.
TEST_F(Help, AHintsChainIsDrawnOnEveryBoardThatShowsIt)
{
    Open(Write(MakeSamurai(), "samurai.qd2"));
    MenuItem("ShowLabels1")->trigger();
    surface().setHintLinks({{{0, 6, 6}, 3, true, 0},
                            {{2, 0, 0}, 3, true, 0},
                            {{0, 6, 8}, 3, false, 1},
                            {{2, 0, 2}, 3, false, 1}});
    for (const int board : {0, 2}) {
        const int x = board == 0 ? 6 : 0, y = board == 0 ? 6 : 0;
        const std::vector<LinkLine>& links = Picture(board)->overlay().links;
        ASSERT_EQ(links.size(), 1u) << "board " << board;
        EXPECT_TRUE(links[0].strong);
        EXPECT_TRUE(CellAt(x, y).contains(links[0].line.p1().toPoint()));
        EXPECT_TRUE(CellAt(x, y + 2).contains(links[0].line.p2().toPoint()));
        const QImage shot = Picture(board)->grab().toImage();
        const QColor middle = shot.pixelColor(links[0].line.center().toPoint());
        EXPECT_TRUE(middle.red() > 100 && middle.green() < 80 && middle.blue() > 150)
            << "board " << board << ": " << middle.name().toStdString();
    }
    EXPECT_TRUE(Picture(1)->overlay().links.empty());
    surface().setHintLinks({});
    EXPECT_TRUE(Picture(0)->overlay().links.empty());
}

// A loop of bivalue cells through the box board 1 shares with the centre board: the dashed
// weak link from its last cell back to its first closes it on board 1.
TEST_F(Help, AChainLoopIsDrawnClosed)
{
    const char* path = QUADREL_SOURCE_DIR "/tests/gamerules/samurai-chain-across-boards.qd2";
    Layout game;
    ASSERT_TRUE(ReadLayoutFile(path, game).ok());
    game.HelpMode = 1;
    PrepareLoadedLayout(game);
    const std::vector<Hint> hints = FindHints(game, 1);
    ASSERT_EQ(hints.size(), 1u);
    Open(path);
    surface().setHintLinks(hints.front().links);
    // The loop runs from 1 at column 8, row 5 of board 1 and ends at 1 in row 8 of that column.
    const std::vector<LinkLine>& links = Picture(0)->overlay().links;
    const auto closing = std::find_if(links.begin(), links.end(), [](const LinkLine& link) {
        return CellAt(7, 7).contains(link.line.p1().toPoint()) &&
               CellAt(7, 4).contains(link.line.p2().toPoint());
    });
    ASSERT_NE(closing, links.end()) << hints.front().step.Text;
    EXPECT_FALSE(closing->strong);
    // Dashed: somewhere along it the line's colour shows.
    const QImage shot = Picture(0)->grab().toImage();
    bool drawn = false;
    for (double t = 0.1; t < 0.9 && !drawn; t += 0.05) {
        const QColor c = shot.pixelColor(closing->line.pointAt(t).toPoint());
        drawn = c.red() > 100 && c.green() < 80 && c.blue() > 150;
    }
    EXPECT_TRUE(drawn);
}

// A forcing step's two branches run from their premises to the same end: each is drawn, but
// no line joins the end of the first to the start of the second.
TEST_F(Help, AForcingStepsBranchesAreDrawnApart)
{
    Open(Write(MakeSamurai(), "samurai.qd2"));
    MenuItem("ShowLabels1")->trigger();
    surface().setHintLinks({{{1, 0, 0}, 4, false, 0, 0},
                            {{1, 0, 4}, 4, true, 1, 0},
                            {{1, 4, 0}, 4, false, 2, 1},
                            {{1, 4, 4}, 4, true, 3, 1}});
    const std::vector<LinkLine>& links = Picture(1)->overlay().links;
    ASSERT_EQ(links.size(), 2u);
    for (const LinkLine& link : links)
        EXPECT_EQ(link.line.p1().x(), link.line.p2().x()) << "each branch runs down its own column";
}

TEST_F(Help, ARepeatThroughASharedCellIsMarkedOnBothBoards)
{
    Open(Write(MakeSamurai(), "samurai.qd2"));
    MoveTo(0, 0, 6);
    Key(Qt::Key_7);
    MoveTo(2, 0, 0); // board 1's (6, 6): row 6 of board 1 now holds 7 twice
    Key(Qt::Key_7);
    EXPECT_EQ(Picture(0)->marks(CellMark::Conflict), (Rects{CellAt(0, 6), CellAt(6, 6)}));
    EXPECT_EQ(Picture(2)->marks(CellMark::Conflict), Rects{CellAt(0, 0)});
    EXPECT_TRUE(Picture(1)->marks(CellMark::Conflict).empty());

    // A file that already holds a repeat shows it on opening.
    form->game().Modified = 0;
    Open(Write(model(), "repeat.qd2"));
    EXPECT_EQ(Picture(2)->marks(CellMark::Conflict), Rects{CellAt(0, 0)});
}

// Its hints strike out labels as well as place values: a region spans two boards.
constexpr const char* CornerRegion = QUADREL_SOURCE_DIR "/examples/corner-region.qd2";

Layout ReadCornerRegion()
{
    Layout game;
    EXPECT_TRUE(ReadLayoutFile(CornerRegion, game).ok());
    return game;
}

// The cells a step's marks cover on a board: its reason, or the single's cell or the cells
// that lose labels.
Rects MarksOf(const Layout& game, const ExplainedStep& step, int board, bool proving)
{
    Rects rects;
    if (proving) {
        for (const CellRef& c : ReasonCells(game, step))
            if (c.board == board)
                rects.push_back(CellAt(c.x, c.y));
    } else {
        for (const StepValue& v : step.Placed.empty() ? step.Removed : step.Placed)
            if (v.cell.board == board &&
                std::find(rects.begin(), rects.end(), CellAt(v.cell.x, v.cell.y)) == rects.end())
                rects.push_back(CellAt(v.cell.x, v.cell.y));
    }
    return rects;
}

TEST_F(Help, HintExplainsHighlightsAndApplyDoesExactlyThatUndoably)
{
    Open(CornerRegion);
    HintPanel& panel = *form->hintPanel();
    EXPECT_FALSE(panel.isVisible());
    const std::vector<ExplainedStep> expected = HintSteps(model());
    ASSERT_GE(expected.size(), 2u);

    Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(panel.isVisible());
    const ExplainedStep first = expected[0];
    ASSERT_FALSE(first.Placed.empty()) << "with labels off a hint places a value";
    EXPECT_EQ(panel.text(), QString::fromStdString(first.Text));
    const int board = first.Placed[0].cell.board;
    EXPECT_EQ(Picture(board)->marks(CellMark::HintProof), MarksOf(model(), first, board, true));
    EXPECT_EQ(Picture(board)->marks(CellMark::HintChange), MarksOf(model(), first, board, false));
    for (int b = 0; b < surface().pictureCount(); ++b)
        EXPECT_EQ(Picture(b)->overlay().hintBoard, !MarksOf(model(), first, b, false).empty())
            << "the hint's board is framed, board " << b + 1;
    // The frame runs along the board's edge: the corner cell keeps its own colour inside.
    const QImage framed = Picture(board)->grab().toImage();
    EXPECT_EQ(framed.pixelColor(8, 8), Picture(board)->image().pixelColor(8, 8));

    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(panel.text(), QString::fromStdString(expected[1].Text)) << "a second hint shows the next";
    Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_NE(panel.current(), nullptr);
    const ExplainedStep third = *panel.current();

    const GameSnapshot before = TakeSnapshot(model());
    Child<QAction>(form.get(), QStringLiteral("ApplyHintAction"))->trigger();
    const std::vector<CellChange> changes = ChangesSince(before, model());
    // One cell, or the cell and its shared copies, now holds the value: nothing else.
    ASSERT_FALSE(changes.empty());
    for (const CellChange& c : changes) {
        EXPECT_EQ(c.after.Value, third.Placed[0].value);
        EXPECT_EQ(c.before.Value, 0);
    }
    EXPECT_EQ(
        model().Boards[third.Placed[0].cell.board].Values[third.Placed[0].cell.x][third.Placed[0].cell.y],
        third.Placed[0].value);
    EXPECT_TRUE(Picture(board)->marks(CellMark::HintProof).empty()) << "the applied hint's marks go";
    EXPECT_EQ(form->undoStack()->undoText(), QStringLiteral("Apply Hint"));

    form->undoStack()->undo();
    EXPECT_TRUE(ChangesSince(before, model()).empty());
}

TEST_F(Help, WithLabelsShownAHintMayStrikeOutLabelsAndNothingMoreIsFoundAtTheEnd)
{
    Layout game = ReadCornerRegion();
    game.ShowLabels = 1;
    PrepareLoadedLayout(game);
    const std::vector<ExplainedStep> steps = HintSteps(game);
    const auto removal = std::find_if(steps.begin(), steps.end(), [](const ExplainedStep& s) {
        return s.Placed.empty() && !s.Removed.empty();
    });
    ASSERT_NE(removal, steps.end());

    Open(CornerRegion);
    MenuItem("ShowLabels1")->trigger();
    HintPanel& panel = *form->hintPanel();
    for (auto i = steps.begin(); i <= removal; ++i)
        panel.showNextHint();
    EXPECT_EQ(panel.text(), QString::fromStdString(removal->Text));
    panel.applyHint();
    for (const StepValue& r : removal->Removed)
        EXPECT_EQ(model().Boards[r.cell.board].RemovedMarks[r.cell.x][r.cell.y].Flags[r.value - 1], 1);

    // A solved board has nothing left to explain.
    Layout solved = MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            solved.Boards[0].Values[x][y] = PatternValue(solved, 0, x, y);
    form->game().Modified = 0;
    form->undoStack()->clear();
    Open(Write(solved, "solved.qd2"));
    panel.showNextHint();
    EXPECT_EQ(panel.text(), QStringLiteral("Every cell is filled: there is no further step."));
    EXPECT_FALSE(panel.applyAction()->isEnabled());
}

TEST_F(Help, TheLastHintSaysTheGameIsCompleteAndAFittedViewFitsAgain)
{
    Layout nearly = MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            nearly.Boards[0].Values[x][y] = PatternValue(nearly, 0, x, y);
    nearly.Boards[0].Values[4][4] = 0;
    Open(Write(nearly, "nearly.qd2"));
    form->fitToWindow();
    QTest::qWait(20);
    EXPECT_FALSE(surface().verticalScrollBar()->isVisible())
        << surface().viewport()->height() << " " << surface().canvas()->minimumHeight() << " "
        << surface().cellSize();
    HintPanel& panel = *form->hintPanel();
    panel.hintAction()->trigger();
    ASSERT_TRUE(panel.isVisible());
    QTest::qWait(20); // the fit follows once the panel has taken its room
    EXPECT_EQ(surface().cellSize(), surface().fitCellPixels());
    EXPECT_FALSE(surface().verticalScrollBar()->isVisible())
        << surface().viewport()->height() << " " << surface().canvas()->minimumHeight() << " "
        << surface().cellSize();

    panel.applyAction()->trigger();
    prompts.take();
    EXPECT_TRUE(panel.text().endsWith(QStringLiteral("The game is complete."))) << panel.text().toStdString();
}

} // namespace
} // namespace quadrel::testing
