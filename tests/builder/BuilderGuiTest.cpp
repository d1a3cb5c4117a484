/*
 * Tests of the board layout builder run the main window through the BuilderWindowTest fixture,
 * driving it with clicks, drags and hovers and reading back the status bar, the layout records and
 * each board panel's cached picture. Dialogs never appear: the fixture's prompts object hands out
 * queued colour, save-choice and file-name answers and records each question asked, so every test
 * queues its answers before the click that raises them. Two plain tests at the end check
 * DrawBoardPicture and WebAddressUrl without a window.
 */
#include "builder/LayoutManagerAboutDialog.h"
#include "qtsupport/WebAddress.h"
#include "tests/builder/BuilderTestHelpers.h"
#include "tests/support/Fixtures.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace quadrel::builder::testing {
namespace {

using GuiTest = BuilderWindowTest;

TEST_F(GuiTest, StartsEmptyInMoveMode)
{
    // A fresh window is in ToolButton6's mode, the one in which boards can be added and dragged,
    // with no boards, both tool windows hidden and nothing modified.
    EXPECT_TRUE(child<QAbstractButton>("ToolButton6")->isChecked());
    EXPECT_FALSE(child<QAbstractButton>("ToolButton7")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>("ToolButton1")->isEnabled());
    EXPECT_EQ(child<QAbstractButton>("ToolButton1")->text(), "Add Board");
    EXPECT_EQ(status(1), "Total Boards: 0");
    EXPECT_EQ(status(2), "");
    EXPECT_FALSE(form->colorWindow()->isVisible());
    EXPECT_FALSE(form->regionWindow()->isVisible());
    EXPECT_FALSE(form->modified());
    // The "[*]" is Qt's placeholder for the modified marker, so the title stays fixed while
    // isWindowModified tracks the flag.
    EXPECT_EQ(form->windowTitle(), "Quadrel Board Layout Manager/Builder (v1.1)[*]");
    EXPECT_FALSE(form->isWindowModified());
}

// Each step clicks one mode button and checks that it stays checked, that adding boards is allowed
// only in ToolButton6's mode and that each of the other two modes shows just its own tool window.
TEST_F(GuiTest, ModeButtonsSwapTheToolWindows)
{
    struct Step
    {
        const char* button;
        bool addEnabled, colorShown, regionsShown;
    };
    // clang-format off
    const Step steps[] = {
        {"ToolButton7", false, true,  false},
        {"ToolButton8", false, false, true},
        {"ToolButton7", false, true,  false},
        {"ToolButton7", false, true,  false}, // pressing the pressed button keeps the mode
        {"ToolButton6", true,  false, false},
        {"ToolButton8", false, false, true},
        {"ToolButton6", true,  false, false},
    };
    // clang-format on
    for (const Step& s : steps) {
        click(s.button);
        SCOPED_TRACE(s.button);
        EXPECT_TRUE(child<QAbstractButton>(s.button)->isChecked());
        EXPECT_EQ(child<QAbstractButton>("ToolButton1")->isEnabled(), s.addEnabled);
        EXPECT_EQ(form->colorWindow()->isVisible(), s.colorShown);
        EXPECT_EQ(form->regionWindow()->isVisible(), s.regionsShown);
    }
    // A tool window stays open while its own mode is on.
    click("ToolButton7");
    // close() returning false shows the colour window refuses to close while its mode is on,
    // rather than closing and being reopened.
    EXPECT_FALSE(form->colorWindow()->close());
    EXPECT_TRUE(form->colorWindow()->isVisible());
}

TEST_F(GuiTest, AddBoardShowsTheCountAndHoverTheBoardNumber)
{
    addBoards(2);
    EXPECT_EQ(status(1), "Total Boards: 2");
    EXPECT_TRUE(form->modified());
    // The second board is moved clear to (300, 0) before it is hovered.
    drag(1, {300, 0});
    hover(1);
    // The status shows a one-based number, so index 1 reads "Board: 2".
    EXPECT_EQ(status(2), "Board: 2");
    // The hovered board's picture is drawn with the highlight flag set; leaving for the bare
    // surface clears hotBoard to -1 and redraws it plain.
    EXPECT_EQ(surface().panel(1)->picture(), DrawBoardPicture(layout().Boards[1], true));
    send(surface().surface(), QEvent::MouseMove, {700, 500}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(status(2), "");
    EXPECT_EQ(surface().hotBoard, -1);
    EXPECT_EQ(surface().panel(1)->picture(), DrawBoardPicture(layout().Boards[1], false));
}

// Only boards in sight hold a picture: not those far out of view, nor those under the top
// board of a pile; scrolled into view, a board is drawn when it is painted.
TEST_F(GuiTest, OnlyBoardsInSightHoldPictures)
{
    std::vector<quadrel::testing::BoardPlan> plans;
    // 300 boards in rows of ten, 200 pixels apart, so board 299 sits at (1800, 5800), far below
    // the first view.
    for (int i = 0; i < 300; ++i)
        plans.push_back({KindOriginal9x9, 200 * (i % 10), 200 * (i / 10), 1});
    // Together with board 0 these make a pile at (0, 0) of boards 0 and 300 to 319, with 319 on
    // top.
    plans.insert(plans.end(), 20, {KindOriginal9x9, 0, 0, 1}); // piled on board 1, the last on top
    const std::string file = quadrel::testing::MakeTempDir("sight") + "/many.qd2";
    Layout written = quadrel::testing::MakeLayout(plans);
    ASSERT_TRUE(WriteLayoutFile(file, written).ok);
    ASSERT_TRUE(form->openFile(QString::fromStdString(file)));
    form->grab(); // paints what the window shows
    // Indices are gathered in ascending order, which the binary_search checks below rely on.
    const auto holding = [this] {
        std::vector<int> boards;
        for (int i = 0; i < surface().boardCount(); ++i)
            if (surface().panel(i)->holdsPicture())
                boards.push_back(i);
        return boards;
    };
    std::vector<int> held = holding();
    EXPECT_TRUE(std::binary_search(held.begin(), held.end(), 319)) << "the pile's top board";
    EXPECT_TRUE(std::binary_search(held.begin(), held.end(), 1)) << "a board beside the pile";
    EXPECT_FALSE(std::binary_search(held.begin(), held.end(), 0)) << "under the pile";
    EXPECT_FALSE(std::binary_search(held.begin(), held.end(), 300)) << "under the pile";
    EXPECT_FALSE(std::binary_search(held.begin(), held.end(), 299)) << "far out of view";
    // The bound shows that only a small share of the 320 boards holds a picture at once.
    EXPECT_LT(held.size(), 60u);

    surface().ensureWidgetVisible(surface().panel(299));
    form->grab();
    held = holding();
    EXPECT_TRUE(std::binary_search(held.begin(), held.end(), 299));
    // Scrolling to board 299 frees the picture of the pile's top board, which is now out of sight.
    EXPECT_FALSE(std::binary_search(held.begin(), held.end(), 319)) << "freed far out of view";
}

TEST_F(GuiTest, DragLandsOnTheNearestGridLineAndSetsModified)
{
    addBoards(1);
    // The flag is cleared first, so the check below sees the drag itself set it.
    layout().Modified = false;
    // Positions snap to the nearest multiple of 20: 58 goes to 60 and 78 to 80.
    drag(0, {58, 78}); // two pixels short of (60, 80)
    EXPECT_EQ(surface().panel(0)->pos(), QPoint(60, 80));
    EXPECT_EQ(board(0).PosX, 60);
    EXPECT_EQ(board(0).PosY, 80);
    EXPECT_TRUE(form->modified());
    // 47 is 7 from 40 but 13 from 60, and 95 is 5 from 100, so the board lands on (40, 100).
    drag(0, {47, 95});
    EXPECT_EQ(surface().panel(0)->pos(), QPoint(40, 100));

    // A drag that ends where it began still counts as a change.
    layout().Modified = false;
    drag(0, {40, 100});
    EXPECT_EQ(surface().panel(0)->pos(), QPoint(40, 100));
    EXPECT_TRUE(form->modified());

    // No dragging outside Move mode.
    click("ToolButton7");
    // In ToolButton7's mode the drag is ignored and the panel keeps its place.
    drag(0, {200, 200});
    EXPECT_EQ(surface().panel(0)->pos(), QPoint(40, 100));
}

TEST_F(GuiTest, DragOnAScrolledSurfaceSnapsInSurfaceCoordinates)
{
    // The far board gives the surface room to scroll.
    placeBoards({{0, 0}, {1500, 1500}});
    surface().horizontalScrollBar()->setValue(30);
    surface().verticalScrollBar()->setValue(50);
    ASSERT_EQ(surface().scrollPosition(), QPoint(30, 50));
    // The drop point is snapped as given, in surface coordinates: (77, 145) becomes (80, 140); had
    // the scroll offset been added, (107, 195) would have snapped to (100, 200).
    drag(0, {77, 145});
    EXPECT_EQ(board(0).PosX, 80);
    EXPECT_EQ(board(0).PosY, 140);
}

TEST_F(GuiTest, DeletingTheMiddleBoardKeepsTheLastBoardsRecord)
{
    placeBoards({{0, 0}, {200, 0}, {400, 0}});
    click("ToolButton7");
    // QColor(0x12, 0x34, 0x56) is stored as 0x563412, with blue in the high byte, as the later
    // check shows.
    prompts.colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    click("Panel4");
    child<QCheckBox>("CheckBox3")->setChecked(true);
    child<QCheckBox>("CheckBox4")->setChecked(true);
    child<QCheckBox>("CheckBox8")->setChecked(true);
    // Only the third board, index 2, gets the colour and border in cell (1, 1); board 0 stays
    // white there.
    clickCell(2, 1, 1);
    click("ToolButton6");

    hover(1);
    surface().updatePopupMenu();
    ASSERT_TRUE(surface().deleteBoardAction->isEnabled());
    // Deleting index 1 moves the last board down to index 1; its position, colour, border and the
    // panel's own index must all come along.
    surface().deleteBoardAction->trigger();

    ASSERT_EQ(surface().boardCount(), 2);
    EXPECT_EQ(status(1), "Total Boards: 2");
    EXPECT_EQ(board(1).PosX, 400);
    EXPECT_EQ(surface().panel(1)->pos(), QPoint(400, 0));
    EXPECT_EQ(surface().panel(1)->index, 1);
    EXPECT_EQ(board(1).CellColors[1][1], 0x563412);
    EXPECT_EQ(board(1).Borders[1][1], (std::array<Byte, 4>{0, 0, 1, 0}));
    EXPECT_EQ(board(0).CellColors[1][1], White);

    // Over the bare surface the entry is off and deletes nothing.
    send(surface().surface(), QEvent::MouseMove, {700, 500}, Qt::NoButton, Qt::NoButton);
    surface().updatePopupMenu();
    EXPECT_FALSE(surface().deleteBoardAction->isEnabled());
    // Calling deleteBoard with no hovered board leaves both boards in place.
    surface().deleteBoard();
    EXPECT_EQ(surface().boardCount(), 2);
}

TEST_F(GuiTest, DeletingTheOnlyBoardLeavesAnUnmodifiedEmptySurface)
{
    addBoards(1);
    hover(0);
    surface().deleteBoardAction->trigger();
    EXPECT_EQ(surface().boardCount(), 0);
    EXPECT_EQ(status(1), "Total Boards: 0");
    // Removing the last board also clears the modified flag, so an empty surface never asks to be
    // saved.
    EXPECT_FALSE(form->modified());
}

TEST_F(GuiTest, QuickFillAndBorderReachTheTwinAndShowWhenColoursAreOn)
{
    // Board 1 starts 120 pixels, six cells of 20, right of and below board 0, so board 0's cell
    // (8, 8) overlaps board 1's cell (2, 2), its twin.
    placeBoards({{0, 0}, {120, 120}});
    click("ToolButton7");
    prompts.colorAnswers.push_back(QColor(255, 0, 0));
    click("Panel4");
    // Red, QColor(255, 0, 0), shows up in the swatch as 0x0000FF in the stored byte order.
    EXPECT_EQ(form->colorWindow()->swatchColor(), 0x0000FF);
    for (const char* box : {"CheckBox3", "CheckBox4", "CheckBox5", "CheckBox9"})
        child<QCheckBox>(box)->setChecked(true);
    layout().Modified = false;
    clickCell(0, 8, 8);
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(board(1).CellColors[2][2], 0x0000FF);
    EXPECT_EQ(board(1).Borders[2][2], (std::array<Byte, 4>{1, 0, 0, 1}));

    // Stored but white until "Enable Cell Colors" is on; then every board shows it.
    const QPoint centreOfTwin(2 * 20 + 10, 2 * 20 + 10);
    EXPECT_EQ(surface().panel(1)->picture().pixelColor(centreOfTwin), QColor(Qt::white));
    child<QCheckBox>("CheckBox2")->setChecked(true);
    EXPECT_EQ(board(0).UseCellColors, 1);
    EXPECT_EQ(surface().panel(1)->picture().pixelColor(centreOfTwin), QColor(255, 0, 0));
    EXPECT_EQ(surface().panel(0)->picture().pixelColor(8 * 20 + 10, 8 * 20 + 10), QColor(255, 0, 0));
    // The top border of the twin is drawn thick.
    EXPECT_EQ(surface().panel(1)->picture().pixelColor(2 * 20 + 10, 2 * 20 + 2), QColor(Qt::black));
}

TEST_F(GuiTest, UnswatchedQuickFillAppliesTheButtonFaceColour)
{
    addBoards(1);
    click("ToolButton7");
    // A cancelled colour dialog leaves no swatch colour, so the quick fill writes ButtonFaceColor.
    prompts.colorAnswers.push_back(std::nullopt); // Cancel keeps the swatch
    click("Panel4");
    child<QCheckBox>("CheckBox3")->setChecked(true);
    clickCell(0, 0, 0);
    EXPECT_EQ(board(0).CellColors[0][0], ButtonFaceColor);
}

TEST_F(GuiTest, GridCheckBoxSetsNoStandardBoxesAndRedraws)
{
    addBoards(2);
    click("ToolButton7");
    // Pixel 58 lies in the thick line at 60 but outside the thin one.
    const QPoint insideThickLine(58, 10);
    // On a 9x9 board the box line after three cells is at x = 60; pixel 58 is black only while
    // that line is drawn thick.
    EXPECT_EQ(surface().panel(1)->picture().pixelColor(insideThickLine), QColor(Qt::black));
    child<QCheckBox>("CheckBox7")->setChecked(false);
    EXPECT_EQ(layout().NoStandardBoxes, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(board(i).DrawBoxLines, 0);
        EXPECT_EQ(surface().panel(i)->picture().pixelColor(insideThickLine), QColor(Qt::white));
    }
    click("ToolButton6");
    // A board added after the change gets DrawBoxLines = 0 too.
    click("ToolButton1"); // a new board follows the switch
    EXPECT_EQ(board(2).DrawBoxLines, 0);
    EXPECT_EQ(surface().panel(2)->picture().pixelColor(insideThickLine), QColor(Qt::white));
    child<QCheckBox>("CheckBox7")->setChecked(true);
    EXPECT_EQ(layout().NoStandardBoxes, 0);
    EXPECT_EQ(surface().panel(0)->picture().pixelColor(insideThickLine), QColor(Qt::black));
}

TEST_F(GuiTest, ClearAllAsksOnlyWhenModified)
{
    // With nothing modified ToolButton4 clears at once and asks no question.
    click("ToolButton4");
    EXPECT_TRUE(prompts.confirmations.isEmpty());

    addBoards(2);
    // A Cancel answer to the save question keeps both boards.
    prompts.saveAnswers = {SaveChoice::Cancel};
    click("ToolButton4");
    EXPECT_EQ(prompts.take(), QStringList{QString("save?:") + ModifiedQuestion});
    EXPECT_EQ(surface().boardCount(), 2);

    prompts.saveAnswers = {SaveChoice::Discard};
    click("ToolButton7");
    // Discard clears the boards, resets the flag and returns to ToolButton6's mode, hiding the
    // colour window opened just before.
    click("ToolButton4");
    EXPECT_EQ(surface().boardCount(), 0);
    EXPECT_EQ(status(1), "Total Boards: 0");
    EXPECT_FALSE(form->modified());
    EXPECT_TRUE(child<QAbstractButton>("ToolButton6")->isChecked());
    EXPECT_FALSE(form->colorWindow()->isVisible());
}

TEST_F(GuiTest, ClosingAsksToSaveOnlyWhenModified)
{
    const std::string dir = quadrel::testing::MakeTempDir("builder-closing");
    const QString file = QString::fromStdString(dir + "/closing.qd2");
    addBoards(1);
    prompts.saveAnswers = {SaveChoice::Cancel};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(surface().boardCount(), 1);

    // Save with no file yet asks for a name; cancelling that dialog keeps the window open.
    prompts.saveAnswers = {SaveChoice::Save};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(surface().boardCount(), 1);

    prompts.saveAnswers = {SaveChoice::Save};
    prompts.fileNames = {file};
    EXPECT_TRUE(form->close());
    // Each of the three close attempts asked the save question once; the saved file of one board
    // is 780 bytes long.
    EXPECT_EQ(prompts.confirmations.size(), 3);
    EXPECT_EQ(surface().boardCount(), 0);
    EXPECT_EQ(quadrel::testing::ReadFileBytes(file.toStdString()).size(), 780u);

    form->show();
    EXPECT_TRUE(form->close()); // nothing modified: no question
    // Reopened and unmodified, the window closes without a fourth question.
    EXPECT_EQ(prompts.confirmations.size(), 3);
}

// On a 6x6 board orientation 0 draws thick vertical lines after cells 2 and 4 and a thick
// horizontal one after cell 3; orientation 1 swaps the two directions.
TEST(DrawBoardPictureTest, SixBySixBoxLinesFollowTheOrientation)
{
    struct Case
    {
        Byte orientation;
        bool horizontal;
        int k; // line k cells from the top or left edge
        bool thick;
    };
    // clang-format off
    const Case cases[] = {
        {0, false, 2, true},  {0, false, 4, true},  {0, false, 3, false},
        {0, true,  3, true},  {0, true,  2, false},
        {1, true,  2, true},  {1, true,  4, true},  {1, true,  3, false},
        {1, false, 3, true},  {1, false, 2, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QImage picture =
            DrawBoardPicture(MakeBoard(6, 6, 6, KindOriginal6x6, c.orientation, 1, 0), false);
        // Two pixels before the line: inside a thick line, outside a thin one.
        const QPoint probe = c.horizontal ? QPoint(30, c.k * 20 - 2) : QPoint(c.k * 20 - 2, 30);
        EXPECT_EQ(picture.pixelColor(probe), QColor(c.thick ? Qt::black : Qt::white))
            << "orientation " << int(c.orientation) << (c.horizontal ? " horizontal " : " vertical ") << c.k;
    }
}

TEST(AboutLinkTest, OnlyWebAddressesAreOpened)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"https://quadrel.example.org/", "https://quadrel.example.org/"},
        {"http://quadrel.example.org",   "http://quadrel.example.org"},
        {"quadrel.example.org",          "https://quadrel.example.org"},
        {"file:///etc/passwd",           ""},
        {"javascript:alert(1)",          ""},
        {"ftp://quadrel.example.org/",   ""},
        {"/usr/bin/xterm",               ""},
        {"",                             ""},
    };
    // clang-format on
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(WebAddressUrl(QString::fromLatin1(address)).toString(), QString(expected)) << address;
}

} // namespace
} // namespace quadrel::builder::testing
