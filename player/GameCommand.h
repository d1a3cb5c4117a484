// One undoable change of the game: the cells it changed, before and after. It holds data
// only; whoever pushes it says how the cells are put back (the session, which derives the
// labels again from them).
#pragma once

#include "gamerules/GameRules.h"

#include <QUndoCommand>

#include <functional>
#include <vector>

namespace quadrel {

class GameChange : public QUndoCommand
{
public:
    // Puts the cells into their state after the change, or before it.
    using Replay = std::function<void(const std::vector<CellChange>& changes, bool after)>;

    // The change has been made already when the command is pushed.
    GameChange(Replay replay, std::vector<CellChange> changes, const QString& text);

    void undo() override;
    void redo() override;

private:
    Replay m_replay;
    std::vector<CellChange> m_changes;
    bool m_applied = true;
};

} // namespace quadrel
