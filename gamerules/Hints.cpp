#include "gamerules/Hints.h"

#include "gamerules/GameRules.h"
#include "logic/Ladder.h"
#include "puzzles/PuzzleCells.h"
#include "puzzles/Solver.h"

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

// The givens' solution when there is exactly one.
struct PuzzleSolution
{
    puzzles::PuzzleCells cells;
    std::vector<int> values; // per physical cell
    bool unique = false;
};

PuzzleSolution SolvePuzzle(const Layout& layout)
{
    PuzzleSolution solution;
    solution.cells = puzzles::MapPuzzleCells(layout);
    const puzzles::Givens givens = puzzles::ReadGivens(solution.cells, layout);
    if (!givens.conflict.empty() || !puzzles::Solver::Refusal(solution.cells).empty())
        return solution;
    // A hint must come at once: a puzzle the search cannot settle quickly counts as not known
    // to have one solution, and its entries are not judged.
    puzzles::SearchLimits limits;
    limits.maxGuesses = 20000;
    const int count = puzzles::Solver(solution.cells).Count(givens.values, 2, &solution.values, &limits);
    solution.unique = count == 1 && !limits.Stopped();
    return solution;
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

// The first entry, in board order, that differs from the puzzle's one solution: "The 4 at
// board 1, row 1, column 1 is not part of the solution." Applying it clears the entry.
std::optional<Hint> FindWrongEntryHint(const Layout& layout, const PuzzleSolution& solution)
{
    if (!solution.unique)
        return std::nullopt;
    for (std::size_t b = 0; b < layout.Boards.size(); ++b) {
        const Board& board = layout.Boards[b];
        for (int y = 0; y < board.CellsY; ++y)
            for (int x = 0; x < board.CellsX; ++x) {
                const CellRef cell{static_cast<int>(b), x, y};
                const int value = board.Values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                const int c = solution.cells.CellAt(cell.board, x, y);
                if (value == 0 || c < 0 ||
                    board.Locked[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0 ||
                    solution.values[static_cast<std::size_t>(c)] == value)
                    continue;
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
    }
    return std::nullopt;
}

} // namespace

std::vector<Hint> FindHints(const Layout& layout, std::size_t limit)
{
    if (limit == 0)
        return {};
    // What is wrong comes before any technique: a step built on a wrong value only misleads.
    if (std::optional<Hint> conflict = FindConflictHint(layout))
        return {std::move(*conflict)};
    const PuzzleSolution solution = SolvePuzzle(layout);
    if (std::optional<Hint> wrong = FindWrongEntryHint(layout, solution))
        return {std::move(*wrong)};

    const bool labelsShown = layout.ShowLabels != 0 || layout.HelpMode != 0;
    auto news = [&](const ExplainedStep& step) {
        if (!step.Placed.empty() || step.Kind == Technique::Contradiction)
            return true;
        return labelsShown && std::any_of(step.Removed.begin(), step.Removed.end(),
                                          [&](const StepValue& r) { return LabelShown(layout, r); });
    };
    std::size_t taken = 0;
    std::vector<ExplainedStep> steps =
        ExplainStepsUntil(layout, [&](const ExplainedStep& step) { return news(step) && ++taken == limit; });
    std::erase_if(steps, [&](const ExplainedStep& step) { return !news(step); });
    std::vector<Hint> hints;
    for (const ExplainedStep& step : steps)
        hints.push_back(FromChain(step));
    if (!hints.empty())
        return hints;
    const logic::LogicGraph graph = logic::BuildGraph(layout);
    if (!graph.ok())
        return hints;
    logic::CandidateState state = logic::StateFromLayout(graph, layout);
    state.uniqueSolution = solution.unique;
    if (const auto step = logic::FindSimplestStep(graph, state))
        hints.push_back(LadderHint(graph, *step));
    return hints;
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
    const std::string exhausted = "The techniques are exhausted here: ";
    const logic::LogicGraph graph = logic::BuildGraph(layout);
    if (!graph.ok())
        return exhausted + graph.cannot;
    const logic::CandidateState state = logic::StateFromLayout(graph, layout);
    if (const std::string why = logic::FindContradiction(graph, state); !why.empty())
        return exhausted + "the position contradicts itself. " + why;
    if (state.Solved())
        return "Every cell is filled: there is no further step.";
    return exhausted + "the puzzle has more than one solution from this position.";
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
