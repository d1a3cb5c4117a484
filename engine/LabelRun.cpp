// The label run: the chain over the blocks an entry can reach, its link syncs and their
// record, and the labels written back.
#include "engine/Chain.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <numeric>

namespace quadrel::detail {

Chain::Chain(const Layout& layout) : CandidateWords(layout)
{
    if (!cellsHeld_)
        return;
    const std::size_t units = kind_.size();
    active_.assign(blockUnitStart_.empty() ? 0 : blockUnitStart_.size() - 1, 0);
    marks_.assign(board_.size(), 0);
    for (auto& guard : guards_)
        guard.assign(units, 0);
    quietFish_.assign(units * static_cast<std::size_t>(stride_) * FishRows, 0);
    record_.assign(static_cast<std::size_t>(MaxSyncs) * links_.size() * 2, 0);
}

// Sets the active blocks' words and forgets the steps' quiet runs there.
void Chain::Start(const Layout& layout, bool fromValues)
{
    Load(layout, activeBlocks_, fromValues);
    const auto stride = static_cast<std::size_t>(stride_);
    for (const int k : activeBlocks_)
        for (int i = blockUnitStart_[static_cast<std::size_t>(k)];
             i < blockUnitStart_[static_cast<std::size_t>(k) + 1]; ++i) {
            const auto u = static_cast<std::size_t>(blockUnits_[static_cast<std::size_t>(i)]);
            for (auto& guard : guards_)
                guard[u] = 0;
            std::fill_n(quietFish_.begin() + static_cast<std::ptrdiff_t>(u * stride * FishRows),
                        stride * FishRows, 0u);
        }
}

BoardChanges Chain::Relabel(Layout& layout, int level, const std::vector<int>* changed)
{
    assert(first_.size() == layout.Boards.size() || !cellsHeld_);
    BoardChanges changes;
    if (!cellsHeld_)
        return changes;
    if (!unitsHeld_)
        level = 0;
    std::vector<int> wanted;
    if (changed == nullptr || level != recordLevel_) {
        wanted.resize(active_.size());
        std::iota(wanted.begin(), wanted.end(), 0);
    } else {
        for (const int b : *changed)
            wanted.push_back(blockOf_[static_cast<std::size_t>(b)]);
    }
    std::stable_sort(wanted.begin(), wanted.end(), [this](int a, int b) {
        return componentOf_[static_cast<std::size_t>(a)] < componentOf_[static_cast<std::size_t>(b)];
    });
    for (std::size_t i = 0; i < wanted.size();) {
        activeBlocks_.clear();
        const int component = componentOf_[static_cast<std::size_t>(wanted[i])];
        for (; i < wanted.size() && componentOf_[static_cast<std::size_t>(wanted[i])] == component; ++i)
            Activate(wanted[i]);
        while (!Run(layout, level)) {
        }
        Store(layout, &changes.Labels);
        for (const int k : activeBlocks_)
            active_[static_cast<std::size_t>(k)] = 0;
    }
    activeBlocks_.clear();
    recordLevel_ = level;
    std::sort(changes.Labels.begin(), changes.Labels.end());
    return changes;
}

void Chain::RunStep(Layout& layout, void (*technique)(Chain& chain, int unit), int u)
{
    if (!cellsHeld_ || !unitsHeld_ || u < 0 || u >= static_cast<int>(kind_.size()))
        return;
    activeBlocks_.clear();
    for (int k = 0; k < static_cast<int>(active_.size()); ++k)
        Activate(k);
    Start(layout, false);
    technique(*this, u);
    recordLevel_ = -1; // the labels no longer follow from the values
    Store(layout, nullptr);
    std::fill(active_.begin(), active_.end(), 0);
}

void Chain::Activate(int block)
{
    if (active_[static_cast<std::size_t>(block)] != 0)
        return;
    active_[static_cast<std::size_t>(block)] = 1;
    activeBlocks_.push_back(block);
}

// The chain on the active blocks, false when a block had to be taken in: then it starts
// over. The steps walk the units in table order within each block; as no step reads
// across blocks, the order of the blocks does not matter.
bool Chain::Run(const Layout& layout, int level)
{
    activeUnits_.clear();
    activeLinks_.clear();
    for (const int k : activeBlocks_) {
        activeUnits_.insert(activeUnits_.end(),
                            blockUnits_.begin() + blockUnitStart_[static_cast<std::size_t>(k)],
                            blockUnits_.begin() + blockUnitStart_[static_cast<std::size_t>(k) + 1]);
        activeLinks_.insert(activeLinks_.end(),
                            blockLinks_.begin() + blockLinkStart_[static_cast<std::size_t>(k)],
                            blockLinks_.begin() + blockLinkStart_[static_cast<std::size_t>(k) + 1]);
    }
    // A cell shared by more than two boards meets its links in their order.
    std::sort(activeLinks_.begin(), activeLinks_.end());
    activeLinks_.erase(std::unique(activeLinks_.begin(), activeLinks_.end()), activeLinks_.end());
    Start(layout, true);
    sync_ = 0;
    if (level < static_cast<int>(TechniqueLevel::Singles))
        return SyncLinks();
    for (int pass = 0; pass < ChainPasses; ++pass)
        for (const ChainStep& step : ChainSteps) {
            if (static_cast<int>(step.level) > level)
                break;
            if (!Phase(step, guards_[static_cast<std::size_t>(RowOf(step))]))
                return false;
        }
    ClearImpossible();
    return SyncLinks();
}

// One step on every active unit (a step reading lines: on every line), then the link sync.
// A unit whose reads are as they were after the step's last run there, when that run
// changed nothing, is skipped: it would make the same removals again. The version reader
// is chosen once per phase, not per unit: this loop is the label run's hottest.
bool Chain::Phase(const ChainStep& step, std::vector<std::uint32_t>& guard)
{
    switch (step.reads) {
    case Reads::Unit:
        GuardedPhase(step, guard, [this](int u) { return UnitVersion(u); });
        break;
    case Reads::Lines:
        GuardedPhase(step, guard, [this](int u) { return ChainVersion(u); });
        break;
    case Reads::Board:
        GuardedPhase(step, guard, [this](int u) { return BoardVersion(u); });
        break;
    }
    return SyncLinks();
}

template <class ReadVersion>
void Chain::GuardedPhase(const ChainStep& step, std::vector<std::uint32_t>& guard, ReadVersion read)
{
    const bool linesOnly = step.reads == Reads::Lines;
    for (const int u : activeUnits_) {
        if (linesOnly && !IsLine(u))
            continue;
        std::uint32_t& last = guard[static_cast<std::size_t>(u)];
        const std::uint32_t before = read(u);
        if (before == last)
            continue;
        step.finder(*this, step, u);
        const std::uint32_t after = read(u);
        last = after == before ? after : 0;
    }
}

// Both copies of every shared cell keep only what both hold: a value leaves both when
// either lacks it, and one beyond the other board's symbols leaves this one. A copy on a
// block outside the run is taken from the record, and what would reach it is checked
// against what reached it then.
bool Chain::SyncLinks()
{
    Mask* record = record_.data() + static_cast<std::size_t>(sync_++) * links_.size() * 2;
    for (const int p : activeLinks_) {
        const LinkPair& link = links_[static_cast<std::size_t>(p)];
        Mask* was = record + static_cast<std::size_t>(p) * 2;
        const bool aOn = Active(link.a);
        const bool bOn = Active(link.b);
        const Mask a = aOn ? Word(link.a) : was[0];
        const Mask b = bOn ? Word(link.b) : was[1];
        const Mask keepA = a & b & link.common;
        const Mask keepB = b & (a | ~link.common);
        if (!aOn && keepA != (a & was[1] & link.common)) {
            Activate(blockOf_[board_[link.a]]);
            return false;
        }
        if (!bOn && keepB != (b & (was[0] | ~link.common))) {
            Activate(blockOf_[board_[link.b]]);
            return false;
        }
        if (aOn) {
            was[0] = a;
            Clear(link.a, a & ~keepA);
        }
        if (bOn) {
            was[1] = b;
            Clear(link.b, b & ~keepB);
        }
    }
    return true;
}

// Writes the active blocks' words back as flags and lists; changed receives the boards
// where some flag differs.
void Chain::Store(Layout& layout, std::vector<int>* changed)
{
    for (const int k : activeBlocks_)
        for (int i = blockBoardStart_[static_cast<std::size_t>(k)];
             i < blockBoardStart_[static_cast<std::size_t>(k) + 1]; ++i) {
            const int b = blockBoards_[static_cast<std::size_t>(i)];
            Board& board = layout.Boards[static_cast<std::size_t>(b)];
            const int s = size_[static_cast<std::size_t>(b)];
            bool differs = false;
            for (int x = 0; x < s; ++x)
                for (int y = 0; y < s; ++y) {
                    CandidateSet& record =
                        board.Candidates[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                    const Mask mask = Word(Cell(b, x, y));
                    std::int32_t values[MaxSymbols];
                    std::size_t n = 0;
                    for (int v = 0; v < s; ++v) {
                        const auto flag = static_cast<Byte>((mask >> v) & 1u);
                        differs = differs || record.Flags[static_cast<std::size_t>(v)] != flag;
                        record.Flags[static_cast<std::size_t>(v)] = flag;
                        if (flag != 0)
                            values[n++] = v + 1;
                    }
                    record.List.assign(values, values + n);
                    record.Count = static_cast<std::int32_t>(n);
                }
            if (differs && changed != nullptr)
                changed->push_back(b);
        }
}

std::uint32_t Chain::ChainVersion(int u) const
{
    std::uint32_t total = 0;
    for (int line = u; line >= 0; line = next_[static_cast<std::size_t>(line)])
        total += UnitVersion(line);
    return total;
}

// The versions of the board's candidate values: they advance whenever a label there goes.
std::uint32_t Chain::BoardVersion(int u) const
{
    const auto b = static_cast<std::size_t>(board_[MembersOf(u)[0]]);
    std::uint32_t total = 0;
    for (std::size_t v = 0; v < static_cast<std::size_t>(stride_); ++v)
        total += ValueVersion(static_cast<int>(b), static_cast<int>(v));
    return total;
}

// A unit where some value has neither a cell holding it nor a candidate cell is
// impossible: every label of its cells goes.
void Chain::ClearImpossible()
{
    for (const int u : activeUnits_)
        if (Impossible(u) >= 0)
            for (int i = 0; i < SizeOf(u); ++i)
                Clear(MembersOf(u)[i], Low(SizeOf(u)));
}

// The chain of a layout, built when the layout has none (after a load, a copy or a change
// of its boards).
Chain& ChainOf(Layout& layout)
{
    if (layout.UnitTable.empty() && !layout.Boards.empty()) {
        if (layout.HasCustomRegions != 0)
            BuildRegionMembership(layout);
        BuildUnits(layout);
    }
    auto* chain = dynamic_cast<Chain*>(layout.Derived.get());
    if (chain == nullptr) {
        auto made = std::make_unique<Chain>(layout);
        chain = made.get();
        layout.Derived.reset(std::move(made));
    }
    return *chain;
}

BoardChanges Relabel(Layout& layout, int level, const std::vector<int>* changed)
{
    return ChainOf(layout).Relabel(layout, level, changed);
}

void RunStep(Layout& layout, void (*technique)(Chain& chain, int unit), int unit)
{
    ChainOf(layout).RunStep(layout, technique, unit);
}

std::vector<ExplainedStep> Explain(const Layout& layout, bool fromValues, const StepFilter* enough)
{
    // A chain of its own: the layout's kept one stays as the label run left it.
    return Chain(layout).Explain(layout, fromValues, enough);
}

} // namespace quadrel::detail
