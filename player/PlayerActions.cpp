#include "player/PlayerActions.h"

namespace quadrel {

std::vector<ActionRow> PlayerActionTable()
{
    using Keys = QList<QKeySequence>;
    constexpr auto Boards = ActionRule::WithBoards;
    // F1 strikes out a label, so the manual takes the help key only where it is another.
    Keys helpKeys = QKeySequence::keyBindings(QKeySequence::HelpContents);
    helpKeys.removeAll(QKeySequence(Qt::Key_F1));
    return {
        // File
        {.name = "NewFromTemplateAction", .text = "New from &Template..."},
        {.name = "OpenAction",
         .text = "&Open...",
         .keys = {QKeySequence::Open},
         .icon = QStyle::SP_DialogOpenButton},
        // Without boards there is nothing to save: the start screen offers no Save.
        {.name = "SaveAction",
         .text = "&Save",
         .keys = {QKeySequence::Save},
         .icon = QStyle::SP_DialogSaveButton,
         .rule = Boards},
        {.name = "SaveAsAction",
         .text = "Save &As...",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         .rule = Boards},
        {.name = "PrintAction", .text = "&Print...", .keys = {QKeySequence::Print}, .rule = Boards},
        {.name = "PrintPreviewAction", .text = "Print Pre&view...", .rule = Boards},
        {.name = "ExportPdfAction", .text = "Export as P&DF...", .rule = Boards},
        {.name = "ExportSvgAction", .text = "Export as S&VG...", .rule = Boards},
        // A book can be made from a template or an example without an open game.
        {.name = "MakePuzzleBookAction", .text = "Make Puzzle &Book..."},
        {.name = "QuitAction", .text = "&Quit", .keys = {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        // Edit
        {.name = "UndoAction", .text = "&Undo", .keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {.name = "RedoAction",
         .text = "&Redo",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}},
        {.name = "UndoToLastCorrectAction", .text = "Undo to &Last Correct Position"},
        {.name = "CopyAction", .text = "&Copy", .keys = {QKeySequence::Copy}, .rule = Boards},
        {.name = "CopyAllAction",
         .text = "Copy &All Boards",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         .rule = Boards},
        {.name = "PasteAction", .text = "&Paste", .keys = {QKeySequence::Paste}, .rule = Boards},
        // Game (the Restart button's menu)
        {.name = "RestartAction", .text = "Restart", .icon = QStyle::SP_BrowserReload},
        {.name = "LockNumbers1", .text = "Lock Numbers", .rule = Boards},
        {.name = "UnlockNumbers1", .text = "Unlock Numbers", .rule = Boards},
        {.name = "SetNumbers1", .text = "Set Numbers", .rule = Boards},
        {.name = "ShowLabels1", .text = "Show Labels"},
        {.name = "HelpmeSolveit1", .text = "Help me Solve it"},
        {.name = "HintAction",
         .text = "&Hint",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_H)},
         .toolTip = "The next step in words (Ctrl+H)",
         .rule = Boards},
        // Applying waits for a hint to apply; the hint panel says when there is one.
        {.name = "ApplyHintAction",
         .text = "&Apply Hint",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)}},
        {.name = "PauseAction",
         .text = "&Pause",
         .keys = {QKeySequence(Qt::Key_Pause), QKeySequence(Qt::Key_Space)},
         .checkable = true},
        {.name = "NotesModeAction",
         .text = "&Notes Mode",
         .keys = {QKeySequence(Qt::Key_N)},
         .checkable = true},
        {.name = "ClearNotesAction", .text = "&Clear Notes When a Value Is Entered", .checkable = true},
        {.name = "StatisticsAction", .text = "S&tatistics"},
        // Puzzle: New Puzzle may also start from a layout the player chooses.
        {.name = "NewPuzzleAction", .text = "&New Puzzle..."},
        {.name = "CheckPuzzleAction", .text = "&Check Puzzle", .rule = Boards},
        {.name = "ShowMistakesAction", .text = "Show &Mistakes", .rule = Boards},
        // View
        {.name = "ZoomInAction",
         .text = "Zoom &In",
         .keys = {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
        {.name = "ZoomOutAction", .text = "Zoom &Out", .keys = {QKeySequence::ZoomOut}},
        {.name = "ActualSizeAction", .text = "&Actual Size", .keys = {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {.name = "FitAction", .text = "&Fit to Window", .keys = {QKeySequence(Qt::CTRL | Qt::Key_9)}},
        {.name = "HighlightAction", .text = "&Highlight Same Value", .checkable = true},
        {.name = "ShowRegionsAction", .text = "Show &Regions", .checkable = true},
        // Off, entries look like givens, as in older versions.
        {.name = "EntryInkAction", .text = "&Entries in Blue", .checkable = true},
        // Help
        {.name = "ManualAction", .text = "Quadrel &Manual", .keys = helpKeys},
        {.name = "KeysAction", .text = "&Keys and Mouse"},
        {.name = "AboutAction", .text = "&About", .icon = QStyle::SP_MessageBoxInformation},
    };
}

} // namespace quadrel
