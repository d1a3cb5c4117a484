#include "gamerules/Hints.h"

#include "engine/GroupExplain.h"
#include "gamerules/BoardGroups.h"
#include "gamerules/GameRules.h"
#include "logic/Ladder.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace quadrel {

namespace {

// The flag of value in cell (x, y) of a grid of labels or marks; null when it has none.
template <class Labels> auto Flag(Labels& grid, int x, int y, int value)
{
    auto& flags = grid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Flags;
    const auto index = static_cast<std::size_t>(value - 1);
    return value >= 1 && index < flags.size() ? &flags[index] : nullptr;
}

// The label is on the screen: the engine keeps it and the player has not struck it out.
bool LabelShown(const Layout& layout, const StepValue& label)
{
    const Board& board = layout.Boards[static_cast<std::size_t>(label.cell.board)];
    const Byte* kept = Flag(board.Candidates, label.cell.x, label.cell.y, label.value);
    const Byte* struck = Flag(board.RemovedMarks, label.cell.x, label.cell.y, label.value);
    return kept && *kept != 0 && !(struck && *struck != 0);
}

int ValueAt(const Layout& layout, const UnitCell& c)
{
    return layout.Boards[static_cast<std::size_t>(c.Board)]
        .Values[static_cast<std::size_t>(c.X)][static_cast<std::size_t>(c.Y)];
}

// Two entries of a unit are one physical cell when a link joins them.
bool SameCell(const Layout& layout, const UnitCell& a, const UnitCell& b)
{
    if (a.Board == b.Board)
        return a.X == b.X && a.Y == b.Y;
    const CellRef other{b.Board, b.X, b.Y};
    const std::vector<CellRef> copies = CellsAndCopies(layout, {{a.Board, a.X, a.Y}});
    return std::find(copies.begin(), copies.end(), other) != copies.end();
}

// A value as the board shows it: its symbol where the board uses symbols.
std::string SymbolWord(const Layout& layout, int board, int value)
{
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    if (b.UseSymbols && value >= 1 && static_cast<std::size_t>(value) <= b.Symbols.size())
        return std::string(1, static_cast<char>(b.Symbols[static_cast<std::size_t>(value - 1)]));
    return std::to_string(value);
}

std::string CellWords(const CellRef& cell)
{
    return "board " + std::to_string(cell.board + 1) + ", row " + std::to_string(cell.y + 1) + ", column " +
           std::to_string(cell.x + 1);
}

// "row 3 of board 1", "region 2"
std::string UnitWords(const Layout& layout, int u)
{
    const UnitCell& head = layout.UnitTable[static_cast<std::size_t>(u)].front();
    const std::string board = " of board " + std::to_string(head.Board + 1);
    switch (head.UnitKind) {
    case UnitRow:
        return "row " + std::to_string(head.Y + 1) + board;
    case UnitColumn:
        return "column " + std::to_string(head.X + 1) + board;
    case UnitBox: {
        const Board& b = layout.Boards[static_cast<std::size_t>(head.Board)];
        const int width = b.BoxWidthMinus1 + 1, height = b.BoxHeightMinus1 + 1;
        return "box " + std::to_string(head.Y / height * std::max(1, b.CellsX / width) + head.X / width + 1) +
               board;
    }
    default: {
        int number = 1;
        for (int k = 0; k < u; ++k)
            number += layout.UnitTable[static_cast<std::size_t>(k)].front().UnitKind == UnitRegion ? 1 : 0;
        return "region " + std::to_string(number);
    }
    }
}

} // namespace

namespace {

// The chain's name of a technique as the ladder spells it: "Naked single", "X-Wing".
std::string ChainTechnique(Technique kind)
{
    std::string name = TechniqueName(kind);
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// The chain's technique nearest to a ladder technique: the same one where the chain has it,
// the plain fish for a finned or sashimi one.
Technique NearestChainTechnique(std::string name)
{
    for (const char* form : {"Finned ", "Sashimi "})
        if (name.rfind(form, 0) == 0)
            name.erase(0, std::string(form).size());
    for (int k = 0; k <= static_cast<int>(Technique::Jellyfish); ++k)
        if (ChainTechnique(static_cast<Technique>(k)) == name)
            return static_cast<Technique>(k);
    return Technique::Contradiction; // "Trial" and what the chain lacks: a value that fails
}

Hint FromChain(const ExplainedStep& step)
{
    return {step, ChainTechnique(step.Kind), {}};
}

// Each physical cell's value on the screen; copies that disagree count as open.
std::vector<int> ScreenValues(const logic::LogicGraph& graph, const Layout& layout)
{
    std::vector<int> values(static_cast<std::size_t>(graph.size()), 0);
    for (int c = 0; c < graph.size(); ++c) {
        int& value = values[static_cast<std::size_t>(c)];
        for (const CellRef& r : graph.copies[static_cast<std::size_t>(c)]) {
            const int v = layout.Boards[static_cast<std::size_t>(r.board)]
                              .Values[static_cast<std::size_t>(r.x)][static_cast<std::size_t>(r.y)];
            value = value == 0 ? v : (v != value ? -1 : value);
        }
        value = std::max(value, 0);
    }
    return values;
}

// The first unit, in the unit table's order, that holds one value twice: "The two 8s in
// row 3 of board 1 cannot both stay."
std::optional<Hint> FindConflictHint(const Layout& layout)
{
    for (std::size_t u = 0; u < layout.UnitTable.size(); ++u) {
        const Unit& unit = layout.UnitTable[u];
        for (std::size_t i = 0; i < unit.size(); ++i)
            for (std::size_t j = i + 1; j < unit.size(); ++j) {
                const int value = ValueAt(layout, unit[i]);
                if (value == 0 || value != ValueAt(layout, unit[j]) || SameCell(layout, unit[i], unit[j]))
                    continue;
                Hint hint;
                hint.technique = "Conflict";
                ExplainedStep& step = hint.step;
                step.Kind = Technique::Contradiction;
                step.Unit = static_cast<int>(u);
                step.Values = {value};
                step.Cells = {{unit[i].Board, unit[i].X, unit[i].Y}, {unit[j].Board, unit[j].X, unit[j].Y}};
                step.Text = "The two " + SymbolWord(layout, unit[i].Board, value) + "s in " +
                            UnitWords(layout, static_cast<int>(u)) + " cannot both stay.";
                return hint;
            }
    }
    return std::nullopt;
}

// An entry the player made: a value in a cell that is not locked.
bool IsEntry(const Board& board, int x, int y)
{
    return board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0 &&
           board.Locked[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == 0;
}

bool HasEntry(const Board& board)
{
    for (int x = 0; x < board.CellsX; ++x)
        for (int y = 0; y < board.CellsY; ++y)
            if (IsEntry(board, x, y))
                return true;
    return false;
}

// The first entry, in board order, that differs from the one solution of its group's givens:
// "The 4 at board 1, row 1, column 1 is not part of the solution." Applying it clears the
// entry. Only groups that hold entries are solved, each when the walk first reaches it.
std::optional<Hint> FindWrongEntryHint(const Layout& layout, const BoardGroups& groups, bool givensFromLocks)
{
    if (!givensFromLocks)
        return std::nullopt; // every value is a given: none differs from a solution
    std::vector<char> judged(groups.groups.size(), 0);
    std::vector<std::optional<StepValue>> wrong(layout.Boards.size());
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const Board& board = layout.Boards[b];
        if (!HasEntry(board))
            continue;
        const int g = groups.groupOf[b];
        if (judged[static_cast<std::size_t>(g)] == 0) {
            judged[static_cast<std::size_t>(g)] = 1;
            const BoardGroup& group = groups.groups[static_cast<std::size_t>(g)];
            GroupSolutions solutions(layout, group, givensFromLocks);
            if (solutions.Unique())
                for (const int other : group.boards) {
                    const Board& on = layout.Boards[static_cast<std::size_t>(other)];
                    for (int y = 0; y < on.CellsY && !wrong[static_cast<std::size_t>(other)]; ++y)
                        for (int x = 0; x < on.CellsX; ++x) {
                            const CellRef cell{other, x, y};
                            const int value =
                                on.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                            if (IsEntry(on, x, y) && solutions.SolutionAt(cell) != value) {
                                wrong[static_cast<std::size_t>(other)] = StepValue{cell, value};
                                break;
                            }
                        }
                }
        }
        if (!wrong[b])
            continue;
        const auto [cell, value] = *wrong[b];
        Hint hint;
        hint.technique = "Wrong entry";
        ExplainedStep& step = hint.step;
        step.Kind = Technique::Contradiction;
        step.Unit = -1;
        step.Values = {value};
        step.Cells = {cell};
        step.Placed = {{cell, 0}};
        step.Text = "The " + SymbolWord(layout, cell.board, value) + " at " + CellWords(cell) +
                    " is not part of the solution.";
        return hint;
    }
    return std::nullopt;
}

// A label the player struck out on an open cell of the boards.
bool AnyStruck(const Layout& layout, const std::vector<int>& boards)
{
    for (const int b : boards) {
        const Board& board = layout.Boards[static_cast<std::size_t>(b)];
        for (std::size_t x = 0; x < board.RemovedMarks.size() && x < static_cast<std::size_t>(board.CellsX);
             ++x)
            for (std::size_t y = 0;
                 y < board.RemovedMarks[x].size() && y < static_cast<std::size_t>(board.CellsY); ++y) {
                const auto& flags = board.RemovedMarks[x][y].Flags;
                if (board.Values[x][y] != 0)
                    continue;
                for (std::size_t k = 0; k < flags.size(); ++k)
                    if (flags[k] != 0)
                        return true;
            }
    }
    return false;
}

// The ladder one group of boards at a time, and why it found nothing on the groups it was
// asked about.
class GroupLadder
{
public:
    GroupLadder(const Layout& layout, bool givensFromLocks)
        : layout_(layout), givensFromLocks_(givensFromLocks)
    {}

    // The ladder's simplest step on the group as the screen shows it; with findStep false,
    // only what Why needs is looked at.
    std::optional<Hint> Step(const BoardGroup& group, bool findStep = true)
    {
        GroupSolutions solutions(layout_, group, givensFromLocks_);
        // A group nobody has begun (no value, no struck label) has no step to find while it
        // allows more than one solution: the ladder's whole search is spared on empty boards.
        if (!AnyStruck(layout_, group.boards)) {
            if (solutions.Empty() && solutions.ShownCount() >= 2) {
                filled_ = false;
                return std::nullopt;
            }
            if (solutions.Filled() && solutions.ShownCount() == 1)
                return std::nullopt;
        }
        const logic::LogicGraph graph = logic::BuildGraph(layout_, group.boards);
        if (!graph.ok()) {
            cannot_ = cannot_.empty() ? graph.cannot : cannot_;
            return std::nullopt;
        }
        const logic::CandidateState state = logic::StateFromLayout(graph, layout_);
        if (std::string why = logic::FindContradiction(graph, state); !why.empty()) {
            contradiction_ = contradiction_.empty() ? why : contradiction_;
            return std::nullopt;
        }
        if (state.Solved())
            return std::nullopt;
        filled_ = false;
        if (!findStep)
            return std::nullopt;
        if (const auto step = logic::FindSimplestStep(graph, state, [&] { return solutions.Unique(); }))
            return LadderHint(graph, *step);
        return std::nullopt;
    }

    std::string Why() const
    {
        const std::string exhausted = "The techniques are exhausted here: ";
        if (!cannot_.empty())
            return exhausted + cannot_;
        if (!contradiction_.empty())
            return exhausted + "the position contradicts itself. " + contradiction_;
        if (filled_)
            return "Every cell is filled: there is no further step.";
        return exhausted + "the puzzle has more than one solution from this position.";
    }

private:
    const Layout& layout_;
    bool givensFromLocks_ = false;
    std::string cannot_;        // the first group whose links contradict themselves
    std::string contradiction_; // the first group whose state does
    bool filled_ = true;
};

} // namespace

HintSearch SearchHints(const Layout& layout, std::size_t limit)
{
    if (limit == 0)
        return {};
    // What is wrong comes before any technique: a step built on a wrong value only misleads.
    if (std::optional<Hint> conflict = FindConflictHint(layout))
        return {{std::move(*conflict)}, {}};
    const BoardGroups groups = GroupBoards(layout);
    const bool givensFromLocks = puzzles::GivensFromLocks(layout);
    if (std::optional<Hint> wrong = FindWrongEntryHint(layout, groups, givensFromLocks))
        return {{std::move(*wrong)}, {}};

    const bool labelsShown = layout.ShowLabels != 0 || layout.HelpMode != 0;
    auto news = [&](const ExplainedStep& step) {
        if (!step.Placed.empty() || step.Kind == Technique::Contradiction)
            return true;
        return labelsShown && std::any_of(step.Removed.begin(), step.Removed.end(),
                                          [&](const StepValue& r) { return LabelShown(layout, r); });
    };
    // Group by group: the chain's steps the screen lacks or, where the chain has none, the
    // ladder's; each group is explained only as far as the hints asked for need.
    HintSearch found;
    GroupLadder ladder(layout, givensFromLocks);
    std::size_t taken = 0;
    for (const BoardGroup& group : groups.groups) {
        const std::size_t before = found.hints.size();
        for (const ExplainedStep& step : ExplainGroupUntil(
                 layout, group, [&](const ExplainedStep& step) { return news(step) && ++taken == limit; }))
            if (news(step))
                found.hints.push_back(FromChain(step));
        if (found.hints.size() == before)
            if (std::optional<Hint> hint = ladder.Step(group)) {
                found.hints.push_back(std::move(*hint));
                ++taken;
            }
        if (taken >= limit)
            break;
    }
    if (found.hints.empty())
        found.noHint = ladder.Why();
    return found;
}

std::vector<Hint> FindHints(const Layout& layout, std::size_t limit)
{
    return SearchHints(layout, limit).hints;
}

std::vector<ExplainedStep> HintSteps(const Layout& layout, std::size_t limit)
{
    std::vector<ExplainedStep> steps;
    for (Hint& hint : FindHints(layout, limit))
        steps.push_back(std::move(hint.step));
    return steps;
}

std::string NoHintMessage(const Layout& layout)
{
    GroupLadder ladder(layout, puzzles::GivensFromLocks(layout));
    for (const BoardGroup& group : GroupBoards(layout).groups)
        ladder.Step(group, false);
    return ladder.Why();
}

std::vector<Hint> AllHints(const Layout& layout)
{
    std::vector<Hint> hints;
    const logic::LogicGraph graph = logic::BuildGraph(layout);
    logic::CandidateState state;
    if (graph.ok())
        state = logic::StateFromValues(graph, ScreenValues(graph, layout));
    for (const ExplainedStep& step : ExplainSteps(layout)) {
        hints.push_back(FromChain(step));
        if (step.Kind == Technique::Contradiction || !graph.ok())
            continue;
        for (const StepValue& p : step.Placed)
            logic::Place(graph, state, graph.CellAt(p.cell.board, p.cell.x, p.cell.y), p.value);
        for (const StepValue& r : step.Removed)
            state.masks[static_cast<std::size_t>(graph.CellAt(r.cell.board, r.cell.x, r.cell.y))] &=
                ~logic::Bit(r.value);
    }
    if (!graph.ok() || (!hints.empty() && hints.back().step.Kind == Technique::Contradiction))
        return hints;
    for (const logic::LogicStep& step : logic::SolvePath(graph, std::move(state)).steps)
        hints.push_back(LadderHint(graph, step));
    return hints;
}

std::vector<Hint> HintsOfTechnique(const Layout& layout, const std::string& technique)
{
    const logic::LogicGraph graph = logic::BuildGraph(layout);
    if (!graph.ok())
        return {};
    if (const auto step = logic::FindStepOf(graph, logic::StateFromLayout(graph, layout), technique))
        return {LadderHint(graph, *step)};
    return {};
}

Hint LadderHint(const logic::LogicGraph& graph, const logic::LogicStep& step)
{
    Hint hint;
    hint.technique = step.technique;
    ExplainedStep& e = hint.step;
    e.Kind = NearestChainTechnique(step.technique);
    e.Unit = -1; // the ladder's houses are not the unit table's
    e.Text = step.text;
    const auto copies = [&](int cell) -> const std::vector<CellRef>& {
        return graph.copies[static_cast<std::size_t>(cell)];
    };
    for (const int c : step.cells)
        for (const CellRef& r : copies(c))
            e.Cells.push_back({r.board, r.x, r.y});
    std::vector<int> values;
    for (const auto* list : {&step.placed, &step.removed})
        for (const logic::Candidate& v : *list) {
            const CellRef& r = copies(v.cell).front();
            (list == &step.placed ? e.Placed : e.Removed).push_back({r, v.value});
            values.push_back(v.value);
        }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    e.Values = values;
    for (std::size_t i = 0; i < step.links.size(); ++i) {
        const logic::StepLink& link = step.links[i];
        const int node = link.node >= 0 ? link.node : static_cast<int>(i);
        for (const CellRef& r : copies(link.cell))
            hint.links.push_back({r, link.value, link.next == logic::LinkKind::Strong, node, link.branch});
    }
    return hint;
}

std::vector<CellRef> ChangedCells(const ExplainedStep& step)
{
    std::vector<CellRef> changed;
    for (const StepValue& v : step.Placed.empty() ? step.Removed : step.Placed)
        changed.push_back(v.cell);
    if (changed.empty())
        changed = step.Cells;
    return changed;
}

std::vector<CellRef> ReasonCells(const Layout& layout, const ExplainedStep& step)
{
    std::vector<CellRef> cells = step.Cells;
    const bool wholeUnit = step.Kind == Technique::HiddenSingle || step.Kind == Technique::Contradiction;
    if (wholeUnit && step.Unit >= 0 && static_cast<std::size_t>(step.Unit) < layout.UnitTable.size())
        for (const UnitCell& c : layout.UnitTable[static_cast<std::size_t>(step.Unit)]) {
            const CellRef cell{c.Board, c.X, c.Y};
            if (std::find(cells.begin(), cells.end(), cell) == cells.end())
                cells.push_back(cell);
        }
    return cells;
}

bool ApplyStep(Layout& layout, const ExplainedStep& step)
{
    // A single's removals are what its value takes from the peers: entering it does that.
    bool changed = false;
    for (const StepValue& p : step.Placed)
        changed = !SetCellValue(layout, p.cell.board, p.cell.x, p.cell.y, p.value).Values.empty() || changed;
    if (!step.Placed.empty())
        return changed;
    for (const StepValue& r : step.Removed)
        for (const CellRef& copy : CellAndCopies(layout, r.cell.board, r.cell.x, r.cell.y)) {
            Board& board = layout.Boards[static_cast<std::size_t>(copy.board)];
            if (board.Locked[static_cast<std::size_t>(copy.x)][static_cast<std::size_t>(copy.y)] != 0)
                continue;
            if (Byte* struck = Flag(board.RemovedMarks, copy.x, copy.y, r.value); struck && *struck == 0) {
                *struck = 1;
                changed = true;
            }
        }
    return changed;
}

} // namespace quadrel
