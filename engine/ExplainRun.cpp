// The explain run: the chain one finding at a time, in the order of the table.
#include "engine/Chain.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>

namespace quadrel::detail {

// The index of a value that has neither a cell holding it nor a candidate cell in unit u,
// -1 for none.
int Chain::Impossible(int u) const
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    const Mask low = Low(m);
    Mask covered = 0;
    for (int i = 0; i < m; ++i) {
        const int c = members[i];
        const std::int32_t w = ValueOf(c);
        if (w == 0)
            covered |= Word(c) & low;
        else if (w >= 1 && w <= m)
            covered |= Mask{1} << (w - 1);
    }
    return covered == low ? -1 : Lowest(low & ~covered);
}

ExplainedStep Chain::Describe(const Finding& finding) const
{
    ExplainedStep step;
    step.Kind = finding.kind;
    step.Unit = finding.unit;
    for (Mask r = finding.values; r != 0; r &= r - 1)
        step.Values.push_back(Lowest(r) + 1);
    for (const int c : finding.cells)
        step.Cells.push_back({board_[c], x_[c], y_[c]});
    if (finding.placed >= 0) {
        const int c = finding.placed;
        step.Placed.push_back({{board_[c], x_[c], y_[c]}, Lowest(finding.values) + 1});
    }
    for (const auto& [c, v] : finding.removed)
        step.Removed.push_back({{board_[c], x_[c], y_[c]}, v + 1});
    return step;
}

std::vector<ExplainedStep> Chain::Explain(const Layout& layout, bool fromValues, const StepFilter* enough)
{
    std::vector<ExplainedStep> steps;
    if (!cellsHeld_ || !unitsHeld_)
        return steps;
    activeBlocks_.clear();
    for (int k = 0; k < static_cast<int>(active_.size()); ++k)
        Activate(k);
    const int units = static_cast<int>(kind_.size());
    activeUnits_.resize(static_cast<std::size_t>(units));
    std::iota(activeUnits_.begin(), activeUnits_.end(), 0);
    activeLinks_.resize(links_.size());
    std::iota(activeLinks_.begin(), activeLinks_.end(), 0);
    Start(layout, fromValues);
    sync_ = 0;
    SyncLinks();
    LinkCopies();
    std::vector<char> placed(board_.size(), 0);
    // A single places its value in every copy of the cell.
    auto place = [&](auto& self, int c) -> void {
        if (placed[static_cast<std::size_t>(c)] != 0)
            return;
        placed[static_cast<std::size_t>(c)] = 1;
        for (const int o : CopiesOf(c))
            self(self, o);
    };
    std::vector<Finding> found;
    // A unit that has lost every place for a value ends the run.
    auto contradiction = [&](int u) {
        const int v = Impossible(u);
        if (v < 0)
            return false;
        found.clear();
        StartRecording(&found);
        Found(Technique::Contradiction, u, Mask{1} << v, Low(SizeOf(u)));
        for (int i = 0; i < SizeOf(u); ++i)
            Clear(MembersOf(u)[i], Low(SizeOf(u)));
        StopRecording();
        steps.push_back(Describe(found.front()));
        return true;
    };
    // A step reads only its unit (a fish search: the lines of its kind on its board), so one
    // that found nothing stays quiet until a label there goes. The waiting pairs of step and
    // unit sit in a queue in chain order, so the first that finds something is taken each
    // time without walking the quiet ones again.
    // A unit whose cells are all open and still hold every value gives no row a step (no
    // cell or value is down to a few places, no value is confined to a part of it): it waits
    // only once it loses a label. So the empty boards of a large layout cost no search.
    std::vector<char> untouched(static_cast<std::size_t>(units), 0);
    for (int u = 0; u < units; ++u) {
        const Mask all = Low(SizeOf(u));
        const int* members = MembersOf(u);
        bool open = true;
        for (int i = 0; i < SizeOf(u) && open; ++i)
            open = IsEmpty(members[i]) && (Word(members[i]) & all) == all;
        untouched[static_cast<std::size_t>(u)] = open ? 1 : 0;
    }
    std::vector<char> waiting(static_cast<std::size_t>(ChainStepCount) * static_cast<std::size_t>(units), 0);
    std::vector<int> order;
    for (std::size_t i = 0; i < waiting.size(); ++i)
        if (untouched[i % static_cast<std::size_t>(units)] == 0) {
            waiting[i] = 1;
            order.push_back(static_cast<int>(i));
        }
    std::priority_queue<int, std::vector<int>, std::greater<>> queue(std::greater<>{}, std::move(order));
    auto wait = [&](int step, int u) {
        const auto i =
            static_cast<std::size_t>(step) * static_cast<std::size_t>(units) + static_cast<std::size_t>(u);
        if (waiting[i] == 0) {
            waiting[i] = 1;
            queue.push(static_cast<int>(i));
        }
    };
    std::vector<int> firstLine(first_.size() * 2, -1);
    for (int u = units - 1; u >= 0; --u)
        if (IsLine(u))
            firstLine[static_cast<std::size_t>(board_[MembersOf(u)[0]] * 2 +
                                               kind_[static_cast<std::size_t>(u)] - 1)] = u;
    // A unit lost a label: wake the steps that read it.
    auto wake = [&](int u) {
        const int board = board_[MembersOf(u)[0]];
        for (const ChainStep& step : ChainSteps) {
            const int row = RowOf(step);
            switch (step.reads) {
            case Reads::Unit:
                wait(row, u);
                break;
            case Reads::Lines:
                if (IsLine(u))
                    for (int line = firstLine[static_cast<std::size_t>(
                             board * 2 + kind_[static_cast<std::size_t>(u)] - 1)];
                         line >= 0; line = next_[static_cast<std::size_t>(line)])
                        wait(row, line);
                break;
            case Reads::Board:
                for (int other = 0; other < units; ++other)
                    if (board_[MembersOf(other)[0]] == board)
                        wait(row, other);
                break;
            }
        }
    };
    bool broken = false;
    for (int u = 0; u < units && !broken; ++u)
        broken = contradiction(u);
    std::vector<int> touched;
    while (!broken && !queue.empty()) {
        const int i = queue.top();
        queue.pop();
        waiting[static_cast<std::size_t>(i)] = 0;
        found.clear();
        StartRecording(&found);
        const ChainStep& step = ChainSteps[i / units];
        const int u = i % units;
        step.finder(*this, step, u);
        StopRecording();
        touched.clear();
        for (const Finding& finding : found) {
            const bool fresh = finding.placed >= 0 && placed[static_cast<std::size_t>(finding.placed)] == 0;
            if (!fresh && finding.removed.empty())
                continue;
            if (finding.placed >= 0)
                place(place, finding.placed);
            for (const auto& removal : finding.removed)
                for (int k = cellUnitStart_[removal.first]; k < cellUnitStart_[removal.first + 1]; ++k)
                    touched.push_back(cellUnits_[static_cast<std::size_t>(k)]);
            steps.push_back(Describe(finding));
            if (enough != nullptr && (*enough)(steps.back())) {
                // The caller has what it needs: the rest of the chain is never explained.
                broken = true;
                break;
            }
        }
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (const int u : touched)
            wake(u);
        for (std::size_t k = 0; k < touched.size() && !broken; ++k)
            broken = contradiction(touched[k]);
    }
    recordLevel_ = -1; // the words and the sync record no longer follow from the values
    std::fill(active_.begin(), active_.end(), 0);
    activeBlocks_.clear();
    ForgetCopies();
    return steps;
}

} // namespace quadrel::detail
