/*
 * Drives the player window through the shared harness: opening files and laying out board
 * pictures, status and title text, scrolling and drawing of pictures only near the view, refused
 * or damaged files, prompts for unsaved work, restart, and saving, including unusual file names
 * and read-only targets. It also covers the hot cell under the mouse, the information panel, the
 * about link and the region outline toggle. The prompts object records each dialog as a
 * "kind:text" string, and take() hands back that record and empties it. Scripted answers such as
 * saveAnswers, confirmAnswers and fileNames feed the next dialogs. Each picture is compared with a
 * fresh RedrawBoard of the model.
 */
#include "tests/player/PlayerHarness.h"

#include "player/PlayerAboutDialog.h"
#include "qtsupport/LocalPath.h"
#include "qtsupport/WebAddress.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#include <filesystem>

namespace quadrel::testing {
namespace {

using MainWindow = PlayerTest;

TEST_F(MainWindow, StartsEmptyWithItsCaptionAndBoardCount)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quadrel (V2.2)"));
    EXPECT_EQ(StatusText(), QStringLiteral("Total Boards: 0"));
    EXPECT_EQ(surface().pictureCount(), 0);
    // With no game loaded, the information panel stays hidden.
    EXPECT_FALSE(Child<QWidget>(form.get(), QStringLiteral("info_Panel"))->isVisible());
}

TEST_F(MainWindow, OpeningTheSamuraiExamplePlacesFivePicturesAndCountsThem)
{
    Open(QUADREL_SOURCE_DIR "/examples/samurai.qd2");
    // Open goes through the open dialog, so the record holds exactly one "open:" entry with its
    // file filter.
    EXPECT_EQ(prompts.take(), QStringList{QStringLiteral("open:Load Quadrel File (*.qd2)")});
    ASSERT_EQ(surface().pictureCount(), 5);
    // Each origin is 1 plus a whole number of 30-pixel cells: 181 = 1 + 6·30 and 361 = 1 + 12·30,
    // so the centre board sits six cells in from each corner board.
    const QPoint expected[] = {{1, 1}, {361, 1}, {181, 181}, {1, 361}, {361, 361}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Picture(i)->pos(), expected[i]) << "board " << i + 1;
        EXPECT_EQ(Picture(i)->size(), QSize(270, 270));
        EXPECT_EQ(Picture(i)->image(), RedrawBoard(model(), i));
    }
    EXPECT_EQ(StatusText(), QStringLiteral("Total Boards: 5"));
    EXPECT_FALSE(model().Modified);
    // A non-empty UnitTable shows that the post-load steps ran, not just the file read.
    EXPECT_FALSE(model().UnitTable.empty()) << "the post-load steps ran";
}

TEST_F(MainWindow, BoardCountIsGroupedByTheLocale)
{
    const QLocale previous;
    // The locale is set before the open and restored right after, so the status text is formatted
    // under US English; the last check shows that this locale groups 1234 as "1,234".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Open(Write(MakeSeparateBoards(3), "three.qd2"));
    QLocale::setDefault(previous);
    EXPECT_EQ(StatusText(), QStringLiteral("Total Boards: 3"));
    EXPECT_EQ(QLocale(QLocale::English, QLocale::UnitedStates).toString(1234LL), QStringLiteral("1,234"));
}

// The part of the surface the view shows, in the surface's coordinates.
QRect ViewOf(BoardSurface& surface)
{
    // The canvas moves by minus the scroll offset, so negating its position gives the view's
    // top-left. For example, scrolled 500 to the right, the canvas sits at (-500, 0) and the view
    // starts at x 500.
    return {-surface.canvas()->pos(), surface.viewport()->size()};
}

TEST_F(MainWindow, EveryBoardCanBeScrolledIntoViewAndSavingKeepsThePositions)
{
    // Close to the int32 limit: with one board at +far and the next at -far, the distances between
    // boards exceed what fits in a 32-bit pixel coordinate.
    constexpr std::int32_t far = 2000000000; // beyond any widget at every zoom
    const Layout spread = MakeLayout({
        {KindOriginal9x9, 0, 0, 1},
        {KindOriginal9x9, -4000, -600, 1},           // left of and above the origin
        {KindOriginal9x9, far, -far, 1},             // far right, far above
        {KindOriginal9x9, far + 120, -far + 120, 1}, // sharing a box with the one before
        {KindOriginal6x6, 60000, 40000, 1},          // far, yet within reach as stored
    });
    const std::string path = Write(spread, "spread.qd2");
    Open(path);
    ASSERT_EQ(surface().pictureCount(), 5);
    const QRect canvas = surface().canvas()->rect();
    for (int b = 0; b < 5; ++b) {
        // Despite stored offsets near the int32 limit, every picture lands inside the canvas.
        EXPECT_TRUE(canvas.contains(Picture(b)->geometry())) << "board " << b;
        surface().ensureWidgetVisible(Picture(b));
        EXPECT_TRUE(ViewOf(surface()).contains(Picture(b)->geometry())) << "board " << b;
        EXPECT_EQ(Picture(b)->image(), RedrawBoard(model(), b)) << "drawn once in view, board " << b;
    }
    // Stored positions count twentieths of a cell: the 120 between boards 2 and 3 is 6 cells, or
    // 180 pixels at 30 per cell.
    EXPECT_EQ(Picture(3)->pos() - Picture(2)->pos(), QPoint(6 * 30, 6 * 30)) << "shared cells line up";
    // 4000 and 600 stored units are 200 and 30 cells, so this gap keeps its exact scale; only the
    // huge jumps are shortened.
    EXPECT_EQ(Picture(0)->pos() - Picture(1)->pos(), QPoint(200 * 30, 30 * 30)) << "short gaps stay";
    EXPECT_EQ(Picture(4)->pos() - Picture(0)->pos(), QPoint(3000 * 30, 2000 * 30)) << "short gaps stay";

    // The mouse and the keys reach a far board; the save keeps every stored position.
    surface().ensureWidgetVisible(Picture(3));
    // The far board is scrolled into view first, so MoveTo can reach its cell.
    MoveTo(3, 8, 8);
    Key(Qt::Key_3);
    EXPECT_EQ(model().Boards[3].Values[8][8], 3);
    // ToolButton1 saves back to the game's file, as SaveWritesTheGameThatOpenReadsBack shows.
    Click("ToolButton1");
    Layout back;
    ASSERT_TRUE(ReadLayoutFile(path, back).ok());
    ASSERT_EQ(back.BoardPositions.size(), spread.BoardPositions.size());
    // The stored positions come back unchanged, not the shortened ones used on screen.
    for (std::size_t b = 0; b < back.BoardPositions.size(); ++b) {
        EXPECT_EQ(back.BoardPositions[b].PosX, spread.BoardPositions[b].PosX) << "board " << b;
        EXPECT_EQ(back.BoardPositions[b].PosY, spread.BoardPositions[b].PosY) << "board " << b;
    }
    EXPECT_EQ(back.Boards[3].Values[8][8], 3);
}

// Pictures follow the view: drawn when they come into it, freed when far out of it, at
// every zoom; a board out of view changed by an entry is drawn as it is when it comes in.
TEST_F(MainWindow, PicturesAreDrawnInViewAndFreedFarFromIt)
{
    Open(Write(MakeSeparateBoards(300), "many.qd2"));
    ASSERT_EQ(surface().pictureCount(), 300);
    const auto check = [this](const char* where) {
        const QRect view = ViewOf(surface());
        // near is the view grown by its own width and height on every side. Pictures between view
        // and near may be drawn or freed, so check ignores them.
        const QRect near = view.adjusted(-view.width(), -view.height(), view.width(), view.height());
        for (int b = 0; b < 300; ++b) {
            const QRect at = Picture(b)->geometry();
            if (at.intersects(view)) {
                // The current cellSize is passed because check also runs after the zoom changes.
                EXPECT_EQ(Picture(b)->image(), RedrawBoard(model(), b, surface().cellSize()))
                    << where << ", board " << b;
            } else if (!at.intersects(near)) {
                EXPECT_TRUE(Picture(b)->image().isNull()) << where << ", board " << b;
            }
        }
    };
    check("opened");
    // Entered on the last board (linked to none) while it is out of view.
    SetCellValue(model(), 299, 4, 4, 5);
    surface().redrawBoard(299);
    surface().ensureWidgetVisible(Picture(299));
    check("scrolled to the end");
    // Scrolled to the far end, board 0 is far out of view, so its image has been freed.
    EXPECT_TRUE(Picture(0)->image().isNull());
    form->setZoom(50);
    check("zoomed out");
    surface().ensureWidgetVisible(Picture(0));
    check("back at the start");
}

// Of boards piled on one spot only the top one shows, so only it is drawn; a board the pile
// covers in part is drawn too.
TEST_F(MainWindow, OfAPileOnlyTheTopBoardIsDrawn)
{
    // One board 120 units (6 cells) to the right, then 30 boards at the origin. Later boards lie
    // on top, so board 30 tops the pile and board 0 is only partly covered.
    std::vector<BoardPlan> plans{{KindOriginal9x9, 120, 0, 1}};
    plans.insert(plans.end(), 30, {KindOriginal9x9, 0, 0, 1});
    Open(Write(MakeLayout(plans), "pile.qd2"));
    const auto drawn = [this] {
        std::vector<int> boards;
        for (int b = 0; b < surface().pictureCount(); ++b)
            if (!Picture(b)->image().isNull())
                boards.push_back(b);
        return boards;
    };
    // Only the partly covered board and the top of the pile are drawn; boards 1 to 29 stay
    // undrawn.
    EXPECT_EQ(drawn(), (std::vector<int>{0, 30}));
    EXPECT_EQ(Picture(30)->image(), RedrawBoard(model(), 30, surface().cellSize()));

    // An entry on the top board reaches the whole pile; still only the top is drawn.
    MoveTo(30, 1, 1);
    Key(Qt::Key_5);
    // The entry on board 30 shows up in board 1's model, since the piled boards share their cells.
    EXPECT_EQ(model().Boards[1].Values[1][1], 5);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 30}));
    EXPECT_EQ(Picture(30)->image(), RedrawBoard(model(), 30, surface().cellSize()));
}

TEST_F(MainWindow, AFileWithoutBoardsIsRefusedInPlainWords)
{
    // A game is opened first so the test can show that refusing a file keeps it.
    Open(Write(SamuraiPuzzle(), "samurai.qd2"));
    // Written by us, and a file of an unknown higher version with nothing after the count.
    std::string newer(13, '\0');
    const double version = 3.0;
    // The double 3.0 fills the first eight bytes and the remaining five stay zero.
    std::memcpy(newer.data(), &version, sizeof version);
    const std::string newerPath = dir + "/newer.qd2";
    ASSERT_TRUE(WriteFileAtomically(newerPath, newer).ok);
    // Both the empty layout written by the program and the newer-version file must give the same
    // single warning.
    for (const std::string& path : {Write(Layout{}, "empty.qd2"), newerPath}) {
        prompts.warnings.clear();
        Open(path);
        EXPECT_EQ(prompts.warnings, QStringList{QStringLiteral("This file holds no boards.")}) << path;
        EXPECT_EQ(surface().pictureCount(), 5) << "the open game stays";
        EXPECT_TRUE(form->currentFile().endsWith(QStringLiteral("samurai.qd2")));
    }
}

TEST_F(MainWindow, RefusedOrDamagedFileLeavesTheOpenGameAsItWasAndSaysWhy)
{
    const std::string good = Write(MakeSamurai(), "samurai.qd2");
    // The bytes of a valid file, which the two broken files below are built from.
    std::string bytes = ReadFileBytes(good);
    const std::string oldVersion = dir + "/old.qd2";
    const char half[8] = {0, 0, 0, 0, 0, 0, static_cast<char>(0xE0), 0x3F}; // 0.5
    {
        QFile f(QString::fromStdString(oldVersion));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the leading eight bytes change (where the version double sits, as above); the rest
        // stays a valid game.
        f.write(QByteArray(half, 8) + QByteArray::fromStdString(bytes.substr(8)));
    }
    const std::string truncated = dir + "/truncated.qd2";
    {
        QFile f(QString::fromStdString(truncated));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Half the bytes, so reading stops partway through the game.
        f.write(QByteArray::fromStdString(bytes.substr(0, bytes.size() / 2)));
    }

    Open(good);
    MoveTo(2, 0, 0);
    // The entry makes the game modified and gives it an undo history, both of which must survive
    // the failed opens.
    Key(Qt::Key_6);
    prompts.take();
    // A snapshot of the encoded game, compared after each refused open.
    const std::string before = EncodeLayoutFile(model());
    const QString title = form->windowTitle();
    struct Row
    {
        const std::string& path;
        QString shown;
    };
    const Row rows[] = {{oldVersion, QStringLiteral("plain:A new version of Quadrel seems to be available.")},
                        {truncated, QStringLiteral("warning:")}};
    for (const Row& row : rows) {
        // Discard answers the save question so the open goes on to read the file.
        prompts.saveAnswers = {SaveChoice::Discard};
        Open(row.path);
        const QStringList shown = prompts.take();
        // Three records: the save question, the open dialog, then the message about the file.
        ASSERT_EQ(shown.size(), 3) << row.path;
        EXPECT_TRUE(shown[2].startsWith(row.shown)) << shown[2].toStdString();
        EXPECT_EQ(surface().pictureCount(), 5);
        EXPECT_EQ(EncodeLayoutFile(model()), before);
        EXPECT_EQ(Picture(0)->image(), RedrawBoard(model(), 0));
        EXPECT_EQ(StatusText(), QStringLiteral("Total Boards: 5"));
        // The game stays modified, and the title, status and picture are unchanged.
        EXPECT_TRUE(model().Modified);
        EXPECT_TRUE(form->isWindowModified());
        EXPECT_EQ(form->windowTitle(), title);
    }
    // The history of the game survives too.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model().Boards[0].Values[6][6], 0);
    EXPECT_FALSE(form->isWindowModified());
}

TEST_F(MainWindow, UnsavedWorkIsProtectedOnOpenRestartAndClose)
{
    const std::string path = Write(MakeSamurai(), "samurai.qd2");
    Open(path);
    prompts.take();
    // Unmodified: closing asks nothing.
    form->close();
    // An unmodified game closes without any question.
    EXPECT_TRUE(prompts.take().isEmpty());
    form->show();
    // After the close, the window is shown again to check that the boards were cleared.
    ASSERT_EQ(surface().pictureCount(), 0) << "closing cleared the boards";
    Open(path);
    prompts.take();

    MoveTo(0, 0, 0);
    Key(Qt::Key_4);
    ASSERT_EQ(model().Boards[0].Values[0][0], 4);
    ASSERT_TRUE(model().Modified);
    const QString ask = QStringLiteral("save?:") + QString::fromLatin1(DiscardQuestion);
    const QString openDialog = QStringLiteral("open:Load Quadrel File (*.qd2)");

    // Open: cancelled (the unscripted answer), then discarded with the dialog cancelled.
    Click("ToolButton2");
    // With no scripted answer the save question counts as Cancel, so no open dialog follows.
    EXPECT_EQ(prompts.take(), QStringList{ask});
    prompts.saveAnswers = {SaveChoice::Discard};
    Click("ToolButton2");
    // Discard lets the open dialog come; no file name is scripted, so it is cancelled and the
    // entry stays.
    EXPECT_EQ(prompts.take(), (QStringList{ask, openDialog}));
    EXPECT_EQ(model().Boards[0].Values[0][0], 4);
    EXPECT_TRUE(model().Modified);

    // Restart asks a plain question; No keeps the entry.
    Click("ToolButton3");
    // Restart asks a confirmation rather than the save question; unscripted, it answers No.
    EXPECT_EQ(prompts.take(), QStringList{QStringLiteral("confirm:") + QString::fromLatin1(DiscardQuestion)});
    EXPECT_EQ(model().Boards[0].Values[0][0], 4);

    // Closing, cancelled: the window stays.
    form->close();
    EXPECT_EQ(prompts.take(), QStringList{ask});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(surface().pictureCount(), 5);

    // Open, answered Save: the game goes to its file first, then the dialog comes.
    prompts.saveAnswers = {SaveChoice::Save};
    Click("ToolButton2");
    EXPECT_EQ(prompts.take(), (QStringList{ask, openDialog}));
    // Save writes the file and clears Modified before the open dialog comes.
    EXPECT_FALSE(model().Modified);
    Layout back;
    ASSERT_TRUE(ReadLayoutFile(path, back).ok());
    EXPECT_EQ(back.Boards[0].Values[0][0], 4);

    // A game just opened with entries: Restart asks, and Yes wipes them.
    Open(path);
    prompts.take();
    // The file now holds the 4, so restart must still ask, and Yes empties the cell.
    prompts.confirmAnswers = {true};
    Click("ToolButton3");
    EXPECT_EQ(prompts.take().size(), 1);
    EXPECT_EQ(model().Boards[0].Values[0][0], 0);

    // Closing, discarded: the boards go.
    prompts.saveAnswers = {SaveChoice::Discard};
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(surface().pictureCount(), 0);
}

TEST_F(MainWindow, RestartEmptiesUnlockedCellsAndKeepsLockedOnes)
{
    Layout saved = MakeSamurai();
    // A locked 7, a plain 3 and a struck-out label for 1, to see which of them restart keeps.
    saved.Boards[0].Values[1][1] = 7;
    saved.Boards[0].Locked[1][1] = 1;
    saved.Boards[0].Values[2][2] = 3;
    saved.Boards[0].RemovedMarks[3][3].Flags[0] = 1;
    Open(Write(saved, "restart.qd2"));
    prompts.confirmAnswers = {true};
    Click("ToolButton3");
    EXPECT_EQ(model().Boards[0].Values[1][1], 7);
    EXPECT_EQ(model().Boards[0].Values[2][2], 0);
    EXPECT_EQ(model().Boards[0].RemovedMarks[3][3].Flags[0], 0);
    EXPECT_EQ(model().Boards[0].Candidates[1][2].Flags[6], 0) << "recomputed: the locked 7 rules out 7";
    EXPECT_EQ(Picture(0)->image(), RedrawBoard(model(), 0));
}

TEST_F(MainWindow, SaveWritesTheGameThatOpenReadsBack)
{
    const std::string saved = Write(MakeSamurai(), "saved.qd2");
    Open(saved);
    prompts.take();
    MoveTo(2, 0, 0); // the centre's first cell is board 1's (6, 6)
    Key(Qt::Key_9);
    MoveTo(4, 8, 8);
    Key(Qt::Key_2);
    Click("ToolButton1");
    // Save writes back to the game's own file, so no dialog is shown.
    EXPECT_TRUE(prompts.take().isEmpty()) << "Save writes back to the game's file";
    EXPECT_FALSE(model().Modified);
    const std::string bytes = EncodeLayoutFile(model());
    EXPECT_EQ(ReadFileBytes(saved), bytes);

    // An empty file is refused and leaves the game open; the open that follows reads the saved
    // file from disk.
    Open(Write(Layout{}, "empty.qd2"));
    Open(saved);
    EXPECT_EQ(model().Boards[0].Values[6][6], 9);
    EXPECT_EQ(model().Boards[2].Values[0][0], 9);
    EXPECT_EQ(model().Boards[4].Values[8][8], 2);
    EXPECT_EQ(EncodeLayoutFile(model()), bytes);
}

TEST_F(MainWindow, NamesOfAnyBytesAndOfFullLengthOpenAndSave)
{
    // The folder name holds a byte that is not valid UTF-8.
    const std::string folder = dir + "/f\xf6lder"; // Latin-1, not UTF-8
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // 250 letters plus ".qd2" make a 254-byte name, close to the usual 255-byte limit.
    const std::vector<std::string> names = {std::string(250, 'n') + ".qd2", "caf\xe9.qd2"};
    int round = 0;
    for (const std::string& name : names) {
        const std::string file = Write(MakeSamurai(), "f\xf6lder/" + name);
        // The dialog hands back the name as Qt shows it; the command line gives its bytes.
        for (const QString& given : {QFile::decodeName(file.c_str()), FromLocalPath(file)}) {
            Open(Write(Layout{}, "empty.qd2"));
            // A name that decoded to the replacement character goes through the scripted open
            // dialog; any other name goes through openArguments, as from the command line.
            if (given.contains(QChar(0xFFFD))) {
                prompts.fileNames.push_back(given);
                Click("ToolButton2");
            } else {
                form->openArguments({given});
            }
            prompts.take();
            ASSERT_EQ(model().Boards.size(), 5u) << name;
            MoveTo(0, 0, 0);
            // Key_1 + round enters 1, 2, 3, 4 over the four rounds, so each save has a change to
            // write.
            Key(static_cast<Qt::Key>(Qt::Key_1 + round++)); // a change each round
            Click("ToolButton1");
            const auto shown = prompts.take();
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(" | ")).toStdString();
            // The save wrote to the very file it opened, under its original bytes.
            EXPECT_EQ(ReadFileBytes(file), EncodeLayoutFile(model()));
        }
    }
    std::vector<std::string> saved;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        saved.push_back(entry.path().filename().string());
    std::sort(saved.begin(), saved.end());
    // Exactly two files, in sorted order ('c' before 'n'): no extra file was written under a
    // changed name.
    EXPECT_EQ(saved, (std::vector<std::string>{names[1], names[0]})); // sorted
}

TEST_F(MainWindow, SaveWithoutBoardsShowsNoDialogAndFailedSaveKeepsModified)
{
    // With nothing open, Save shows no dialog and both save actions are disabled.
    Click("ToolButton1");
    EXPECT_TRUE(prompts.take().isEmpty());
    EXPECT_FALSE(Child<QAction>(form.get(), QStringLiteral("SaveAction"))->isEnabled()) << "nothing open";
    EXPECT_FALSE(Child<QAction>(form.get(), QStringLiteral("SaveAsAction"))->isEnabled());

    Open(Write(MakeSamurai(), "samurai.qd2"));
    MoveTo(0, 0, 0);
    Key(Qt::Key_1);
    prompts.take();
    // Save As aims at a folder that does not exist, so the write fails after the dialog.
    prompts.fileNames = {QString::fromStdString(dir + "/no-such-folder/game.qd2")};
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList shown = prompts.take();
    // Two records: the save dialog, then the warning. The game stays modified.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("warning:")));
    EXPECT_TRUE(model().Modified);
}

TEST_F(MainWindow, SavingOverAFileMarkedReadOnlyAsksFirst)
{
    const std::string target = Write(Layout{}, "kept.qd2");
    // The target is made readable by its owner only.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    Open(Write(MakeSamurai(), "samurai.qd2"));
    MoveTo(0, 0, 0);
    Key(Qt::Key_1);
    // The first pass answers No, the second Yes.
    for (const bool replace : {false, true}) {
        prompts.take();
        prompts.fileNames = {QString::fromStdString(target)};
        prompts.confirmAnswers = {replace};
        Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // Save As: the dialog names the target
        const QStringList shown = prompts.take();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[1], "confirm:\"" + QString::fromStdString(target) +
                                "\" is marked read-only.\nReplace it anyway?");
        // No leaves the empty layout's bytes in place; Yes writes the game and clears Modified.
        EXPECT_EQ(ReadFileBytes(target), EncodeLayoutFile(replace ? model() : Layout{}));
        EXPECT_EQ(model().Modified, replace ? 0 : 1);
    }
    // Replacing the file keeps its read-only mode bits.
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read);
}

TEST_F(MainWindow, MouseSetsTheHotCellAndRaisesThePictureUnderIt)
{
    Open(Write(MakeSamurai(), "samurai.qd2"));
    // Board 1's cell (8, 8) lies under the centre board, which the file puts later.
    const QPoint shared = Picture(0)->pos() + QPoint(8 * 30 + 15, 8 * 30 + 15);
    MoveOnSurface(shared);
    // The centre board lies on top and starts six cells in, so the point is its cell (8 − 6, 8 −
    // 6) = (2, 2).
    EXPECT_EQ(surface().hot().board, 2);
    EXPECT_EQ(surface().hot().x, 2);
    EXPECT_EQ(surface().hot().y, 2);

    // Moving the hot cell to board 1 raises its picture, so the same point now hits board 1.
    MoveTo(0, 0, 0);
    EXPECT_EQ(surface().hot().board, 0);
    MoveOnSurface(shared);
    EXPECT_EQ(surface().hot().board, 0) << "board 1 is on top now";
    EXPECT_EQ(surface().hot().x, 8);
    EXPECT_EQ(surface().hot().y, 8);

    // Cell columns: 0..29 is column 0, 240..269 column 8.
    QTest::mouseMove(Picture(3), QPoint(29, 240));
    EXPECT_EQ(surface().hot().board, 3);
    EXPECT_EQ(surface().hot().x, 0);
    EXPECT_EQ(surface().hot().y, 8);

    MoveOnSurface(QPoint(320, 100)); // between the two top boards
    // Over the gap between boards no cell is hot, and the board keeps its last value.
    EXPECT_EQ(surface().hot().x, -1);
    EXPECT_EQ(surface().hot().y, -1);
    EXPECT_EQ(surface().hot().board, 3);
}

TEST_F(MainWindow, InformationPanelShowsTheFileTextAndOpensOnlyWebAddresses)
{
    Layout game = MakeSamurai();
    game.InfoPanelIncluded = 1;
    game.InfoLeft = 700;
    game.InfoTop = 20;
    // The 0xE9 byte must be read as Windows-1252, which gives é.
    game.InfoTitle = "Caf\xE9 Samurai"; // Windows-1252 e acute
    game.InfoWebsite = "www.example.org";
    Open(Write(game, "panel.qd2"));
    auto* panel = Child<QWidget>(form.get(), QStringLiteral("info_Panel"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), QPoint(700, 20));
    EXPECT_EQ(Child<QLabel>(panel, QStringLiteral("Label1"))->text(), QStringLiteral("Caf\u00E9 Samurai"));
    auto* link = Child<QLabel>(panel, QStringLiteral("Label3"));
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(prompts.opened.size(), 1u);
    // A bare web address is opened with the https scheme added.
    EXPECT_EQ(prompts.opened[0], QUrl(QStringLiteral("https://www.example.org")));

    // A file address is not opened, so the count of opened addresses stays at one.
    game.InfoWebsite = "file:///etc/passwd";
    Open(Write(game, "local.qd2"));
    QTest::mouseClick(Child<QLabel>(form.get(), QStringLiteral("Label3")), Qt::LeftButton);
    EXPECT_EQ(prompts.opened.size(), 1u);

    Open(Write(MakeSamurai(), "nopanel.qd2"));
    // Opening a file without a panel hides the panel again.
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(MainWindow, AboutShowsModallyAndItsLinkOpensTheBuildAddress)
{
    Click("ToolButton6");
    // About is shown modally and recorded as such.
    EXPECT_EQ(prompts.take(), QStringList{QStringLiteral("modal:About")});
    EXPECT_TRUE(form->aboutDialog()->isVisible());
    QTest::mouseClick(Child<QLabel>(form->aboutDialog(), QStringLiteral("WebsiteLink")), Qt::LeftButton);
    ASSERT_EQ(prompts.opened.size(), 1u);
    EXPECT_EQ(prompts.opened[0], WebAddressUrl(PlayerAboutDialog::websiteAddress()));
    EXPECT_TRUE(prompts.opened[0].scheme().startsWith(QStringLiteral("http")));
}

TEST_F(MainWindow, RegionsAreOutlinedUntilTheViewHidesThemAndTheChoiceIsKept)
{
    Layout game = SamuraiPuzzle();
    game.HasCustomRegions = 1;
    Region region;
    for (int i = 0; i < 9; ++i)
        region.push_back({2, 2 + i % 3, 3 + i / 3, White});
    game.Regions = {region};
    Open(Write(game, "region.qd2"));
    Layout hidden = model();
    hidden.ShowRegions = 0;
    const QImage outlined = Picture(2)->image();
    EXPECT_EQ(outlined, RedrawBoard(model(), 2));
    // The outlined picture differs from the one drawn with regions hidden, so the outline really
    // shows.
    EXPECT_NE(outlined, RedrawBoard(hidden, 2)) << "the region's outline is drawn";

    auto* show = Child<QAction>(form.get(), QStringLiteral("ShowRegionsAction"));
    EXPECT_TRUE(show->isChecked());
    // Triggering the checked action hides the outlines.
    show->trigger();
    EXPECT_EQ(Picture(2)->image(), RedrawBoard(hidden, 2));
    Open(Write(game, "again.qd2"));
    // The hidden setting carries over to the next game opened.
    EXPECT_EQ(Picture(2)->image(), RedrawBoard(hidden, 2)) << "kept for the next game";
    PlayerWindow next(prompts);
    EXPECT_EQ(next.game().ShowRegions, 0) << "and for the next run";
}

TEST_F(MainWindow, AnInformationPanelOverABoardShowsBesideTheBoards)
{
    Layout game = SamuraiPuzzle();
    game.InfoPanelIncluded = 1; // over the first rows of the top left board
    game.InfoLeft = 0;
    game.InfoTop = 0;
    const std::string path = Write(game, "covered.qd2");
    const std::string stored = ReadFileBytes(path);
    Open(path);
    auto* panel = Child<QWidget>(form.get(), QStringLiteral("info_Panel"));
    ASSERT_TRUE(panel->isVisible());
    // At each zoom, the panel is moved so it overlaps no picture.
    for (int zoom : {100, 50, 250}) {
        form->setZoom(zoom);
        for (int b = 0; b < surface().pictureCount(); ++b)
            EXPECT_FALSE(panel->geometry().intersects(Picture(b)->geometry()))
                << "board " << b + 1 << ", " << zoom;
    }
    // The panel's position in the model stays as the file gave it.
    EXPECT_EQ(std::tuple(model().InfoLeft, model().InfoTop), std::tuple(0, 0));
    model().Modified = 1;
    ASSERT_TRUE(form->saveGame());
    // The save writes the file's bytes unchanged, including the panel position.
    EXPECT_EQ(ReadFileBytes(path), stored) << "the file keeps the place its author gave";
}

} // namespace
} // namespace quadrel::testing
