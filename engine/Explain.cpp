// Steps of the chain explained one at a time, each with its sentence from its family's file.
#include "engine/ChainSteps.h"
#include "engine/EngineInternal.h"
#include "engine/GroupExplain.h"
#include "engine/StepWords.h"

#include <algorithm>

namespace quadrel {
namespace {

std::string Sentence(const Layout& layout, const ExplainedStep& step)
{
    const detail::StepWords words = detail::WordsOf(layout, step);
    if (step.Kind == Technique::Contradiction)
        return detail::ContradictionSentence(words);
    return detail::StepOf(step.Kind).sentence(words);
}

} // namespace

const char* TechniqueName(Technique technique)
{
    switch (technique) {
    case Technique::NakedSingle:
        return "naked single";
    case Technique::HiddenSingle:
        return "hidden single";
    case Technique::NakedPair:
        return "naked pair";
    case Technique::NakedTriple:
        return "naked triple";
    case Technique::NakedQuad:
        return "naked quad";
    case Technique::HiddenPair:
        return "hidden pair";
    case Technique::HiddenTriple:
        return "hidden triple";
    case Technique::HiddenQuad:
        return "hidden quad";
    case Technique::Pointing:
        return "pointing";
    case Technique::Claiming:
        return "claiming";
    case Technique::RegionIntersection:
        return "region intersection";
    case Technique::XWing:
        return "X-Wing";
    case Technique::Swordfish:
        return "swordfish";
    case Technique::Jellyfish:
        return "jellyfish";
    case Technique::Contradiction:
        return "contradiction";
    }
    return "";
}

namespace {

std::vector<ExplainedStep> Explained(const Layout& layout, ExplainFrom from, const StepFilter* enough)
{
    const bool fromValues = from == ExplainFrom::Values;
    std::vector<ExplainedStep> steps;
    if (!layout.UnitTable.empty() || layout.Boards.empty()) {
        steps = detail::Explain(layout, fromValues, enough);
        for (ExplainedStep& step : steps)
            step.Text = Sentence(layout, step);
        return steps;
    }
    // A layout made in code may lack its tables; a copy gets them.
    Layout copy = layout;
    if (copy.HasCustomRegions != 0)
        BuildRegionMembership(copy);
    BuildUnits(copy);
    steps = detail::Explain(copy, fromValues, enough);
    for (ExplainedStep& step : steps)
        step.Text = Sentence(copy, step);
    return steps;
}

} // namespace

std::vector<ExplainedStep> ExplainSteps(const Layout& layout, ExplainFrom from)
{
    return Explained(layout, from, nullptr);
}

std::vector<ExplainedStep> ExplainStepsUntil(const Layout& layout, const StepFilter& enough, ExplainFrom from)
{
    return Explained(layout, from, &enough);
}

namespace {

// Where the units of a group's boards, on a layout of their own, stand in the whole layout's
// unit table: a board's rows, columns and boxes in the same order from its first unit, and the
// group's regions in the order of the layout's regions.
class UnitPlaces
{
public:
    UnitPlaces(const Layout& layout, const Layout& alone, const BoardGroup& group)
    {
        const auto isRegion = [](const Unit& unit) { return unit.front().UnitKind == UnitRegion; };
        const auto regionsFrom = [&](const std::vector<Unit>& table) {
            return static_cast<int>(std::partition_point(table.begin(), table.end(),
                                                         [&](const Unit& u) { return !isRegion(u); }) -
                                    table.begin());
        };
        const int wholeRegions = regionsFrom(layout.UnitTable);
        const int aloneRegions = regionsFrom(alone.UnitTable);
        // Each board's units, from its first, as the whole table numbers them.
        int previous = -1;
        for (int u = 0; u < aloneRegions; ++u) {
            const int board = alone.UnitTable[static_cast<std::size_t>(u)].front().Board;
            if (board == previous) {
                places_.push_back(places_.back() + 1);
                continue;
            }
            previous = board;
            const int whole = group.boards[static_cast<std::size_t>(board)];
            places_.push_back(static_cast<int>(
                std::lower_bound(layout.UnitTable.begin(), layout.UnitTable.begin() + wholeRegions, whole,
                                 [](const Unit& unit, int b) { return unit.front().Board < b; }) -
                layout.UnitTable.begin()));
        }
        // A region makes a unit when a cell of it lies on its board: the same ones here and there.
        for (std::size_t k = 0; k < alone.Regions.size(); ++k) {
            if (std::none_of(alone.Regions[k].begin(), alone.Regions[k].end(),
                             [&](const RegionCell& c) { return detail::HasCell(alone, c.Board, c.X, c.Y); }))
                continue;
            const int r = group.regions[k];
            const bool everyRegion =
                layout.UnitTable.size() - static_cast<std::size_t>(wholeRegions) == layout.Regions.size();
            places_.push_back(wholeRegions + (everyRegion ? r : RegionsBefore(layout, r)));
        }
    }

    int operator()(int aloneUnit) const
    {
        return aloneUnit >= 0 && static_cast<std::size_t>(aloneUnit) < places_.size()
                   ? places_[static_cast<std::size_t>(aloneUnit)]
                   : aloneUnit;
    }

private:
    // The regions before r that make a unit (those with a cell on a board).
    static int RegionsBefore(const Layout& layout, int r)
    {
        return static_cast<int>(
            std::count_if(layout.Regions.begin(), layout.Regions.begin() + r, [&](const Region& region) {
                return std::any_of(region.begin(), region.end(), [&](const RegionCell& c) {
                    return detail::HasCell(layout, c.Board, c.X, c.Y);
                });
            }));
    }

    std::vector<int> places_; // per unit of the group's own table
};

} // namespace

std::vector<ExplainedStep> ExplainGroupUntil(const Layout& layout, const BoardGroup& group,
                                             const StepFilter& enough, ExplainFrom from)
{
    if (group.boards.size() == layout.Boards.size())
        return ExplainStepsUntil(layout, enough, from);
    Layout alone = BoardsAlone(layout, group);
    if (alone.HasCustomRegions != 0)
        BuildRegionMembership(alone);
    BuildUnits(alone);
    const UnitPlaces unitOf(layout, alone, group);
    const auto onLayout = [&](ExplainedStep step) {
        const auto board = [&](CellRef& cell) {
            cell.board = group.boards[static_cast<std::size_t>(cell.board)];
        };
        step.Unit = unitOf(step.Unit);
        for (CellRef& cell : step.Cells)
            board(cell);
        for (auto* values : {&step.Placed, &step.Removed})
            for (StepValue& v : *values)
                board(v.cell);
        return step;
    };
    const StepFilter onLayoutEnough = [&](const ExplainedStep& step) { return enough(onLayout(step)); };
    std::vector<ExplainedStep> steps = detail::Explain(alone, from == ExplainFrom::Values, &onLayoutEnough);
    for (ExplainedStep& step : steps) {
        step = onLayout(std::move(step));
        step.Text = Sentence(layout, step);
    }
    return steps;
}

} // namespace quadrel
