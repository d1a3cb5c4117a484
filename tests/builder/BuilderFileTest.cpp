/*
 * Checks the builder's regions editing and its file handling: region slots and their pictures,
 * save and load round trips, files the player has written to, refused files, file names, keyboard
 * shortcuts and Save as Puzzle. RegionsTest adds helpers for selecting a region and filling a row
 * of cells. SaveLoadTest gives each test its own temporary folder and wraps Save As and Open.
 * PuzzleTest extends that with dialog answers for the puzzle options and opens the layouts shipped
 * as examples. The tests compare saved bytes with EncodeLayoutFile output and read files back with
 * ReadLayoutFile. Each dialog, confirmation and file name is answered from queues in prompts,
 * which also record every question shown.
 */
#include "tests/builder/BuilderTestHelpers.h"

#include "model/LayoutStore.h"
#include "model/PlayerState.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"
#include "qtsupport/LocalPath.h"
#include "tests/support/Fixtures.h"

#ifdef QUADREL_HAVE_ENGINE
#include "engine/Engine.h"
#endif

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace quadrel::builder::testing {
namespace {

// Fixture for the region tests; page() is the region tool window of the builder window held in
// form.
class RegionsTest : public BuilderWindowTest
{
protected:
    RegionToolWindow& page() const { return *form->regionWindow(); }
    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < page().regionList->count(); ++i)
            items << page().regionList->item(i)->text();
        return items;
    }
    // Selecting a list row makes that region the one that cell clicks add to or take away from.
    void select(int region) { page().regionList->setCurrentRow(region); }
    // Region r gets cells (0..8, row) of board b.
    void fillRow(int r, int b, int row)
    {
        select(r);
        for (int x = 0; x < 9; ++x)
            clickCell(b, x, row);
    }
};

TEST_F(RegionsTest, AddFillsNineSlotsAndTogglesMembers)
{
    addBoards(1);
    click("ToolButton8");
    // With no region yet, the delete button is disabled.
    EXPECT_FALSE(page().deleteButton->isEnabled());
    click("BitBtn1");
    EXPECT_EQ(listed(), QStringList{"Region 1 (0/9)"});
    EXPECT_EQ(layout().HasCustomRegions, 1);
    ASSERT_EQ(layout().Regions.size(), 1u);
    for (const RegionCell& slot : layout().Regions[0])
        EXPECT_TRUE(IsEmptySlot(slot) && slot.Board == -1 && slot.Color == 0xFFFFFF);
    EXPECT_EQ(page().selectedRegion(), 0); // a new region is selected at once

    page().regionList->clearSelection();
    // Clearing the flag by hand shows that the next click alone sets it again.
    layout().Modified = false;
    clickCell(0, 0, 0); // nothing selected: no change, but counted as an action
    EXPECT_TRUE(IsEmptySlot(layout().Regions[0][0]));
    EXPECT_TRUE(form->modified());

    fillRow(0, 0, 4);
    EXPECT_TRUE(page().deleteButton->isEnabled());
    EXPECT_EQ(FirstIncompleteRegion(layout()), -1);
    // All nine slots hold row 4, so a tenth cell is refused and the slots keep their row.
    clickCell(0, 3, 7); // full: nothing added
    for (const RegionCell& slot : layout().Regions[0])
        EXPECT_EQ(slot.Y, 4);
    // Clicking a member again takes it out: slot 5, which held cell (5, 4), becomes empty.
    clickCell(0, 5, 4);
    EXPECT_TRUE(IsEmptySlot(layout().Regions[0][5]));

    // The selected region's cells carry a white dot with a black outline; the emptied
    // slot's cell does not.
    const QImage shown = surface().panel(0)->picture();
    // Cell (0, 4) at 20 pixels a cell: the centre (10, 90) is the white dot, and (5, 90) falls on
    // its black outline.
    EXPECT_EQ(shown.pixelColor(0 * 20 + 10, 4 * 20 + 10), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(0 * 20 + 5, 4 * 20 + 10), QColor(Qt::black));
    // The same outline offset in the emptied cell (5, 4) is plain white.
    EXPECT_EQ(shown.pixelColor(5 * 20 + 5, 4 * 20 + 10), QColor(Qt::white));
}

TEST_F(RegionsTest, DeletingTheSecondOfThreeRenumbersAndRecolours)
{
    addBoards(1);
    click("ToolButton8");
    for (int r = 0; r < 3; ++r) {
        click("BitBtn1");
        fillRow(r, 0, r);
    }
    select(1);
    prompts.confirmAnswers = {false};
    click("BitBtn2");
    // Declining the question removes nothing, and the question asked is DeleteRegionQuestion.
    EXPECT_EQ(prompts.confirmations, QStringList{DeleteRegionQuestion});
    EXPECT_EQ(layout().Regions.size(), 3u);

    prompts.confirmAnswers = {true};
    click("BitBtn2");
    EXPECT_EQ(listed(), (QStringList{"Region 1 (9/9)", "Region 2 (9/9)"}));
    ASSERT_EQ(layout().Regions.size(), 2u);
    // The former third region, row 2, is now second and takes the colour of its new place,
    // 0x008000.
    for (const RegionCell& slot : layout().Regions[1]) {
        EXPECT_EQ(slot.Y, 2);
        EXPECT_EQ(slot.Color, 0x008000);
    }
    // The first region is selected: its cells carry the dots, the renumbered one's do not
    // and show the tint of their new number.
    EXPECT_EQ(page().selectedRegion(), 0);
    // Row 0 belongs to the selected first region, so x = 5 hits its dot outline; row 2 shows the
    // unselected tint of index 1.
    EXPECT_EQ(surface().panel(0)->picture().pixelColor(5, 0 * 20 + 10), QColor(Qt::black));
    EXPECT_EQ(surface().panel(0)->picture().pixelColor(5, 2 * 20 + 10), RegionTint(Qt::white, 1, false));
}

TEST_F(RegionsTest, SharedCellClickedOnTheSecondBoardLeavesTheRegion)
{
    placeBoards({{0, 0}, {120, 120}});
    click("ToolButton8");
    click("BitBtn1");
    select(0);
    clickCell(0, 7, 7);
    // With board 1 placed at (120, 120), 6 cells from board 0, cell (1, 1) of board 1 is cell (7,
    // 7) of board 0, so the second click takes the cell out.
    clickCell(1, 1, 1); // the same physical cell
    for (const RegionCell& slot : layout().Regions[0])
        EXPECT_TRUE(IsEmptySlot(slot));
}

TEST_F(RegionsTest, DeletingTheLastRegionShowsThePlainPictures)
{
    addBoards(1);
    click("ToolButton8");
    click("BitBtn1");
    fillRow(0, 0, 0);
    // With a full region on the board, its picture differs from the plain one.
    ASSERT_NE(surface().panel(0)->picture(), DrawBoardPicture(layout().Boards[0], false));
    prompts.confirmAnswers = {true};
    click("BitBtn2");
    EXPECT_TRUE(layout().Regions.empty());
    // Removing the last region also clears HasCustomRegions, and the pictures go back to plain.
    EXPECT_EQ(layout().HasCustomRegions, 0);
    EXPECT_EQ(surface().panel(0)->picture(), DrawBoardPicture(layout().Boards[0], false));
    EXPECT_FALSE(page().deleteButton->isEnabled());
}

TEST_F(RegionsTest, DeletingABoardEmptiesItsSlotsAndRenumbersTheRest)
{
    placeBoards({{0, 0}, {200, 0}, {400, 0}});
    click("ToolButton8");
    click("BitBtn1");
    select(0);
    clickCell(0, 0, 0);
    clickCell(1, 1, 1);
    clickCell(2, 2, 2);
    hover(1);
    // The board holds a region cell, so deleting it asks and the queued true confirms.
    prompts.confirmAnswers = {true}; // the board takes a region cell with it
    surface().deleteBoardAction->trigger();
    const Region& r = layout().Regions[0];
    // Slot 0 stays on board 0, slot 1 lost its board and is emptied, and slot 2 now points at the
    // former board 2 as board 1.
    EXPECT_EQ(r[0].Board, 0);
    EXPECT_TRUE(IsEmptySlot(r[1]));
    EXPECT_EQ(r[2].Board, 1);
}

TEST_F(RegionsTest, SaveWithAnIncompleteRegionShowsItAndWritesNothing)
{
    const std::string dir = quadrel::testing::MakeTempDir("builder-incomplete");
    addBoards(1);
    click("ToolButton8");
    click("BitBtn1");
    fillRow(0, 0, 0);
    click("BitBtn1");
    select(1);
    // The second region gets one cell of nine, so the layout cannot be saved as is.
    clickCell(0, 0, 5);
    // Moving to move mode hides the region page, so the test can see Save bring it back.
    click("ToolButton6");
    ASSERT_FALSE(page().isVisible());

    prompts.fileNames = {QString::fromStdString(dir + "/never.qd2")};
    // The incomplete region stops the save before any file dialog: the queued name stays unused.
    click("ToolButton2");
    EXPECT_EQ(prompts.warnings, QStringList{IncompleteRegionWarning});
    EXPECT_TRUE(page().isVisible());
    // The save reopens the region page in regions mode with the incomplete region selected for the
    // author to finish.
    EXPECT_TRUE(child<QAbstractButton>("ToolButton8")->isChecked());
    EXPECT_EQ(page().selectedRegion(), 1);
    EXPECT_TRUE(prompts.fileDialogs.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/never.qd2"));
    EXPECT_TRUE(form->modified());
}

class SaveLoadTest : public BuilderWindowTest
{
protected:
    // Each test gets a folder named after itself, so files from one test never meet another's.
    void SetUp() override
    {
        BuilderWindowTest::SetUp();
        dir = quadrel::testing::MakeTempDir(std::string("builder-") +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string path(const char* name) const { return dir + "/" + name; }
    // "Save As...": the name is asked whatever the current file.
    void save(const std::string& file)
    {
        prompts.fileNames.push_back(QString::fromStdString(file));
        // Save As asks for a name even when the layout already has a file.
        trigger("SaveAsAction");
    }
    void load(const std::string& file)
    {
        prompts.fileNames.push_back(QString::fromStdString(file));
        // ToolButton3 opens the file whose name is queued; it asks about unsaved changes first if
        // there are any.
        click("ToolButton3");
    }
    static void writeBytes(const std::string& file, const std::string& bytes)
    {
        // Writes bytes as they are, so tests can hand the builder files it did not write itself.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Two overlapping boards with a colour, borders and two complete regions.
    void buildOverlappingPair()
    {
        // Board 1 at (120, 120) overlaps board 0 by three cells each way, so the two boards share
        // cells.
        placeBoards({{0, 0}, {120, 120}});
        click("ToolButton7");
        // The colour answer is queued before Panel4 asks for it.
        prompts.colorAnswers.push_back(QColor(0, 0, 255));
        click("Panel4");
        for (const char* box : {"CheckBox2", "CheckBox3", "CheckBox4", "CheckBox6"})
            child<QCheckBox>(box)->setChecked(true);
        // Colours cell (7, 8) of board 0, which is cell (1, 2) of board 1, and cell (4, 4) of
        // board 1.
        clickCell(0, 7, 8);
        clickCell(1, 4, 4);
        click("ToolButton8");
        // Region r gets row 8 - 2r of board r: region 1 is row 8 of board 0, region 2 row 6 of
        // board 1.
        for (int r = 0; r < 2; ++r) {
            click("BitBtn1");
            form->regionWindow()->regionList->setCurrentRow(r);
            for (int x = 0; x < 9; ++x)
                clickCell(r, x, 8 - 2 * r);
        }
        click("ToolButton6");
    }

    std::string dir;
};

TEST_F(SaveLoadTest, RoundTripKeepsTheLayout)
{
    buildOverlappingPair();
    save(path("pair.qd2"));
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
    EXPECT_FALSE(form->modified());
    // A copy of the layout before New, compared field by field after loading.
    const BuilderLayout before = layout();

    click("ToolButton4");
    ASSERT_EQ(surface().boardCount(), 0);
    load(path("pair.qd2"));
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
    ASSERT_EQ(surface().boardCount(), 2);
    EXPECT_EQ(status(1), "Total Boards: 2");
    EXPECT_FALSE(form->modified());
    // After loading, the window is in move mode with the colour switch on, as the first board's
    // flags set it.
    EXPECT_TRUE(child<QAbstractButton>("ToolButton6")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CheckBox2")->isChecked());
    for (int i = 0; i < 2; ++i) {
        const auto& a = before.Boards[static_cast<std::size_t>(i)];
        const auto& b = board(i);
        EXPECT_EQ(b.PosX, a.PosX);
        EXPECT_EQ(b.PosY, a.PosY);
        EXPECT_EQ(surface().panel(i)->pos(), QPoint(a.PosX, a.PosY));
        EXPECT_EQ(b.CellColors, a.CellColors);
        EXPECT_EQ(b.Borders, a.Borders);
        EXPECT_EQ(b.UseCellColors, 1);
        EXPECT_EQ(layout().Links[static_cast<std::size_t>(i)].LinkedBoards,
                  before.Links[static_cast<std::size_t>(i)].LinkedBoards);
    }
    // Board 1 holds the colour at (7 - 6, 8 - 6) = (1, 2); for the blue chosen in
    // buildOverlappingPair the stored value is 0xFF0000.
    EXPECT_EQ(board(1).CellColors[1][2], 0xFF0000); // the twin of (7, 8) on board 1
    ASSERT_EQ(layout().Regions.size(), 2u);
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t s = 0; s < 9; ++s) {
            EXPECT_EQ(layout().Regions[r][s].Board, before.Regions[r][s].Board);
            EXPECT_EQ(layout().Regions[r][s].X, before.Regions[r][s].X);
            EXPECT_EQ(layout().Regions[r][s].Y, before.Regions[r][s].Y);
            EXPECT_EQ(layout().Regions[r][s].Color, before.Regions[r][s].Color);
        }
    // The loaded colours are on screen.
    EXPECT_EQ(surface().panel(1)->picture().pixelColor(4 * 20 + 10, 4 * 20 + 10), QColor(0, 0, 255));

    // What the player reads: the regions as saved.
    Layout file;
    ASSERT_TRUE(ReadLayoutFile(path("pair.qd2"), file).ok());
    EXPECT_EQ(file.HasCustomRegions, 1);
    ASSERT_EQ(file.Regions.size(), 2u);
    EXPECT_EQ(file.Regions[1][0].Board, 1);
    // Slot 0 of the second region is on board 1 at row 6, as buildOverlappingPair placed it.
    EXPECT_EQ(file.Regions[1][0].Y, 6);
#ifdef QUADREL_HAVE_ENGINE
    // Membership is built before the units, so each region gives one unit of nine cells in file
    // order.
    BuildRegionMembership(file);
    BuildUnits(file);
    int regionUnits = 0;
    for (const Unit& unit : file.UnitTable)
        if (!unit.empty() && unit.front().UnitKind == UnitRegion) {
            ++regionUnits;
            ASSERT_EQ(unit.size(), 9u);
            // The first region unit starts on board 0 at row 8, the second on board 1 at row 6.
            EXPECT_EQ(unit.front().Board, regionUnits == 1 ? 0 : 1);
            EXPECT_EQ(unit.front().Y, regionUnits == 1 ? 8 : 6);
        }
    EXPECT_EQ(regionUnits, 2);
#endif
}

TEST_F(SaveLoadTest, NamesOfAnyBytesAndOfFullLengthSaveAndOpen)
{
    placeBoards({{0, 0}, {120, 120}});
    // A folder name with a byte that is not valid UTF-8, so paths cannot be treated as UTF-8 text.
    const std::string folder = path("f\xf6lder"); // Latin-1, not UTF-8
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // A 254-byte name (250 letters and ".qd2") and a name with a Latin-1 byte.
    for (const std::string& name : {std::string(250, 'n') + ".qd2", std::string("caf\xe9.qd2")}) {
        const std::string file = folder + "/" + name;
        // The command line gives the bytes and makes the file; a dialog then shows it as Qt does.
        for (const QString& given : {FromLocalPath(file), QFile::decodeName(file.c_str())}) {
            prompts.fileNames.push_back(given);
            trigger("SaveAsAction");
            ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
            click("ToolButton4");
            // openFile takes the name directly, without a file dialog.
            ASSERT_TRUE(form->openFile(given));
            EXPECT_EQ(surface().boardCount(), 2);
            EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
        }
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Exactly two entries: both QString forms of a name wrote one file, and 'c' sorts before 'n'.
    EXPECT_EQ(names, (std::vector<std::string>{"caf\xe9.qd2", std::string(250, 'n') + ".qd2"})); // sorted
}

TEST_F(SaveLoadTest, ScrollingDoesNotEnterTheFile)
{
    // Board 1 far down and right makes the surface scrollable.
    placeBoards({{40, 60}, {1400, 1400}});
    save(path("unscrolled.qd2"));
    surface().horizontalScrollBar()->setValue(100);
    surface().verticalScrollBar()->setValue(140);
    // The scroll really moved, so a match of bytes below means scrolling is not saved.
    ASSERT_NE(surface().scrollPosition(), QPoint(0, 0));
    layout().Modified = true;
    save(path("scrolled.qd2"));
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("scrolled.qd2")),
              quadrel::testing::ReadFileBytes(path("unscrolled.qd2")));
    // Saving keeps the view where it was scrolled.
    EXPECT_EQ(surface().scrollPosition(), QPoint(100, 140));

    click("ToolButton4");
    load(path("scrolled.qd2"));
    // Loading gives the stored positions back without any scroll offset.
    EXPECT_EQ(board(0).PosX, 40);
    EXPECT_EQ(board(0).PosY, 60);
}

TEST_F(SaveLoadTest, FiveAddsAndFourDragsMakeTheSamuraiFile)
{
    addBoards(5);
    // Drags in order from the last board: the boards end at (0, 0), (240, 0), (120, 120), (0, 240)
    // and (240, 240).
    drag(4, {240, 240});
    drag(3, {0, 240});
    drag(2, {120, 120});
    drag(1, {240, 0});
    save(path("samurai.qd2"));
    const std::string bytes = quadrel::testing::ReadFileBytes(path("samurai.qd2"));
    EXPECT_EQ(bytes.size(), 4008u);
    // The built file matches the encoded Samurai layout byte for byte.
    EXPECT_EQ(bytes, EncodeLayoutFile(quadrel::testing::MakeSamurai()));
    EXPECT_EQ(prompts.fileDialogs, QStringList{"Save to Quadrel File (*.qd2)"});
}

TEST_F(SaveLoadTest, PlayersGameLoadsAsItsBareLayout)
{
    Layout game = quadrel::testing::MakeSamurai();
    // Values and locks are what a game adds to the bare layout.
    game.Boards[0].Values[0][0] = 5;
    game.Boards[2].Values[6][6] = 3;
    game.Boards[2].Locked[6][6] = 1;
    game.Boards[4].Locked[8][8] = 1;
    writeBytes(path("game.qd2"), EncodeLayoutFile(game));

    load(path("game.qd2"));
    ASSERT_EQ(surface().boardCount(), 5);
    // Board 3 of the Samurai is linked to all four corner boards, listed by 1-based number.
    EXPECT_EQ(layout().Links[2].LinkedBoards, (std::vector<std::int32_t>{1, 2, 4, 5}));
    // The numbers are not dropped without a word, and Save does not wipe them unasked.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("game.qd2\" holds a game with its numbers"));
    EXPECT_TRUE(prompts.messages[0].contains("keeps the layout only"));
    // Declining the question keeps the game file as it was read.
    prompts.confirmAnswers = {false};
    click("ToolButton2");
    ASSERT_EQ(prompts.confirmations.size(), 1);
    EXPECT_TRUE(prompts.confirmations[0].contains("removes the numbers"));
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("game.qd2")), EncodeLayoutFile(game));

    save(path("bare.qd2"));
    // Writing to a different file asks nothing, and the new file holds the layout without the
    // numbers.
    EXPECT_EQ(prompts.confirmations.size(), 1); // another file: nothing to lose
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("bare.qd2")),
              EncodeLayoutFile(quadrel::testing::MakeSamurai()));
}

// A layout a player has written notes on (no numbers): its progress stays with it while
// every board keeps its place, and goes once a board moves.
TEST_F(SaveLoadTest, PlayersNotesAndTimeStayWhileTheBoardsDo)
{
    Layout played = quadrel::testing::MakeSamurai();
    // Only notes and removed marks, no values, so the file still loads as a layout.
    played.Boards[2].Notes[4][4] = 0b101;
    played.Boards[0].RemovedMarks[0][0].Flags[6] = 1;
    // Player state appended after the layout bytes.
    const std::string progress = EncodePlayerState(played, PlayerState{42000, 1, 0, 0});
    ASSERT_FALSE(progress.empty());
    const std::string bytes = EncodeLayoutFile(played) + progress;
    writeBytes(path("notes.qd2"), bytes);

    load(path("notes.qd2"));
    EXPECT_TRUE(prompts.messages.isEmpty());
    // Saving back unchanged reproduces the file exactly, progress block included; Save As to a new
    // name does the same.
    click("ToolButton2");
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("notes.qd2")), bytes);
    save(path("copy.qd2"));
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("copy.qd2")), bytes);

    // Moving a board ends the saved progress: the next file has no "QDSTATE" block and the status
    // note says so.
    drag(4, {300, 300});
    save(path("moved.qd2"));
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("moved.qd2")).find("QDSTATE"), std::string::npos);
    EXPECT_TRUE(child<QLabel>("StatusMessage")->text().contains("notes and time were left out"));

    // A damaged block is not carried on.
    std::string damaged = bytes;
    // Flipping the lowest bit of the last byte damages the block, which is then left out when
    // saving.
    damaged[damaged.size() - 1] = static_cast<char>(damaged.back() ^ 1);
    writeBytes(path("damaged.qd2"), damaged);
    load(path("damaged.qd2"));
    click("ToolButton2");
    // Only the layout bytes remain after Save.
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("damaged.qd2")), EncodeLayoutFile(played));
}

TEST_F(SaveLoadTest, InformationBlockPassesThroughWithItsText)
{
    Layout withInfo = quadrel::testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    withInfo.InfoPanelIncluded = 1;
    withInfo.InfoLeft = 400;
    withInfo.InfoTop = 20;
    withInfo.InfoTitle = "Caf\xE9 puzzles";
    // The website has no scheme; this test only checks that it passes through loading and saving
    // unchanged.
    withInfo.InfoWebsite = "quadrel.example.org";
    writeBytes(path("info.qd2"), EncodeLayoutFile(withInfo));
    load(path("info.qd2"));
    // The Latin-1 title from the file is shown as Unicode, é included.
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), QString::fromUtf8("Caf\xC3\xA9 puzzles"));
    ASSERT_TRUE(surface().infoPanelView()->isVisible());
    // Left 400 and top 20 in the player's 30-pixel cells become (266, 13) at this surface's 20:
    // 266.7 and 13.3 truncated.
    EXPECT_EQ(surface().infoPanelView()->pos(), QPoint(266, 13));
    save(path("again.qd2"));
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("again.qd2")), EncodeLayoutFile(withInfo));

    // A file without the block keeps the texts but is saved without it.
    writeBytes(path("plain.qd2"),
               EncodeLayoutFile(quadrel::testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}})));
    load(path("plain.qd2"));
    EXPECT_FALSE(child<QCheckBox>("CheckBox1")->isChecked());
    save(path("plain-again.qd2"));
    const std::string bytes = quadrel::testing::ReadFileBytes(path("plain-again.qd2"));
    // Byte 8 is the first byte after the first eight.
    ASSERT_GT(bytes.size(), 9u);
    EXPECT_EQ(bytes[8], '\0'); // no information block: the board count follows
    EXPECT_EQ(bytes.size(), 780u);
}

TEST_F(SaveLoadTest, PositionsFarOutsideTheScreenPassThrough)
{
    Layout far = quadrel::testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 400, 0, 1}});
    // The extremes of a 32-bit position, so the conversion to screen places cannot overflow
    // unnoticed.
    far.BoardPositions[0] = {INT32_MAX, INT32_MIN};
    far.BoardPositions[1] = {-40, 100000};
    writeBytes(path("far.qd2"), EncodeLayoutFile(far));
    load(path("far.qd2"));
    ASSERT_EQ(surface().boardCount(), 2);
    // Every board stands on the surface and can be scrolled into view.
    for (int i = 0; i < 2; ++i) {
        BoardPanel* panel = surface().panel(i);
        // Each panel lies within the surface, so scrolling can reach it.
        EXPECT_TRUE(surface().surface()->rect().contains(panel->geometry())) << i;
        surface().ensureWidgetVisible(panel, 0, 0);
        const QRect inView(panel->mapTo(surface().viewport(), QPoint(0, 0)), panel->size());
        EXPECT_TRUE(surface().viewport()->rect().contains(inView)) << i;
    }
    // Fitting the far boards onto the surface is not an edit.
    EXPECT_FALSE(form->modified());
    save(path("far-again.qd2"));
    // The stored extremes come back byte for byte.
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("far-again.qd2")), EncodeLayoutFile(far));
}

TEST_F(SaveLoadTest, BoardsShiftedIntoViewMoveOnTheGridOfTheirStoredPositions)
{
    const Layout far = quadrel::testing::MakeLayout(
        {{KindOriginal9x9, -100, -60, 1}, {KindOriginal9x9, 1'000'000'000, 40, 1}});
    writeBytes(path("far.qd2"), EncodeLayoutFile(far));
    load(path("far.qd2"));
    // The first board at the surface's corner, the far one a short scroll beyond it.
    EXPECT_EQ(surface().panel(0)->pos(), QPoint(0, 0));
    // Board 1's x is a billion pixels away, so it is shown MaxShownGap right of board 0's
    // 180-pixel width instead.
    EXPECT_EQ(surface().panel(1)->pos(), QPoint(180 + MaxShownGap, 100));

    // A drag of (47, 95) moves the stored place by (40, 100), the nearest 20-pixel steps.
    drag(1, surface().panel(1)->pos() + QPoint(47, 95));
    EXPECT_EQ(board(1).PosX, 1'000'000'040);
    EXPECT_EQ(board(1).PosY, 140);
    // Board 0's shown (0, 0) stands for stored (-100, -60), so the drop at (47, 95) means stored
    // (-53, 35); the steps of 20 from -100 and -60 nearest those are -60 and 40.
    drag(0, {47, 95}); // stored (-53, 35): the nearest grid lines are -60 and 40
    EXPECT_EQ(board(0).PosX, -60);
    EXPECT_EQ(board(0).PosY, 40);
    // Each board stands where it was dropped, on the grid; the far one kept its place.
    EXPECT_EQ(board(1).PosX, 1'000'000'040);
    // Shown places are still measured from stored (-100, -60): board 0 stands at (40, 100) and
    // board 1 at its shown place moved by (40, 100).
    EXPECT_EQ(surface().panel(0)->pos(), QPoint(40, 100));
    EXPECT_EQ(surface().panel(1)->pos(), QPoint(180 + MaxShownGap + 40, 200));
    trigger("UndoAction");
    EXPECT_EQ(board(0).PosX, -100);
    EXPECT_EQ(surface().panel(0)->pos(), QPoint(0, 0));
    trigger("UndoAction");
    // Two undos go back to the state just loaded, which counts as unmodified, so the saved bytes
    // match the file.
    EXPECT_FALSE(form->modified());
    save(path("far-again.qd2"));
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("far-again.qd2")), EncodeLayoutFile(far));
}

TEST_F(SaveLoadTest, RefusedFilesLeaveAnEmptySurface)
{
    std::string old = EncodeLayoutFile(quadrel::testing::MakeSamurai());
    const double half = 0.5;
    // Overwrites the first eight bytes with the double 0.5 in the file's byte order.
    std::memcpy(old.data(), &half, sizeof half); // the format is little-endian, as is this host
    writeBytes(path("old.qd2"), old);
    std::string broken = EncodeLayoutFile(quadrel::testing::MakeSamurai());
    // Cut short by 100 bytes.
    broken.resize(broken.size() - 100);
    writeBytes(path("broken.qd2"), broken);
    writeBytes(path("empty.qd2"), EncodeLayoutFile(Layout{}));
    // One board more than the builder opens.
    writeBytes(path("crowded.qd2"),
               EncodeLayoutFile(quadrel::testing::MakeSeparateBoards(static_cast<int>(MaxLoadedBoards) + 1)));

    struct Case
    {
        std::string file;
        QString shown; // part of the message
    };
    const Case cases[] = {
        {path("old.qd2"), NewVersionMessage},
        {path("broken.qd2"), QString::fromStdString(path("broken.qd2"))},
        {path("missing.qd2"), QString::fromStdString(path("missing.qd2"))},
        {path("crowded.qd2"), "The file holds 10,001 boards; Quadrel opens at most 10,000"},
        {path("empty.qd2"), NoBoardsMessage},
    };
    // Each case first leaves unsaved boards in Colors mode, so it also shows that a refused file
    // resets the window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        addBoards(2);
        click("ToolButton7");
        prompts.messages.clear();
        // Discard answers the question about the unsaved boards, so the load goes on to the file.
        prompts.saveAnswers = {SaveChoice::Discard};
        load(c.file);
        // One message per refused file, holding the text given for that case.
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].contains(c.shown)) << prompts.messages[0].toStdString();
        EXPECT_EQ(surface().boardCount(), 0);
        EXPECT_EQ(status(1), "Total Boards: 0");
        EXPECT_FALSE(form->modified());
        // After a refusal the window is back in move mode with the colour window hidden.
        EXPECT_TRUE(child<QAbstractButton>("ToolButton6")->isChecked());
        EXPECT_FALSE(form->colorWindow()->isVisible());
    }
}

TEST_F(SaveLoadTest, LoadAsksBeforeDiscardingAndCancelChangesNothing)
{
    addBoards(1);
    // Cancel at the question about unsaved changes stops before the file dialog.
    prompts.saveAnswers = {SaveChoice::Cancel};
    load(path("whatever.qd2"));
    EXPECT_EQ(prompts.confirmations, QStringList{ModifiedQuestion});
    EXPECT_TRUE(prompts.fileDialogs.isEmpty());
    EXPECT_EQ(surface().boardCount(), 1);

    prompts.fileNames.clear();
    prompts.saveAnswers = {SaveChoice::Discard};
    // No file name is queued, so the dialog is cancelled and the layout and its modified flag
    // stay.
    click("ToolButton3"); // Cancel in the dialog
    EXPECT_EQ(prompts.fileDialogs, QStringList{"Load Quadrel File (*.qd2)"});
    EXPECT_EQ(surface().boardCount(), 1);
    EXPECT_TRUE(form->modified());
}

TEST_F(SaveLoadTest, SaveAsKeysAlwaysAskForANameAndNeverCloseTheWindow)
{
    addBoards(1);
    save(path("first.qd2"));
    const std::string first = quadrel::testing::ReadFileBytes(path("first.qd2"));
    addBoards(1);
    // Empties the record of shown prompts so the next take() returns only what the key press
    // brought up.
    prompts.take();
    form->activateWindow();
    // Key events reach the window's shortcuts only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier); // the dialog is cancelled
    // The key press showed the save dialog and nothing else.
    EXPECT_EQ(prompts.take(), QStringList{"save:Save to Quadrel File (*.qd2)"});
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("first.qd2")), first);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->modified());

    // No two commands answer the same keys, and none is left without its keys.
    QList<QKeySequence> seen;
    // Shortcuts are collected across all seven actions; a key seen twice fails the test.
    for (const char* name : {"SaveAction", "SaveAsAction", "OpenAction", "ClearAllAction", "QuitAction",
                             "UndoAction", "RedoAction"}) {
        const QList<QKeySequence> keys = form->findChild<QAction*>(name)->shortcuts();
        EXPECT_FALSE(keys.isEmpty()) << name;
        for (const QKeySequence& key : keys) {
            EXPECT_FALSE(seen.contains(key)) << name << " " << key.toString().toStdString();
            seen << key;
        }
    }
}

TEST_F(SaveLoadTest, ExamplesOpenFromTheFileMenuAndNoDialogStartsAmongThem)
{
    auto* examples = child<QMenu>("ExampleMenu");
    // The example menu fills on aboutToShow, so the signal is emitted before its actions are read.
    emit examples->aboutToShow();
    QAction* samurai = nullptr;
    for (QAction* item : examples->actions())
        if (item->text() == "samurai")
            samurai = item;
    ASSERT_NE(samurai, nullptr);
    samurai->trigger();
    EXPECT_EQ(surface().boardCount(), 5);

    // Save and Save As of the example, then New and Open: none writes or starts in the
    // program's folders.
    for (const char* step : {"SaveAction", "SaveAsAction", "ClearAllAction", "OpenAction"}) {
        // The folder is cleared before each step so an empty one means no dialog was shown.
        prompts.lastFolder.clear();
        trigger(step);
        if (prompts.lastFolder.isEmpty())
            continue; // New shows no dialog
        // IsProgramFolder tells whether the dialog's folder is one of the program's own.
        EXPECT_FALSE(quadrel::IsProgramFolder(prompts.lastFolder))
            << step << " " << prompts.lastFolder.toStdString();
        EXPECT_TRUE(QFileInfo(prompts.lastFolder).isDir()) << step << ": an existing folder, not a file name";
    }
    // Save, Save As and Open each showed a dialog; New showed none.
    EXPECT_EQ(prompts.fileDialogs.size(), 3);
}

TEST_F(SaveLoadTest, FailedSaveKeepsTheOldFileAndModified)
{
    addBoards(1);
    save(path("kept.qd2"));
    const std::string first = quadrel::testing::ReadFileBytes(path("kept.qd2"));
    click("ToolButton1");
    // The folder does not exist, so the write fails with one message while the file from the first
    // save stays as it was.
    save(path("no-such-folder/kept.qd2"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("kept.qd2")), first);
}

TEST_F(SaveLoadTest, SavingOverAFileMarkedReadOnlyAsksFirst)
{
    writeBytes(path("kept.qd2"), "old");
    // Read permission only, so the file is marked read-only.
    std::filesystem::permissions(path("kept.qd2"), std::filesystem::perms::owner_read);
    addBoards(1);
    // First decline, then accept: declining keeps "old" and the modified flag, accepting writes
    // the layout and clears it.
    for (const bool replace : {false, true}) {
        prompts.confirmations.clear();
        prompts.confirmAnswers = {replace};
        save(path("kept.qd2"));
        ASSERT_EQ(prompts.confirmations.size(), 1);
        EXPECT_EQ(prompts.confirmations[0], "\"" + QString::fromStdString(path("kept.qd2")) +
                                                "\" is marked read-only.\nReplace it anyway?");
        EXPECT_TRUE(prompts.messages.isEmpty());
        EXPECT_EQ(form->modified(), !replace);
        EXPECT_EQ(quadrel::testing::ReadFileBytes(path("kept.qd2")) == "old", !replace);
    }
}

TEST_F(SaveLoadTest, FirstBoardSetsTheColourSwitches)
{
    Layout file = quadrel::testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}, {KindOriginal9x9, 400, 0, 1}});
    // Only the first board's flags set the two switches.
    file.Boards[0].DrawBoxLines = 0;
    file.Boards[0].UseCellColors = 1;
    file.Boards[0].CellColors[0][0] = 0x0000FF;
    file.Boards[1].UseCellColors = 1;
    file.Boards[1].CellColors[0][0] = 0x00FF00;
    file.NoStandardBoxes = 0;
    writeBytes(path("switches.qd2"), EncodeLayoutFile(file));
    load(path("switches.qd2"));
    EXPECT_FALSE(child<QCheckBox>("CheckBox7")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CheckBox2")->isChecked());
    // With the first board drawing no box lines, the layout's NoStandardBoxes is set and board 2
    // is given the same flags.
    EXPECT_EQ(layout().NoStandardBoxes, 1);
    EXPECT_EQ(board(1).DrawBoxLines, 0);
    EXPECT_EQ(board(1).UseCellColors, 1);
    // Pixel (10, 10) lies in cell (0, 0) of board 2, which shows its stored colour 0x00FF00 as
    // green.
    EXPECT_EQ(surface().panel(1)->picture().pixelColor(10, 10), QColor(0, 255, 0));
}

// "Save as Puzzle..." on the layouts shipped as examples.
class PuzzleTest : public SaveLoadTest
{
protected:
    // Returns a handler for the options dialog that selects the items whose data are the given
    // words; it returns false when a box or item is missing, and the puzzle options are then taken
    // as not accepted.
    static std::function<bool(QDialog&)> choose(const QString& difficulty, const QString& symmetry = "none")
    {
        return [=](QDialog& dialog) {
            for (auto [name, word] :
                 {std::pair{"DifficultyBox", difficulty}, std::pair{"SymmetryBox", symmetry}}) {
                auto* box = dialog.findChild<QComboBox*>(name);
                if (box == nullptr || box->findData(word) < 0)
                    return false;
                box->setCurrentIndex(box->findData(word));
            }
            return true;
        };
    }
    // Zeroes the values and locks, so a puzzle and its layout compare on the layout alone.
    static Layout bare(Layout file)
    {
        for (Board& b : file.Boards) {
            for (auto& column : b.Values)
                std::fill(column.begin(), column.end(), 0);
            for (auto& column : b.Locked)
                std::fill(column.begin(), column.end(), Byte{0});
        }
        return file;
    }
    // Path of a layout shipped with the sources.
    static std::string example(const char* name)
    {
        return std::string(QUADREL_SOURCE_DIR) + "/examples/" + name;
    }
};

TEST_F(PuzzleTest, WritesAUniquePuzzleAndLeavesTheLayoutAsItWas)
{
    for (const char* name : {"samurai.qd2", "jigsaw.qd2", "6x6-tall.qd2"}) {
        SCOPED_TRACE(name);
        load(example(name));
        // Clears the record of prompts left by loading.
        prompts.take();
        const std::string before = fileBytes();
        const QString current = form->currentFile();

        prompts.dialogAnswers.push_back(choose("easy", "rotational"));
        prompts.fileNames.push_back(QString::fromStdString(path("puzzle.qd2")));
        trigger("SaveAsPuzzleAction");

        Layout puzzle;
        ASSERT_TRUE(ReadLayoutFile(path("puzzle.qd2"), puzzle).ok());
        const puzzles::PuzzleCells cells = puzzles::MapPuzzleCells(puzzle);
        const puzzles::Givens givens = puzzles::ReadGivens(cells, puzzle);
        // The givens come from locked cells.
        EXPECT_TRUE(givens.fromLocks);
        // Asking for at most two solutions and finding one proves the puzzle has a unique
        // solution.
        EXPECT_EQ(puzzles::Solver(cells).Count(givens.values, 2), 1);
        const auto count =
            std::count_if(givens.values.begin(), givens.values.end(), [](int v) { return v > 0; });
        Layout shipped;
        ASSERT_TRUE(ReadLayoutFile(example(name), shipped).ok());
        // Apart from values and locks, the puzzle file is the shipped layout.
        EXPECT_EQ(EncodeLayoutFile(bare(puzzle)), EncodeLayoutFile(bare(shipped)));

        // Four prompts in order: the options dialog, the progress, the save dialog and the closing
        // note with the count of givens.
        const QStringList shown = prompts.take();
        ASSERT_EQ(shown.size(), 4) << shown.join("\n").toStdString();
        EXPECT_EQ(shown[0], "dialog:Save as Puzzle");
        EXPECT_TRUE(shown[1].startsWith("progress:"));
        EXPECT_EQ(shown[2], "save:Save Puzzle to Quadrel File (*.qd2)");
        EXPECT_EQ(shown[3], QString("information:The puzzle was saved: %1 givens, rated easy.").arg(count));

        // The layout in the window stays as it was loaded: same bytes, unmodified, same file, no
        // undo step.
        EXPECT_EQ(fileBytes(), before);
        EXPECT_FALSE(form->modified());
        EXPECT_EQ(form->currentFile(), current);
        EXPECT_FALSE(surface().history->canUndo());
    }
}

TEST_F(PuzzleTest, APuzzleSavedOverTheLayoutsOwnFileIsNotWipedByTheNextSave)
{
    writeBytes(path("samurai.qd2"), EncodeLayoutFile(quadrel::testing::MakeSamurai()));
    load(path("samurai.qd2"));
    prompts.dialogAnswers.push_back(choose("easy"));
    prompts.fileNames.push_back(QString::fromStdString(path("samurai.qd2")));
    // The puzzle is saved over the file the layout came from.
    trigger("SaveAsPuzzleAction");
    const std::string puzzle = quadrel::testing::ReadFileBytes(path("samurai.qd2"));
    ASSERT_NE(puzzle, EncodeLayoutFile(quadrel::testing::MakeSamurai()));

    // The file now holds numbers, so Save asks before removing them; declining keeps the puzzle
    // bytes.
    prompts.confirmAnswers = {false};
    click("ToolButton2");
    ASSERT_EQ(prompts.confirmations.size(), 1);
    EXPECT_TRUE(prompts.confirmations[0].contains("removes the numbers"));
    EXPECT_EQ(quadrel::testing::ReadFileBytes(path("samurai.qd2")), puzzle);
}

TEST_F(PuzzleTest, NothingIsWrittenWhenTheAuthorStopsOrThereIsNothingToSolve)
{
    struct Case
    {
        const char* name;
        bool boards;
        bool accept;
        bool cancelProgress;
        bool fileName;
        QStringList shown;
    };
    // Each case shows the prompts up to where it stops; none writes a file or changes the board
    // count.
    const QString cancelled = "plain:No puzzle was saved: making it was cancelled.";
    const Case cases[] = {
        {"no boards",
         false,
         true,
         false,
         true,
         {"plain:There is no puzzle to make: the layout has no boards.\nAdd a board first."}},
        {"options cancelled", true, false, false, true, {"dialog:Save as Puzzle"}},
        {"progress cancelled", true, true, true, true, {"dialog:Save as Puzzle", "progress:", cancelled}},
        {"no file name",
         true,
         true,
         false,
         false,
         {"dialog:Save as Puzzle", "progress:", "save:Save Puzzle to Quadrel File (*.qd2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so the New below shows no question about unsaved changes.
        layout().Modified = false;
        click("ToolButton4");
        if (c.boards)
            addBoards(1);
        prompts.take();
        prompts.dialogAnswers.clear();
        prompts.fileNames.clear();
        if (c.accept)
            prompts.dialogAnswers.push_back(choose("any"));
        // When set, the progress prompt is cancelled.
        prompts.cancelProgress = c.cancelProgress;
        if (c.fileName)
            prompts.fileNames.push_back(QString::fromStdString(path("puzzle.qd2")));
        trigger("SaveAsPuzzleAction");
        QStringList shown = prompts.take();
        // The progress text is the program's to choose.
        for (QString& s : shown)
            if (s.startsWith("progress:"))
                s = "progress:";
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(std::filesystem::exists(path("puzzle.qd2")));
        EXPECT_EQ(layout().Boards.size(), c.boards ? 1u : 0u);
    }
}

TEST_F(PuzzleTest, ALayoutWithoutASolutionIsRefusedInPlainWords)
{
    // Region 1 is row 1 with its last cell swapped for the one below it, which shares a box
    // with the cell it replaced: the two must be equal and differ at once.
    Layout file = quadrel::testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
    file.HasCustomRegions = 1;
    Region region;
    // Slot x holds cell (x, 0), except slot 8, which holds (8, 1).
    for (int x = 0; x < 9; ++x)
        region.push_back(RegionCell{0, x, x == 8 ? 1 : 0, White});
    file.Regions.push_back(region);
    writeBytes(path("impossible.qd2"), EncodeLayoutFile(file));
    load(path("impossible.qd2"));
    prompts.take();
    prompts.dialogAnswers.push_back(choose("any"));
    prompts.fileNames.push_back(QString::fromStdString(path("puzzle.qd2")));
    trigger("SaveAsPuzzleAction");
    // One message, starting with the plain refusal, and no puzzle file is written.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith("No puzzle could be made for this layout: "))
        << prompts.messages[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(path("puzzle.qd2")));
}

} // namespace
} // namespace quadrel::builder::testing
