// The Puzzle menu: a new puzzle for the open layout, a check of how many solutions the
// givens have, and the entries that differ from the one solution. Counting and making run
// off the window thread behind a progress window, on a copy of the game.
#pragma once

#include "engine/Engine.h"
#include "model/LayoutModel.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QUndoStack;

namespace quadrel {

class BoardSurface;
class ActionFactory;
class Prompts;

// What the givens of a game allow.
struct PuzzleVerdict
{
    enum Kind
    {
        Unique,
        Several,
        None,
        Contradiction, // the givens break a rule already
        Cancelled,
        TooLarge, // more than the solver takes on; reason says why
    } kind = None;
    QString reason;                // "the puzzle has ...", in plain words
    QString rating;                // with Unique and rating asked for: "easy" ... "beyond"
    bool fromLocks = false;        // the givens are the locked values, not every filled one
    std::vector<CellRef> mistakes; // with Unique and mistakes asked for
    std::vector<int> solution;     // with Unique: one value per physical cell, as MapPuzzleCells numbers them
};

// Every unlocked filled cell whose value differs from solution, one copy per physical cell.
std::vector<CellRef> FindMistakes(const Layout& layout, const std::vector<int>& solution);

// Counts the solutions of the layout's givens (the locked values, else every filled value),
// component by component; the search hears cancel as it goes. With rate, a unique puzzle
// is rated; with findMistakes, every unlocked filled cell that differs from the unique
// solution is listed, one copy per physical cell.
PuzzleVerdict JudgePuzzle(const Layout& layout, bool rate, bool findMistakes,
                          const std::function<void(int done, int total)>& report,
                          const std::atomic<bool>& cancel);

class PuzzleActions : public QObject
{
    Q_OBJECT

public:
    // maybeSave offers to save unsaved changes and is false when the user cancels;
    // replaceGame installs a new puzzle in place of the open game.
    PuzzleActions(Layout& layout, BoardSurface& surface, Prompts& prompts, ActionFactory& actions,
                  QMainWindow& window, std::function<bool()> maybeSave,
                  std::function<void(Layout&&)> replaceGame);

    QMenu* menu() const { return m_menu; }
    // Enabled while a layout is open; New Puzzle also while it can ask for one.
    void updateActions();
    // Without a layout open, New Puzzle asks chooser for one to make the puzzle on.
    void setLayoutChooser(std::function<std::optional<Layout>()> chooser)
    {
        m_chooseLayout = std::move(chooser);
    }
    // Every New Puzzle after this uses seed; without one, each takes its own from the clock.
    void setSeed(std::optional<std::uint64_t> seed) { m_seed = seed; }

    void newPuzzle();
    void checkPuzzle();
    void showMistakes();
    // Undoes back to the last position where every entry agrees with the one solution.
    void undoToLastCorrect(QUndoStack& undo);

private:
    QAction* addAction(const char* name, void (PuzzleActions::*handler)());
    // JudgePuzzle behind the progress window; nothing without boards or when the user
    // cancelled.
    std::optional<PuzzleVerdict> examine(bool rate, bool findMistakes);
    void tell(const QString& text);

    Layout& m_layout;
    BoardSurface& m_surface;
    Prompts& m_prompts;
    ActionFactory& m_actions;
    QMainWindow& m_window;
    std::function<bool()> m_maybeSave;
    std::function<void(Layout&&)> m_replaceGame;
    std::function<std::optional<Layout>()> m_chooseLayout;
    std::optional<std::uint64_t> m_seed;
    QMenu* m_menu = nullptr;
    // Counts the changes of the game: a result for a game changed meanwhile is dropped.
    std::uint64_t m_changes = 0;
    QString m_told; // the status text shown last, while the game has not changed
};

} // namespace quadrel
