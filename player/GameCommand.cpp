#include "player/GameCommand.h"

namespace quadrel {

GameChange::GameChange(Replay replay, std::vector<CellChange> changes, const QString& text)
    : QUndoCommand(text), m_replay(std::move(replay)), m_changes(std::move(changes))
{}

void GameChange::undo()
{
    m_replay(m_changes, false);
    m_applied = false;
}

void GameChange::redo()
{
    if (m_applied)
        return;
    m_replay(m_changes, true);
    m_applied = true;
}

} // namespace quadrel
