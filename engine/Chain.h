// The technique chain's working parts, shared by its translation units: the layout's shape
// as the chain reads it, the working candidate words, and the chain that runs the steps of
// ChainSteps.h over them.
//
// While the chain runs, the candidates of a cell are one word. The tables (cells, units,
// peers, shared cells) are built once per layout and kept in it, with a record of the
// last run: what both copies of every shared cell held at every link sync.
//
// Boards joined by a region that spans them form a block. Within a step nothing reads
// across blocks; only the link syncs between steps do. So a block whose values did not
// change runs exactly as last time for as long as what crosses its links to it does. An
// entry runs only the blocks whose values changed, takes the copies on the other blocks
// from the record, and takes such a block in (starting over) as soon as what would cross
// to it differs from the record. Recompute runs every block and is the reference.
#pragma once

#include "engine/ChainSteps.h"
#include "engine/EngineInternal.h"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace quadrel::detail {

using Mask = std::uint32_t;

inline constexpr int MaxSymbols = 32;

inline Mask Low(int n)
{
    return n >= MaxSymbols ? ~Mask{0} : (Mask{1} << n) - 1;
}

inline int Lowest(Mask m)
{
    return std::countr_zero(m);
}

// Set bits of every 9-bit mask: the masks of boards up to 9x9 fit, and the chain counts
// them more than anything else.
inline constexpr std::array<std::uint8_t, 512> SmallCounts = [] {
    std::array<std::uint8_t, 512> table{};
    for (std::size_t m = 1; m < table.size(); ++m)
        table[m] = static_cast<std::uint8_t>(table[m >> 1] + (m & 1u));
    return table;
}();

inline int Count(Mask m)
{
    return m < SmallCounts.size() ? SmallCounts[m] : std::popcount(m);
}

// The layout's cells, units, regions, shared cells and blocks, numbered for the chain. Built
// once per layout; nothing changes them afterwards.
class ChainShape
{
public:
    explicit ChainShape(const Layout& layout);

protected:
    struct LinkPair
    {
        int a;
        int b;
        Mask common; // the values both boards can hold
    };

    int Cell(int board, int x, int y) const { return first_[board] + x * size_[board] + y; }
    int SizeOf(int u) const { return unitStart_[u + 1] - unitStart_[u]; }
    const int* MembersOf(int u) const { return &members_[static_cast<std::size_t>(unitStart_[u])]; }
    bool IsLine(int u) const { return lineIndex_[static_cast<std::size_t>(u)] >= 0; }
    int BoardOf(int u) const { return board_[MembersOf(u)[0]]; }
    bool PointsInBox(int u) const { return kind_[static_cast<std::size_t>(u)] == UnitBox; }
    bool ClaimsBox(int u) const
    {
        return boxes_ && (IsLine(u) || kind_[static_cast<std::size_t>(u)] == UnitRegion);
    }
    bool PointsInRegion(int u) const
    {
        return kind_[static_cast<std::size_t>(u)] == UnitRegion && !boxes_ &&
               spans_[static_cast<std::size_t>(u)] == 0;
    }
    bool ClaimsRegion(int u) const
    {
        return IsLine(u) && !boxes_ && customRegions_ && spans_[static_cast<std::size_t>(u)] == 0;
    }
    template <class Visit> void ForEachPeer(int c, Visit visit) const;

    // The layout's shape.
    bool cellsHeld_ = false;
    bool unitsHeld_ = false;
    bool boxes_ = true;
    bool customRegions_ = false;
    int stride_ = 0; // the largest symbol count

    // Per board.
    std::vector<int> first_;
    std::vector<int> size_;
    std::vector<int> boxWidth_;
    std::vector<int> boxHeight_;
    std::vector<int> blockOf_;

    // Per cell.
    std::vector<int> board_;
    std::vector<int> x_;
    std::vector<int> y_;
    std::vector<int> boxOrigin_; // the cell number of its box's first cell
    std::vector<int> cellRegionStart_;
    std::vector<int> cellRegions_; // region indexes, ascending
    std::vector<int> firstRegion_; // its first region number, 0 for none
    std::vector<int> cellUnitStart_;
    std::vector<int> cellUnits_;

    // Per unit.
    std::vector<int> unitStart_{0};
    std::vector<int> members_;
    std::vector<int> kind_;
    std::vector<char> spans_;
    std::vector<int> lineIndex_; // row or column number of a line, -1 for other units
    std::vector<int> next_;      // the next line of the same kind on the same board, -1 at the end
    std::vector<Mask> present_;  // per board and line kind, the numbers of its lines in the table

    std::vector<int> regionStart_{0};
    std::vector<int> regionCells_;
    std::vector<LinkPair> links_;

    // Per block: its boards, its units in table order and the links that touch it.
    std::vector<int> blockBoardStart_;
    std::vector<int> blockBoards_;
    std::vector<int> blockUnitStart_;
    std::vector<int> blockUnits_;
    std::vector<int> blockLinkStart_;
    std::vector<int> blockLinks_;
    // Blocks joined by links form a component; nothing reads across components, so each
    // runs on its own, its working set kept small.
    std::vector<int> componentOf_;

private:
    bool BuildCells(const Layout& layout);
    bool BuildUnits(const Layout& layout);
    void BuildRegions(const Layout& layout);
    void BuildLinks(const Layout& layout);
    void BuildBlocks();
};

// Every cell that must differ from c: its row, column, box and regions, c among them.
template <class Visit> void ChainShape::ForEachPeer(int c, Visit visit) const
{
    const int b = board_[c];
    const int s = size_[static_cast<std::size_t>(b)];
    for (int i = 0; i < s; ++i) {
        visit(Cell(b, i, y_[c]));
        visit(Cell(b, x_[c], i));
    }
    if (boxes_) {
        const int origin = boxOrigin_[c];
        for (int x = x_[origin]; x < x_[origin] + boxWidth_[b] && x < s; ++x)
            for (int y = y_[origin]; y < y_[origin] + boxHeight_[b] && y < s; ++y)
                visit(Cell(b, x, y));
    }
    for (int k = cellRegionStart_[c]; k < cellRegionStart_[c + 1]; ++k) {
        const auto r = static_cast<std::size_t>(cellRegions_[static_cast<std::size_t>(k)]);
        for (int i = regionStart_[r]; i < regionStart_[r + 1]; ++i)
            visit(regionCells_[static_cast<std::size_t>(i)]);
    }
}

// The candidate word of every cell while the chain runs, and the only ways to change it:
// Load sets the words of some blocks, Clear takes flags away, Eliminate takes a single's
// value from its peers. Flags only fall between loads, so the versions kept here tell the
// steps when what they read is as it was. While recording (the explain run), every removal
// is noted on the current finding and reaches the linked copies at once; the label run
// leaves the recorder off and lets the link syncs carry removals across.
class CandidateWords : public ChainShape
{
public:
    explicit CandidateWords(const Layout& layout);

protected:
    // A pattern a step found while explaining, with what it removed.
    struct Finding
    {
        Technique kind;
        int unit;
        Mask values;
        std::vector<int> cells;
        int placed = -1;                          // a single's cell
        std::vector<std::pair<int, int>> removed; // cell, value index
    };

    Mask Word(int c) const { return mask_[static_cast<std::size_t>(c)]; }
    bool IsEmpty(int c) const { return value_[static_cast<std::size_t>(c)] == 0; }
    std::int32_t ValueOf(int c) const { return value_[static_cast<std::size_t>(c)]; }
    // Advances with every change of a member's flags.
    std::uint32_t UnitVersion(int u) const { return version_[static_cast<std::size_t>(u)]; }
    // Advances whenever a candidate of value index v on board goes.
    const std::uint32_t& ValueVersion(int board, int v) const
    {
        return valueVersion_[static_cast<std::size_t>(board * stride_ + v)];
    }
    // Candidate cells of value index v in line index of board (bit = index along the line).
    const Mask& Line(int board, int kind, int v, int index) const
    {
        return lines_[LineIndex(board, kind, v, index)];
    }

    // Sets the words of the blocks' cells from the values (every label, then the placed
    // values' removals from their peers) or from the labels as they stand.
    void Load(const Layout& layout, const std::vector<int>& blocks, bool fromValues);
    void Clear(int c, Mask bits);
    void Eliminate(int c, int v);

    // The recorder: findings go to found until StopRecording; copies lists each cell's
    // linked copies.
    void StartRecording(std::vector<Finding>* found) { findings_ = found; }
    void StopRecording() { findings_ = nullptr; }
    bool Recording() const { return findings_ != nullptr; }
    void Found(Technique kind, int u, Mask values, Mask positions, int placed = -1);
    void NoteCell(int c) { findings_->back().cells.push_back(c); }
    void LinkCopies();
    void ForgetCopies() { copies_.clear(); }
    const std::vector<int>& CopiesOf(int c) const { return copies_[static_cast<std::size_t>(c)]; }

private:
    std::size_t LineIndex(int board, int kind, int v, int index) const
    {
        return static_cast<std::size_t>(((board * 2 + kind - 1) * stride_ + v) * stride_ + index);
    }

    std::vector<Mask> mask_;
    std::vector<std::int32_t> value_;
    // Values the cell has removed from its peers: flags only fall during a run and only the
    // removing cell keeps its own, so a second removal would change nothing.
    std::vector<Mask> done_;
    std::vector<std::uint32_t> version_;
    std::vector<Mask> lines_;
    std::vector<std::uint32_t> valueVersion_;

    std::vector<Finding>* findings_ = nullptr;
    std::vector<std::vector<int>> copies_;
};

class Chain final : public DerivedState::Base, public CandidateWords
{
public:
    explicit Chain(const Layout& layout);

    BoardChanges Relabel(Layout& layout, int level, const std::vector<int>* changed);
    void RunStep(Layout& layout, void (*technique)(Chain& chain, int unit), int u);
    std::vector<ExplainedStep> Explain(const Layout& layout, bool fromValues, const StepFilter* enough);

    // The techniques, each on one unit (the fish: from one base line).
    void Singles(const ChainStep& step, int u);
    void NakedSubsets(const ChainStep& step, int u);
    void HiddenSubsets(const ChainStep& step, int u);
    void Intersections(const ChainStep& step, int u);
    void Fish(const ChainStep& step, int u);
    void PointingInBox(int u)
    {
        if (PointsInBox(u))
            PointFrom(u);
    }
    void ClaimingBox(int u)
    {
        if (ClaimsBox(u))
            ClaimBox(u);
    }
    void PointingInRegion(int u)
    {
        if (PointsInRegion(u))
            PointFrom(u);
    }
    void ClaimingRegion(int u)
    {
        if (ClaimsRegion(u))
            ClaimRegion(u);
    }

private:
    void Start(const Layout& layout, bool fromValues);
    bool Active(int c) const { return active_[static_cast<std::size_t>(blockOf_[board_[c]])] != 0; }
    int Impossible(int u) const;
    ExplainedStep Describe(const Finding& finding) const;
    void Activate(int block);
    bool Run(const Layout& layout, int level);
    bool Phase(const ChainStep& step, std::vector<std::uint32_t>& guard);
    template <class ReadVersion>
    void GuardedPhase(const ChainStep& step, std::vector<std::uint32_t>& guard, ReadVersion read);
    bool SyncLinks();
    void Store(Layout& layout, std::vector<int>* changed);
    std::uint32_t ChainVersion(int u) const;
    std::uint32_t BoardVersion(int u) const;

    bool ApplyNaked(const ChainStep& step, int u, const int* chosen, int n);
    void Candidates(int u, Mask* cand) const;
    bool Holds(int u, Mask cells, int x, int y) const;
    void PointFrom(int u);
    template <class Together, class ClearRest> void Claim(int u, Together together, ClearRest clear);
    void ClaimBox(int u);
    void ClaimRegion(int u);
    void FishEliminate(int board, int kind, int v, Mask bases, Mask cross);
    void ClearImpossible();

    // The run: which blocks take part, and their units and links.
    std::vector<char> active_;
    std::vector<int> activeBlocks_;
    std::vector<int> activeUnits_;
    std::vector<int> activeLinks_;

    std::vector<std::uint32_t> marks_; // cells marked with mark_ belong to the current set
    std::uint32_t mark_ = 0;

    // Per row of the chain, the unit versions after its last quiet runs.
    std::array<std::vector<std::uint32_t>, ChainStepCount> guards_;
    // Per (line, value index, fish row) the version at which the fish search from that line
    // last removed nothing (0 for none).
    std::vector<std::uint32_t> quietFish_;

    // Per sync and link: both copies' words as the sync found them in the last run, at the
    // level in recordLevel_ (-1: no record).
    std::vector<Mask> record_;
    int recordLevel_ = -1;
    int sync_ = 0;
};

// The chain of a layout, built when the layout has none.
Chain& ChainOf(Layout& layout);

} // namespace quadrel::detail
