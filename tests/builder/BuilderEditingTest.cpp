/*
 * Drives the layout builder's main window through simulated clicks, drags and prompt answers, and
 * checks what the editing commands leave in the saved bytes, the undo history, the pictures on
 * screen and the status texts. The EditingTest fixture adds small helpers on top of
 * BuilderWindowTest: it reads the region list and status note, queues a swatch colour, and fills
 * and confirms the layout properties dialog. Each test starts from the fixture's window. It queues
 * its answers in prompts before the action that asks for them, because the prompts are answered
 * from those queues. The last test calls the tool-window placement function directly, with no
 * window.
 */
#include "tests/builder/BuilderTestHelpers.h"

#include "builder/LayoutPropertiesDialog.h"
#include "builder/ToolWindowPlacement.h"
#include "render/BoardRenderer.h"
#include "render/FreeSpot.h"
#include "tests/support/Fixtures.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QUndoStack>

#include <fstream>
#include <functional>

namespace quadrel::builder::testing {
namespace {

// Fixture for the editing tests; every helper works through the window held in form, so a test can
// mix them freely.
class EditingTest : public BuilderWindowTest
{
protected:
    RegionToolWindow& page() const { return *form->regionWindow(); }
    QString note() const { return form->findChild<QLabel*>("StatusMessage")->text(); }
    // Texts of the region list from top to bottom, e.g. {"Region 1 (5/9)", "Region 2 (9/9)"}, so a
    // test can compare the whole list at once.
    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < page().regionList->count(); ++i)
            items << page().regionList->item(i)->text();
        return items;
    }
    // The colour answer has to be queued before the click on Panel4, because that click asks for a
    // colour and takes the next queued answer.
    void fillSwatch(QColor color)
    {
        prompts.colorAnswers.push_back(color);
        click("Panel4");
    }
    // Opens "Layout Properties...", fills it and presses OK.
    void setProperties(bool included, const char* title, const char* website, int left, int top)
    {
        trigger("PropertiesAction");
        LayoutPropertiesDialog& dialog = *form->propertiesDialog();
        dialog.includeBox->setChecked(included);
        dialog.titleEdit->setText(QString::fromUtf8(title));
        dialog.websiteEdit->setText(QString::fromUtf8(website));
        dialog.leftEdit->setValue(left);
        dialog.topEdit->setValue(top);
        dialog.buttons->button(QDialogButtonBox::Ok)->click();
    }
    // Names the folder after the running test, so each test writes its files apart from the
    // others.
    std::string tempDir()
    {
        return quadrel::testing::MakeTempDir(std::string("builder-editing-") +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
};

// Every kind of change, undone and redone, gives back exactly the bytes the layout would be
// saved as before and after it.
TEST_F(EditingTest, UndoAndRedoGiveBackTheExactLayout)
{
    // One kind of change: setUp builds the starting layout, and act makes the single change that
    // undo and redo must reverse.
    struct Row
    {
        const char* change;
        std::function<void()> setUp;
        std::function<void()> act;
    };
    const Row rows[] = {
        {"add board", [&] { addBoards(1); }, [&] { addBoards(1); }},
        {"move board", [&] { addBoards(2); },
         [&] {
             drag(1, {300, 200});
         }},
        {"delete board",
         [&] {
             // Boards at (0, 0) and (120, 120) overlap by three cells each way at this surface's
             // 20-pixel cells, so cell (7, 7) of board 0 is the same cell as (1, 1) of board 1.
             placeBoards({{0, 0}, {120, 120}});
             click("ToolButton8");
             click("BitBtn1");
             // Gives board 1 a region cell, so deleting it takes something with it and asks first;
             // hence the true answer queued in act.
             clickCell(1, 0, 0);
             click("ToolButton6");
         },
         [&] {
             prompts.confirmAnswers = {true};
             hover(1);
             surface().deleteBoardAction->trigger();
         }},
        {"delete the only board", [&] { addBoards(1); },
         [&] {
             // No answer is queued here: a board with no coloured or region cells is deleted
             // without a question.
             hover(0);
             surface().deleteBoardAction->trigger();
         }},
        {"cell colour",
         [&] {
             placeBoards({{0, 0}, {120, 120}});
             click("ToolButton7");
             fillSwatch(QColor(0, 0, 255));
             child<QCheckBox>("CheckBox2")->setChecked(true); // colours enter the file only then
             child<QCheckBox>("CheckBox3")->setChecked(true);
         },
         [&] { clickCell(0, 7, 7); }},
        {"borders",
         [&] {
             addBoards(1);
             click("ToolButton7");
             child<QCheckBox>("CheckBox4")->setChecked(true);
             child<QCheckBox>("CheckBox5")->setChecked(true);
         },
         [&] { clickCell(0, 2, 3); }},
        {"grid switch",
         [&] {
             addBoards(2);
             click("ToolButton7");
         },
         [&] { child<QCheckBox>("CheckBox7")->setChecked(false); }},
        {"colour switch",
         [&] {
             addBoards(1);
             click("ToolButton7");
         },
         [&] { child<QCheckBox>("CheckBox2")->setChecked(true); }},
        {"add region",
         [&] {
             addBoards(1);
             click("ToolButton8");
         },
         [&] { click("BitBtn1"); }},
        {"delete region",
         [&] {
             addBoards(1);
             click("ToolButton8");
             click("BitBtn1");
             clickCell(0, 1, 1);
             click("BitBtn1");
             clickCell(0, 2, 2);
             // Selects the first region so BitBtn2 deletes it, leaving the second region behind.
             page().regionList->setCurrentRow(0);
         },
         [&] {
             prompts.confirmAnswers = {true};
             click("BitBtn2");
         }},
        {"region cell",
         [&] {
             addBoards(1);
             click("ToolButton8");
             click("BitBtn1");
             // The region already holds cell (1, 1), so the act's click on (4, 4) adds a second
             // cell rather than toggling the first away.
             clickCell(0, 1, 1);
         },
         [&] { clickCell(0, 4, 4); }},
        {"move information panel",
         [&] {
             addBoards(1);
             // The panel has to be included before it can be dragged; until then its view is
             // hidden.
             setProperties(true, "Title", "", 400, 20);
         },
         [&] {
             dragWidget(surface().infoPanelView(), {300, 200});
         }},
        {"layout properties", [&] { addBoards(1); },
         [&] { setProperties(true, "Caf\xC3\xA9", "https://quadrel.example.org/", 400, 20); }},
    };
    // Each row starts from an empty layout: the queued Discard answers the question ToolButton4
    // asks about unsaved changes left by the previous row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        prompts.saveAnswers = {SaveChoice::Discard};
        click("ToolButton4");
        row.setUp();
        // The bytes are taken after setUp, so only the act lies between before and after.
        const std::string before = fileBytes();
        const int boardsBefore = surface().boardCount();
        row.act();
        const std::string after = fileBytes();
        // Guards the test itself: a row whose act changes no byte would pass the undo checks
        // without proving anything.
        ASSERT_TRUE(before != after) << "the change changed nothing";
        // Two rounds show that the history steps keep working when the same change is undone and
        // redone again.
        for (int round = 0; round < 2; ++round) {
            trigger("UndoAction");
            EXPECT_TRUE(fileBytes() == before) << "undo";
            EXPECT_EQ(surface().boardCount(), boardsBefore);
            trigger("RedoAction");
            EXPECT_TRUE(fileBytes() == after) << "redo";
        }
        // The screen follows the records: panels, pictures and switches.
        trigger("UndoAction");
        for (int i = 0; i < surface().boardCount(); ++i) {
            EXPECT_EQ(surface().panel(i)->pos(), QPoint(board(i).PosX, board(i).PosY));
            // In regions mode the pictures carry region tints and dots, so they are compared with
            // the plain board picture only outside that mode.
            if (!form->isRegionsMode()) {
                EXPECT_EQ(surface().panel(i)->picture(), DrawBoardPicture(board(i), false)) << "board " << i;
            }
        }
        EXPECT_EQ(child<QCheckBox>("CheckBox7")->isChecked(), surface().boxLinesOn);
        EXPECT_EQ(child<QCheckBox>("CheckBox2")->isChecked(), surface().cellColorsOn);
    }
}

// The modified flag follows the undo history: undoing to the last saved state clears it, and
// opening a file starts an empty history.
TEST_F(EditingTest, ModifiedFollowsTheHistoryBackToTheSavedLayout)
{
    const std::string dir = tempDir();
    EXPECT_FALSE(child<QAction>("UndoAction")->isEnabled());
    addBoards(1);
    EXPECT_TRUE(form->isWindowModified());
    // The undo action's text names the step it would undo.
    EXPECT_EQ(child<QAction>("UndoAction")->text(), "&Undo Add Board");
    trigger("UndoAction");
    EXPECT_EQ(surface().boardCount(), 0);
    // Undo back to the empty start counts as unmodified, just like a fresh window.
    EXPECT_FALSE(form->modified());
    trigger("RedoAction");
    EXPECT_TRUE(form->modified());

    // ToolButton2 asks for a name here because the layout has no file yet; it takes this queued
    // name.
    prompts.fileNames = {QString::fromStdString(dir + "/saved.qd2")};
    click("ToolButton2");
    EXPECT_FALSE(form->modified());
    drag(0, {400, 0});
    EXPECT_TRUE(form->isWindowModified());
    trigger("UndoAction");
    EXPECT_FALSE(form->modified()); // back where it was saved
    EXPECT_FALSE(form->isWindowModified());

    // Opening a file starts a new history.
    prompts.fileNames = {QString::fromStdString(dir + "/saved.qd2")};
    click("ToolButton3");
    EXPECT_FALSE(child<QAction>("UndoAction")->isEnabled());
    EXPECT_FALSE(child<QAction>("RedoAction")->isEnabled());
}

// Board indexes here start at 0, while the question counts from 1: index 1 is "Sudoku Board 2".
TEST_F(EditingTest, DeletingABoardNamesWhatItTakesWithIt)
{
    placeBoards({{0, 0}, {200, 0}, {400, 0}});
    click("ToolButton8");
    // Regions 1 and 3 each get cell (3, 3) of board 1 and region 2 gets cell (3, 3) of board 0, so
    // deleting board 1 touches regions 1 and 3 but not region 2.
    for (int board : {1, 0, 1}) {
        click("BitBtn1");
        clickCell(board, 3, 3);
    }
    click("ToolButton7");
    fillSwatch(QColor(0, 255, 0));
    child<QCheckBox>("CheckBox3")->setChecked(true);
    // Colours cell (0, 0) of board 1, so the question also names coloured cells.
    clickCell(1, 0, 0);
    click("ToolButton6");

    // No keeps the board: only the question is checked here.
    prompts.confirmAnswers = {false};
    hover(1);
    surface().deleteBoardAction->trigger();
    ASSERT_EQ(prompts.confirmations.size(), 1);
    const QString asked = prompts.confirmations[0];
    EXPECT_TRUE(asked.contains("Sudoku Board 2 has coloured cells, cells of Region 1 and Region 3."))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains("takes those cells out of Region 1 and Region 3")) << asked.toStdString();
    EXPECT_FALSE(asked.contains("Region 2"));
    EXPECT_EQ(surface().boardCount(), 3); // No keeps everything

    // A board that takes nothing with it goes without a question.
    hover(2);
    // Board 3 has no coloured or region cells, so it goes without a question and the confirmation
    // count stays at 1.
    surface().deleteBoardAction->trigger();
    EXPECT_EQ(prompts.confirmations.size(), 1);
    EXPECT_EQ(surface().boardCount(), 2);
}

TEST_F(EditingTest, RegionsAreTintedListedWithTheirFillAndFullnessIsSaid)
{
    addBoards(1);
    click("ToolButton8");
    // Region r gets cells[r] cells along row r of the board, so the list shows 5, 9 and 2 of 9
    // slots.
    const int cells[] = {5, 9, 2};
    for (int r = 0; r < 3; ++r) {
        click("BitBtn1");
        EXPECT_EQ(page().selectedRegion(), r); // ready for its cells at once
        for (int x = 0; x < cells[r]; ++x)
            clickCell(0, x, r);
    }
    EXPECT_EQ(listed(), (QStringList{"Region 1 (5/9)", "Region 2 (9/9)", "Region 3 (2/9)"}));

    // Every region in its colour; the selected one (3) stronger and dotted. Pixel (3, 3) of a
    // cell lies off the grid lines and the dot.
    const QImage shown = surface().panel(0)->picture();
    // Cells are 20 pixels square, so at(4, 0) samples pixel (83, 3) of cell (4, 0).
    auto at = [&](int x, int y, int dx = 3, int dy = 3) {
        return shown.pixelColor(x * 20 + dx, y * 20 + dy);
    };
    EXPECT_EQ(at(4, 0), RegionTint(Qt::white, 0, false));
    EXPECT_EQ(at(8, 1), RegionTint(Qt::white, 1, false));
    // Region 3 was added last and is still selected, so its tint is the selected one.
    EXPECT_EQ(at(1, 2), RegionTint(Qt::white, 2, true));
    // The centre of a cell of the selected region holds the white dot.
    EXPECT_EQ(at(1, 2, 10, 10), QColor(Qt::white));
    EXPECT_EQ(at(5, 0), QColor(Qt::white)); // not in a region
    EXPECT_NE(RegionTint(Qt::white, 0, false), QColor(Qt::white));
    EXPECT_NE(RegionTint(Qt::white, 0, false), RegionTint(Qt::white, 1, false));

    // Selecting region 2 redraws its cells with the selected tint.
    page().regionList->setCurrentRow(1);
    EXPECT_EQ(surface().panel(0)->picture().pixelColor(8 * 20 + 3, 1 * 20 + 3),
              RegionTint(Qt::white, 1, true));
    // Region 2 already holds 9 of its 9 slots, so the click adds nothing and only the status note
    // says why.
    clickCell(0, 4, 4);
    EXPECT_TRUE(note().contains("Region 2 is full (9/9)")) << note().toStdString();
    EXPECT_EQ(FilledSlots(layout().Regions[1]), 9);
}

TEST_F(EditingTest, NewBoardsGoBesideTheLastAndComeIntoView)
{
    addBoards(2);
    // The second board goes right of the first, with a 20-pixel gap after its 180-pixel width.
    EXPECT_EQ(surface().panel(1)->pos(), QPoint(200, 0));
    drag(1, {0, 200});
    // The new board goes beside the last board, which now stands at (0, 200), so it lands at (200,
    // 200).
    addBoards(1); // right of the last board
    EXPECT_EQ(surface().panel(2)->pos(), QPoint(200, 200));
    // Eight boards in a row reach beyond the viewport, so bringing the last into view scrolls
    // right.
    addBoards(5);
    const BoardPanel* last = surface().panel(7);
    const QRect shown(last->mapTo(surface().viewport(), QPoint(0, 0)), last->size());
    EXPECT_GT(surface().horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(surface().viewport()->rect().contains(shown));
}

TEST_F(EditingTest, BoardNumbersShowInMoveModeOnly)
{
    addBoards(1);
    // Pixel (4, 11) lies inside the board number badge drawn over the panel in move mode.
    auto badge = [&] { return surface().panel(0)->grab().toImage().pixelColor(4, 11); };
    EXPECT_NE(badge(), QColor(Qt::white));
    click("ToolButton7");
    // In Colors mode the grabbed panel matches its picture at that pixel, so no badge is drawn
    // over it.
    EXPECT_EQ(surface().panel(0)->grab().toImage().pixelColor(4, 11),
              surface().panel(0)->picture().pixelColor(4, 11));
}

TEST_F(EditingTest, LeavingTheSurfaceClearsTheHover)
{
    addBoards(1);
    hover(0);
    ASSERT_EQ(status(2), "Board: 1");
    // A Leave event sent straight to the surface stands in for the mouse leaving it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&surface(), &leave);
    EXPECT_EQ(status(2), "");
    EXPECT_EQ(surface().hotBoard, -1);
    // With no hot board, the picture is redrawn without its hover marking.
    EXPECT_EQ(surface().panel(0)->picture(), DrawBoardPicture(board(0), false));
}

TEST_F(EditingTest, PropertiesReachThePlayersReader)
{
    const std::string dir = tempDir();
    addBoards(1);
    trigger("PropertiesAction");
    LayoutPropertiesDialog& dialog = *form->propertiesDialog();
    EXPECT_FALSE(dialog.includeBox->isChecked());
    dialog.includeBox->setChecked(true);
    // Each address makes the dialog disable OK and show its problem label, so none of them can be
    // accepted.
    for (const char* refused : {"ftp://quadrel.example.org/", "file:///etc/passwd", "javascript:alert(1)"}) {
        dialog.websiteEdit->setText(refused);
        EXPECT_FALSE(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled()) << refused;
        EXPECT_FALSE(dialog.problemLabel->isHidden());
    }
    // Cancel leaves the layout as it was: the include switch on the surface stays off.
    dialog.buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(surface().infoIncluded->isChecked());

    setProperties(true, "Caf\xC3\xA9 puzzles", "https://quadrel.example.org/samurai", 420, 40);
    EXPECT_TRUE(form->modified());
    prompts.fileNames = {QString::fromStdString(dir + "/panel.qd2")};
    click("ToolButton2");
    Layout read;
    ASSERT_TRUE(ReadLayoutFile(dir + "/panel.qd2", read).ok());
    EXPECT_EQ(read.InfoPanelIncluded, 1);
    // The dialog takes the title as UTF-8, but the file holds it as Latin-1, so é is the single
    // byte E9.
    EXPECT_EQ(read.InfoTitle, "Caf\xE9 puzzles");
    EXPECT_EQ(read.InfoWebsite, "https://quadrel.example.org/samurai");
    EXPECT_EQ(read.InfoLeft, 420);
    EXPECT_EQ(read.InfoTop, 40);

    // Taking the panel out writes no block; the dialog shows what the file holds.
    setProperties(false, "Caf\xC3\xA9 puzzles", "https://quadrel.example.org/samurai", 420, 40);
    click("ToolButton2");
    // With no information block, the one-board file is 780 bytes, the same size as a plain
    // one-board file in the file tests.
    EXPECT_EQ(quadrel::testing::ReadFileBytes(dir + "/panel.qd2").size(), 780u);
    // Undo restores the included panel, and the dialog, reopened, shows the restored values.
    trigger("UndoAction");
    trigger("PropertiesAction");
    EXPECT_TRUE(dialog.includeBox->isChecked());
    EXPECT_EQ(dialog.leftEdit->value(), 420);
}

TEST_F(EditingTest, EveryControlOfTheToolWindowsExplainsItself)
{
    // The colour and region tool windows: every button in either must carry a tooltip.
    for (QWidget* window :
         {static_cast<QWidget*>(form->colorWindow()), static_cast<QWidget*>(form->regionWindow())}) {
        for (QAbstractButton* control : window->findChildren<QAbstractButton*>())
            EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
    }
    EXPECT_FALSE(form->regionWindow()->regionList->toolTip().isEmpty());
}

TEST_F(EditingTest, MoveModeHatchesSharedCellsAndKeepsEveryNumberInSight)
{
    placeBoards({{120, 120}, {0, 0}});
    BoardPanel* panels[] = {surface().panel(0), surface().panel(1)};
    // Sibling order is stacking order: a child later in the list is drawn above an earlier one.
    const QObjectList& order = panels[0]->parentWidget()->children();
    const auto above = [&](const BoardPanel* a, const BoardPanel* b) {
        return order.indexOf(a) > order.indexOf(b);
    };
    // For each pair, the board number badge of the lower panel must not be covered by the panel
    // above it.
    for (const BoardPanel* panel : panels)
        for (const BoardPanel* other : panels) {
            if (above(other, panel)) {
                EXPECT_FALSE(
                    other->geometry().intersects(panel->badgeRect(QSize(16, 16)).translated(panel->pos())))
                    << "board " << panel->index + 1 << "'s number is hidden";
            }
        }

    // The hatching is drawn on the lower panel, where the upper one covers it.
    BoardPanel* lower = above(panels[0], panels[1]) ? panels[1] : panels[0];
    BoardPanel* upper = lower == panels[0] ? panels[1] : panels[0];
    const QImage shown = lower->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = lower->picture().convertToFormat(QImage::Format_RGB32);
    // The overlap of the two panels in the lower panel's own coordinates.
    const QRect shared = (upper->geometry() & lower->geometry()).translated(-lower->pos());
    // The number badge with a 4-pixel margin; pixels changed there belong to the badge and are not
    // counted.
    const QRect number = lower->badgeRect(QSize(30, 16)).adjusted(-4, -4, 4, 4);
    int hatched = 0, elsewhere = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (shown.pixel(x, y) != picture.pixel(x, y)) {
                if (shared.contains(x, y))
                    ++hatched;
                else if (!number.contains(x, y))
                    ++elsewhere;
            }
    // More changed pixels than one row of the shared rectangle shows that the hatching covers more
    // than an edge.
    EXPECT_GT(hatched, shared.width()) << "the shared cells are hatched";
    EXPECT_EQ(elsewhere, 0) << "and no other cell";
}

TEST_F(EditingTest, ANewPanelGoesWhereThePlayerShowsItBesideTheBoards)
{
    const std::string dir = tempDir();
    addBoards(2);
    // Left and top 0 would put the panel over board 1; the check below proves it was put beside
    // the boards instead.
    setProperties(true, "Title", "", 0, 0); // the dialog's first offer: over the first board
    prompts.fileNames = {QString::fromStdString(dir + "/panel.qd2")};
    click("ToolButton2");
    Layout read;
    ASSERT_TRUE(ReadLayoutFile(dir + "/panel.qd2", read).ok());
    // Positions in the file are in the player's pixels, so each board is 270 pixels square there
    // (9 cells of 30).
    const QRect panel(read.InfoLeft, read.InfoTop, InfoPanelWidth, InfoPanelHeight);
    for (int b = 0; b < 2; ++b)
        EXPECT_FALSE(panel.intersects(QRect(BoardPixelPosition(read, b), QSize(270, 270))))
            << "board " << b + 1;

    // A place the author gives later is kept as given.
    setProperties(true, "Title", "", 0, 0);
    // A second OK with the same 0, 0 keeps the place as given.
    EXPECT_EQ(surface().infoFromControls().Left, 0);
}

TEST_F(EditingTest, ThePanelStandsWhereThePlayerShowsItAndMovesInMoveModeOnly)
{
    // A Butterfly, 12 cells square.
    placeBoards({{0, 0}, {60, 0}, {0, 60}, {60, 60}});
    // The view stays hidden until the properties include the panel.
    InfoPanelView* view = surface().infoPanelView();
    EXPECT_FALSE(view->isVisible());
    setProperties(true, "Butterfly", "https://quadrel.example.org/", 400, 20);
    ASSERT_TRUE(view->isVisible());
    // Player pixels are 30 per cell and this surface's are 20, so 400 and 20 become 266 and 13
    // after truncating 266.7 and 13.3.
    EXPECT_EQ(view->pos(), QPoint(266, 13)); // the player's 30-pixel cells at this surface's 20
    const auto hidesABoard = [&] {
        for (int b = 0; b < surface().boardCount(); ++b)
            if (view->geometry().intersects(surface().panel(b)->geometry()))
                return true;
        return false;
    };

    // The drag must add exactly one undo step.
    const int steps = surface().history->count();
    dragWidget(view, {300, 150});
    EXPECT_EQ(surface().history->count(), steps + 1);
    EXPECT_EQ(view->pos(), QPoint(300, 150));
    // The drop point converts back to player pixels: 300 × 30 / 20 = 450 and 150 × 30 / 20 = 225.
    EXPECT_EQ(surface().infoFromControls().Left, 450);
    EXPECT_EQ(surface().infoFromControls().Top, 225);

    // Dropped on the boards, it goes beside them, and the file says so.
    dragWidget(view, {100, 100});
    EXPECT_FALSE(hidesABoard());
    const QPoint stored(surface().infoFromControls().Left, surface().infoFromControls().Top);
    // The four boards cover 12 cells of 30 player pixels, 360 pixels each way; the 361-pixel
    // rectangle covers that block with one pixel to spare.
    EXPECT_FALSE(QRect(stored, QSize(InfoPanelWidth, InfoPanelHeight)).intersects(QRect(0, 0, 361, 361)));

    // A board moved under a stored panel pushes it aside on screen only, as in the player.
    drag(3, {280, 140});
    EXPECT_FALSE(hidesABoard());
    EXPECT_EQ(QPoint(surface().infoFromControls().Left, surface().infoFromControls().Top), stored);

    // The first undo takes back the board move, the second the drop onto the boards, leaving the
    // panel at the place of the first drag.
    trigger("UndoAction");
    trigger("UndoAction");
    EXPECT_EQ(surface().infoFromControls().Left, 450);
    EXPECT_EQ(view->pos(), QPoint(300, 150));

    click("ToolButton7"); // Colors mode: a drag moves nothing
    dragWidget(view, {20, 300});
    EXPECT_EQ(view->pos(), QPoint(300, 150));
    EXPECT_EQ(surface().infoFromControls().Left, 450);
}

TEST_F(EditingTest, SixSlotRegionTakesNoCellsOfANineByNineBoard)
{
    const std::string dir = tempDir();
    const std::string mixed = dir + "/mixed.qd2";
    // The file is written straight from the encoder, so the test opens a 6x6 and a 9x9 board side
    // by side.
    std::ofstream(mixed, std::ios::binary) << EncodeLayoutFile(
        quadrel::testing::MakeLayout({{KindOriginal6x6, 0, 0, 1}, {KindOriginal9x9, 200, 0, 1}}));
    prompts.fileNames = {QString::fromStdString(mixed)};
    click("ToolButton3");
    ASSERT_EQ(surface().boardCount(), 2);

    click("ToolButton8");
    click("BitBtn1");
    // In this layout a new region gets six slots.
    EXPECT_EQ(listed(), QStringList{"Region 1 (0/6)"});
    clickCell(1, 0, 0);
    // Board 1 is the 9x9 board; its cell is refused, and the status note says why.
    EXPECT_TRUE(note().contains("Region 1 holds 6 cells: cells of a 9x9 board cannot join it."))
        << note().toStdString();
    EXPECT_EQ(FilledSlots(layout().Regions[0]), 0);
    for (int x = 0; x < 6; ++x)
        clickCell(0, x, 0);
    EXPECT_EQ(listed(), QStringList{"Region 1 (6/6)"});

    // The file is already named, so Save writes to mixed.qd2; a complete six-slot region saves
    // without any warning.
    click("ToolButton2");
    EXPECT_TRUE(prompts.warnings.isEmpty());
    Layout read;
    ASSERT_TRUE(ReadLayoutFile(mixed, read).ok());
    ASSERT_EQ(read.Regions.size(), 1u);
    EXPECT_EQ(read.Regions[0].size(), 6u);
}

TEST_F(EditingTest, SaveWritesBackTitleNamesTheFileAndDialogsStartWhereTheFilesAre)
{
    const std::string dir = tempDir();
    const QString first = QString::fromStdString(dir + "/first.qd2");
    addBoards(1);
    prompts.fileNames = {first};
    // The folder the save dialog opens in is recorded in prompts.lastFolder.
    click("ToolButton2"); // no file yet: Save asks for a name
    // Documents, or home where that folder does not exist (it would be taken for a file name).
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(prompts.lastFolder, QFileInfo(documents).isDir() ? documents : QDir::homePath());
    // [*] is Qt's placeholder for the modified mark in a window title.
    EXPECT_EQ(form->windowTitle(), "first.qd2[*] - Quadrel Board Layout Manager/Builder (v1.1)");
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_TRUE(note().contains("first.qd2")) << note().toStdString();

    addBoards(1);
    // The file now has a name, so Save writes to it without asking: one dialog in all.
    click("ToolButton2"); // writes back without a dialog
    EXPECT_EQ(prompts.fileDialogs.size(), 1);
    Layout read;
    ASSERT_TRUE(ReadLayoutFile(first.toStdString(), read).ok());
    EXPECT_EQ(read.Boards.size(), 2u);

    // No file name is queued, so these open dialogs are cancelled; only the folder they start in
    // is checked.
    click("ToolButton3"); // the file's own folder
    EXPECT_EQ(prompts.lastFolder, QString::fromStdString(dir));
    click("ToolButton4");
    click("ToolButton3"); // no file: the last folder used
    EXPECT_EQ(prompts.lastFolder, QString::fromStdString(dir));

    // Open Recent lists the file.
    QMenu* recent = form->findChild<QMenu*>("RecentMenu");
    // The recent-files menu is filled when it is about to show, so the signal is emitted by hand.
    emit recent->aboutToShow();
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().front()->text(), "&1 first.qd2");
    // Opening from the menu loads the two-board file written by the second save.
    recent->actions().front()->trigger();
    EXPECT_EQ(surface().boardCount(), 2);
    EXPECT_EQ(form->currentFile(), first);
}

// Gap of 8 pixels beside the owner; worked: right edge 100 + 800 = 900, plus 8 gives 908 at the
// given y 160. Maximised: 1920 - 180 - 8 = 1732 at y 90. Last case: 100 + 400 + 8 = 508, and y
// 1000 would put the bottom at 1250, so it becomes 1080 - 250 = 830.
TEST(ToolWindowPlacementTest, BesideTheOwnerOrAtTheScreensEdgeBelowItsToolBar)
{
    const QRect screen(0, 0, 1920, 1080);
    // Room on the right: just beside the owner, level with its boards.
    EXPECT_EQ(BesideOwner(QRect(100, 100, 800, 600), 160, QSize(180, 250), screen), QPoint(908, 160));
    // A maximised owner: at the right edge of the screen, below the tool bar.
    EXPECT_EQ(BesideOwner(screen, 90, QSize(180, 250), screen), QPoint(1920 - 180 - 8, 90));
    // Never below the screen.
    EXPECT_EQ(BesideOwner(QRect(100, 900, 400, 170), 1000, QSize(180, 250), screen), QPoint(508, 1080 - 250));
}

} // namespace
} // namespace quadrel::builder::testing
