// The technique chain on bit masks: one word of candidates per cell while the chain runs.
//
// It makes the same reads and the same removals as the flag-by-flag chain, in the same
// order, so it gives the same labels; it only keeps the flags of a cell as one word, lays
// the units, peers and shared cells out as cell numbers once per run, and keeps the
// candidate cells of every value in every row and column current for the fish searches.
// Layouts it cannot hold that way (over 32 symbols, boards or units of other shapes,
// flags other than 0 and 1) take the flag-by-flag chain.
#include "EngineInternal.h"

#include <array>
#include <bit>

namespace quadrel::detail {
namespace {

using Mask = std::uint32_t;

constexpr int MaxSymbols = 32;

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
constexpr std::array<std::uint8_t, 512> SmallCounts = [] {
    std::array<std::uint8_t, 512> table{};
    for (std::size_t m = 1; m < table.size(); ++m)
        table[m] = static_cast<std::uint8_t>(table[m >> 1] + (m & 1u));
    return table;
}();

inline int Count(Mask m)
{
    return m < SmallCounts.size() ? SmallCounts[m] : Bits(m);
}

class MaskChain
{
public:
    MaskChain(Layout& layout, TechniqueLevel level) : layout_(layout), level_(level) {}

    // Takes the layout's flags and tables; false when they do not fit.
    bool Load();
    void Run();
    // SyncLinkedCandidates on the masks.
    void SyncLinks();
    // Writes every cell's flags back and rebuilds its list.
    void Store();

private:
    struct LinkPair
    {
        int a;
        int b;
        Mask common; // the values both boards can hold
        bool sameSize;
    };

    int Cell(int board, int x, int y) const { return first_[board] + x * size_[board] + y; }
    int SizeOf(int u) const { return unitStart_[u + 1] - unitStart_[u]; }
    const int* MembersOf(int u) const { return &members_[static_cast<std::size_t>(unitStart_[u])]; }
    bool IsEmpty(int c) const { return value_[c] == 0; }

    // Candidate cells of value index v in line index of board (bit = index along the line).
    Mask& Line(int board, int kind, int v, int index)
    {
        return lines_[static_cast<std::size_t>(((board * 2 + kind - 1) * stride_ + v) * stride_ + index)];
    }

    bool LoadCells();
    bool LoadUnits();
    void LoadRegions();
    void LoadLinks();

    void Clear(int c, Mask bits);
    void Eliminate(int c, int v);

    std::uint32_t ChainVersion(int u) const;
    template <class Version, class Body>
    void Guarded(std::vector<std::uint32_t>& seen, int u, Version version, Body body);

    void Singles(int u);
    void NakedSubsets(int u);
    bool ApplyNaked(int u, const int* chosen, int n);
    void HiddenSubsets(int u);
    void Intersections(int u);
    void Candidates(int u, Mask* cand) const;
    bool Holds(int u, Mask cells, int x, int y) const;
    void PointFrom(int u);
    template <class Together, class ClearRest> void Claim(int u, Together together, ClearRest clear);
    void ClaimBox(int u);
    void ClaimRegion(int u);
    void Fish(int u, int n);
    void FishEliminate(int board, int kind, int v, Mask bases, Mask cross);
    void ClearImpossible();

    Layout& layout_;
    TechniqueLevel level_;
    int stride_ = 0; // the largest symbol count

    // Per board.
    std::vector<int> first_;
    std::vector<int> size_;

    // Per cell.
    std::vector<CandidateSet*> record_;
    std::vector<Mask> mask_;
    std::vector<std::int32_t> value_;
    std::vector<int> board_;
    std::vector<int> x_;
    std::vector<int> y_;
    std::vector<int> boxOrigin_;                            // the cell number of its box's first cell
    std::vector<const std::vector<std::int32_t>*> regions_; // its region numbers, or nullptr
    std::vector<int> firstRegion_;
    std::vector<Mask> done_;           // values the cell has removed from its peers (see PeerMemo)
    std::vector<std::uint32_t> marks_; // cells marked with mark_ belong to the current set
    std::uint32_t mark_ = 0;
    std::vector<int> cellUnitStart_;
    std::vector<int> cellUnits_;

    // Per unit.
    std::vector<int> unitStart_;
    std::vector<int> members_;
    std::vector<int> kind_;
    std::vector<char> spans_;
    std::vector<int> lineIndex_; // row or column number of a line
    std::vector<int> next_;      // the next line of the same kind on the same board, -1 at the end
    std::vector<Mask> present_;  // per board and line kind, the numbers of its lines in the table
    // Advances with every change of a member's flags: flags only fall during the chain,
    // so an unchanged version means unchanged flags.
    std::vector<std::uint32_t> version_;

    std::vector<int> regionStart_;
    std::vector<int> regionCells_;
    std::vector<LinkPair> links_;
    std::vector<Mask> lines_;
    // Per board and value index, advancing whenever a candidate of that value on that board
    // goes; and per (line, value index, lines - 2) the version at which the fish search
    // from that line last removed nothing (0 for none).
    std::vector<std::uint32_t> valueVersion_;
    std::vector<std::uint32_t> quietFish_;
};

bool MaskChain::Load()
{
    if (!LoadCells() || !LoadUnits())
        return false;
    LoadRegions();
    LoadLinks();
    return true;
}

bool MaskChain::LoadCells()
{
    int total = 0;
    for (const Board& board : layout_.Boards) {
        const int s = board.SymbolCount;
        if (s < 1 || s > MaxSymbols || board.CellsX != s || board.CellsY != s ||
            board.Values.size() != static_cast<std::size_t>(s) ||
            board.Candidates.size() != static_cast<std::size_t>(s) || board.BoxWidthMinus1 < 0 ||
            board.BoxHeightMinus1 < 0 || board.BoxesAcrossMinus1 < 0)
            return false;
        first_.push_back(total);
        size_.push_back(s);
        stride_ = std::max(stride_, s);
        total += s * s;
    }
    const auto cells = static_cast<std::size_t>(total);
    record_.resize(cells);
    mask_.assign(cells, 0);
    value_.resize(cells);
    board_.resize(cells);
    x_.resize(cells);
    y_.resize(cells);
    boxOrigin_.resize(cells);
    regions_.assign(cells, nullptr);
    firstRegion_.assign(cells, 0);
    done_.assign(cells, 0);
    marks_.assign(cells, 0);
    for (int b = 0; b < static_cast<int>(layout_.Boards.size()); ++b) {
        Board& board = layout_.Boards[static_cast<std::size_t>(b)];
        const int s = size_[static_cast<std::size_t>(b)];
        for (int x = 0; x < s; ++x) {
            auto& values = board.Values[static_cast<std::size_t>(x)];
            auto& candidates = board.Candidates[static_cast<std::size_t>(x)];
            if (values.size() != static_cast<std::size_t>(s) ||
                candidates.size() != static_cast<std::size_t>(s))
                return false;
            for (int y = 0; y < s; ++y) {
                const int c = Cell(b, x, y);
                CandidateSet& record = candidates[static_cast<std::size_t>(y)];
                if (record.Flags.size() != static_cast<std::size_t>(s))
                    return false;
                Mask mask = 0;
                for (int k = 0; k < s; ++k) {
                    const Byte flag = record.Flags[static_cast<std::size_t>(k)];
                    if (flag > 1)
                        return false;
                    mask |= static_cast<Mask>(flag) << k;
                }
                record_[c] = &record;
                mask_[c] = mask;
                value_[c] = values[static_cast<std::size_t>(y)];
                board_[c] = b;
                x_[c] = x;
                y_[c] = y;
                const CellPos origin = BoxOrigin(board, x, y);
                boxOrigin_[c] = Cell(b, origin.x, origin.y);
                if (layout_.HasCustomRegions != 0) {
                    const std::vector<std::int32_t>* regions = RegionNumbersOf(layout_, b, x, y);
                    regions_[c] = regions;
                    firstRegion_[c] = regions == nullptr || regions->empty() ? 0 : regions->front();
                }
            }
        }
    }
    return true;
}

bool MaskChain::LoadUnits()
{
    const int units = static_cast<int>(layout_.UnitTable.size());
    std::vector<int> stamp(mask_.size(), -1);
    unitStart_.push_back(0);
    kind_.resize(static_cast<std::size_t>(units));
    spans_.assign(static_cast<std::size_t>(units), 0);
    lineIndex_.assign(static_cast<std::size_t>(units), -1);
    next_.assign(static_cast<std::size_t>(units), -1);
    std::vector<int> count(mask_.size() + 1, 0);
    for (int u = 0; u < units; ++u) {
        const Unit& unit = layout_.UnitTable[static_cast<std::size_t>(u)];
        const int m = static_cast<int>(unit.size());
        if (m < 1 || m > MaxSymbols)
            return false;
        const UnitCell& head = unit.front();
        const int kind = head.UnitKind;
        const bool line = kind == UnitRow || kind == UnitColumn;
        const int index = kind == UnitRow ? head.Y : head.X;
        for (int i = 0; i < m; ++i) {
            const UnitCell& member = unit[static_cast<std::size_t>(i)];
            if (!HasCell(layout_, member.Board, member.X, member.Y) || member.UnitSize != m ||
                member.UnitKind != kind || size_[static_cast<std::size_t>(member.Board)] != m)
                return false;
            const int c = Cell(member.Board, member.X, member.Y);
            if (stamp[static_cast<std::size_t>(c)] == u)
                return false; // a cell twice in one unit
            stamp[static_cast<std::size_t>(c)] = u;
            if (line && (member.Board != head.Board || (kind == UnitRow ? member.X : member.Y) != i ||
                         (kind == UnitRow ? member.Y : member.X) != index))
                return false;
            spans_[static_cast<std::size_t>(u)] |= member.Board != head.Board ? 1 : 0;
            members_.push_back(c);
            ++count[static_cast<std::size_t>(c) + 1];
        }
        unitStart_.push_back(static_cast<int>(members_.size()));
        kind_[static_cast<std::size_t>(u)] = kind;
        if (line)
            lineIndex_[static_cast<std::size_t>(u)] = index;
    }
    // Each line's successor: the nearest later line of its kind on its board. The fish
    // searches take the later lines by number, so they must follow in ascending order.
    std::vector<int> following(layout_.Boards.size() * 2, -1);
    present_.assign(layout_.Boards.size() * 2, 0);
    for (int u = units - 1; u >= 0; --u) {
        const int kind = kind_[static_cast<std::size_t>(u)];
        if (kind != UnitRow && kind != UnitColumn)
            continue;
        const std::size_t key = static_cast<std::size_t>(board_[MembersOf(u)[0]] * 2 + kind - 1);
        int& slot = following[key];
        if (slot >= 0 &&
            lineIndex_[static_cast<std::size_t>(slot)] <= lineIndex_[static_cast<std::size_t>(u)])
            return false;
        next_[static_cast<std::size_t>(u)] = slot;
        slot = u;
        present_[key] |= Mask{1} << lineIndex_[static_cast<std::size_t>(u)];
    }
    // The units of every cell.
    for (std::size_t c = 1; c < count.size(); ++c)
        count[c] += count[c - 1];
    cellUnitStart_ = count;
    cellUnits_.resize(members_.size());
    for (int u = 0; u < units; ++u)
        for (int k = unitStart_[static_cast<std::size_t>(u)]; k < unitStart_[static_cast<std::size_t>(u) + 1];
             ++k)
            cellUnits_[static_cast<std::size_t>(count[static_cast<std::size_t>(members_[k])]++)] = u;
    version_.assign(static_cast<std::size_t>(units), 1);
    return true;
}

// The cells of every custom region that name a cell of the layout, in region order.
void MaskChain::LoadRegions()
{
    if (layout_.HasCustomRegions == 0)
        return;
    regionStart_.push_back(0);
    for (const Region& region : layout_.Regions) {
        for (const RegionCell& cell : region)
            if (HasCell(layout_, cell.Board, cell.X, cell.Y))
                regionCells_.push_back(Cell(cell.Board, cell.X, cell.Y));
        regionStart_.push_back(static_cast<int>(regionCells_.size()));
    }
}

// The shared cells in the order SyncLinkedCandidates visits them.
void MaskChain::LoadLinks()
{
    const int boards = static_cast<int>(std::min(layout_.Boards.size(), layout_.Links.size()));
    for (int b = 0; b < boards; ++b) {
        const BoardLinks& links = layout_.Links[static_cast<std::size_t>(b)];
        for (std::size_t k = 0; k < links.LinkedBoards.size() && k < links.LinkAreas.size(); ++k) {
            const int o = links.LinkedBoards[k] - 1;
            if (!HasBoard(layout_, o))
                continue;
            const SharedArea& area = links.LinkAreas[k];
            const int n = size_[static_cast<std::size_t>(b)];
            const int m = size_[static_cast<std::size_t>(o)];
            // The visited range, cut to the cells of the board: the others are skipped.
            const int x0 = std::max(area.FirstX - 1, 0);
            const int x1 = std::min(n - area.OtherFirstX, n - 1);
            const int y0 = std::max(area.FirstY - 1, 0);
            const int y1 = std::min(n - area.OtherFirstY, n - 1);
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y) {
                    const int x2 = x - area.FirstX + area.OtherFirstX;
                    const int y2 = y - area.FirstY + area.OtherFirstY;
                    if (!HasCell(layout_, o, x2, y2))
                        continue;
                    links_.push_back({Cell(b, x, y), Cell(o, x2, y2), Low(std::min(n, m)), n == m});
                }
        }
    }
}

void MaskChain::Clear(int c, Mask bits)
{
    const Mask removed = mask_[c] & bits;
    if (removed == 0)
        return;
    mask_[c] &= ~removed;
    for (int k = cellUnitStart_[c]; k < cellUnitStart_[c + 1]; ++k)
        ++version_[static_cast<std::size_t>(cellUnits_[k])];
    if (!IsEmpty(c))
        return;
    const int b = board_[c];
    for (Mask r = removed; r != 0; r &= r - 1) {
        const int v = Lowest(r);
        ++valueVersion_[static_cast<std::size_t>(b * stride_ + v)];
        Line(b, UnitRow, v, y_[c]) &= ~(Mask{1} << x_[c]);
        Line(b, UnitColumn, v, x_[c]) &= ~(Mask{1} << y_[c]);
    }
}

// EliminateFromPeers of value index v (row, column, box and custom regions), once per cell
// and value during the chain. The cell itself keeps its flag, as the singles set it again.
void MaskChain::Eliminate(int c, int v)
{
    const Mask bit = Mask{1} << v;
    if ((done_[c] & bit) != 0)
        return;
    done_[c] |= bit;
    auto peer = [&](int p) {
        if (p != c)
            Clear(p, bit);
    };
    const int b = board_[c];
    const int s = size_[static_cast<std::size_t>(b)];
    for (int i = 0; i < s; ++i) {
        peer(Cell(b, i, y_[c]));
        peer(Cell(b, x_[c], i));
    }
    if (layout_.NoStandardBoxes == 0) {
        const Board& board = layout_.Boards[static_cast<std::size_t>(b)];
        const int origin = boxOrigin_[c];
        for (int x = x_[origin]; x <= x_[origin] + board.BoxWidthMinus1 && x < s; ++x)
            for (int y = y_[origin]; y <= y_[origin] + board.BoxHeightMinus1 && y < s; ++y)
                peer(Cell(b, x, y));
    }
    if (regions_[c] == nullptr)
        return;
    for (const std::int32_t r : *regions_[c])
        if (r >= 1 && static_cast<std::size_t>(r) < regionStart_.size())
            for (int k = regionStart_[static_cast<std::size_t>(r - 1)];
                 k < regionStart_[static_cast<std::size_t>(r)]; ++k)
                peer(regionCells_[static_cast<std::size_t>(k)]);
}

void MaskChain::SyncLinks()
{
    for (const LinkPair& link : links_) {
        const Mask a = mask_[link.a];
        const Mask b = mask_[link.b];
        if (link.sameSize && a == b)
            continue;
        // A value leaves both copies when either lacks it; a value beyond the other
        // board's symbols leaves this one.
        Clear(link.a, a & ~(b & link.common));
        Clear(link.b, b & link.common & ~a);
    }
}

std::uint32_t MaskChain::ChainVersion(int u) const
{
    std::uint32_t total = 0;
    for (int line = u; line >= 0; line = next_[static_cast<std::size_t>(line)])
        total += version_[static_cast<std::size_t>(line)];
    return total;
}

// Skips a technique on a unit whose flags are as they were after its last run there,
// when that run changed nothing in the unit: it would make the same removals again.
template <class Version, class Body>
void MaskChain::Guarded(std::vector<std::uint32_t>& seen, int u, Version version, Body body)
{
    std::uint32_t& last = seen[static_cast<std::size_t>(u)];
    const std::uint32_t before = version();
    if (before == last)
        return;
    body();
    const std::uint32_t after = version();
    last = after == before ? after : 0;
}

void MaskChain::Run()
{
    lines_.assign(layout_.Boards.size() * 2 * static_cast<std::size_t>(stride_ * stride_), 0);
    for (int c = 0; c < static_cast<int>(mask_.size()); ++c)
        if (IsEmpty(c))
            for (Mask r = mask_[c]; r != 0; r &= r - 1) {
                const int v = Lowest(r);
                Line(board_[c], UnitRow, v, y_[c]) |= Mask{1} << x_[c];
                Line(board_[c], UnitColumn, v, x_[c]) |= Mask{1} << y_[c];
            }
    const int units = static_cast<int>(kind_.size());
    const std::size_t count = static_cast<std::size_t>(units);
    valueVersion_.assign(layout_.Boards.size() * static_cast<std::size_t>(stride_), 1);
    quietFish_.assign(count * static_cast<std::size_t>(stride_) * 3, 0);
    std::vector<std::uint32_t> singles(count, 0), naked(count, 0), hidden(count, 0), crossing(count, 0);
    std::vector<std::uint32_t> fishes[3] = {std::vector<std::uint32_t>(count, 0),
                                            std::vector<std::uint32_t>(count, 0),
                                            std::vector<std::uint32_t>(count, 0)};
    auto unitVersion = [this](int u) { return [this, u] { return version_[static_cast<std::size_t>(u)]; }; };
    for (int pass = 0; pass < 4; ++pass) {
        for (int u = 0; u < units; ++u)
            Guarded(singles, u, unitVersion(u), [&] { Singles(u); });
        SyncLinks();
        if (level_ < TechniqueLevel::Subsets)
            continue;
        for (int u = 0; u < units; ++u)
            Guarded(naked, u, unitVersion(u), [&] { NakedSubsets(u); });
        SyncLinks();
        for (int u = 0; u < units; ++u)
            Guarded(hidden, u, unitVersion(u), [&] { HiddenSubsets(u); });
        SyncLinks();
        if (level_ < TechniqueLevel::Intersections)
            continue;
        for (int u = 0; u < units; ++u)
            Guarded(crossing, u, unitVersion(u), [&] { Intersections(u); });
        SyncLinks();
        if (level_ < TechniqueLevel::Fish)
            continue;
        for (int n = 2; n <= 4; ++n) {
            for (int u = 0; u < units; ++u)
                if (lineIndex_[static_cast<std::size_t>(u)] >= 0)
                    Guarded(
                        fishes[n - 2], u, [this, u] { return ChainVersion(u); }, [&] { Fish(u, n); });
            SyncLinks();
        }
    }
    ClearImpossible();
}

void MaskChain::Store()
{
    for (std::size_t c = 0; c < mask_.size(); ++c) {
        CandidateSet& record = *record_[c];
        const Mask mask = mask_[c];
        for (std::size_t k = 0; k < record.Flags.size(); ++k)
            record.Flags[k] = static_cast<Byte>((mask >> k) & 1u);
        std::int32_t values[MaxSymbols];
        std::size_t n = 0;
        for (Mask r = mask; r != 0; r &= r - 1)
            values[n++] = Lowest(r) + 1;
        record.List.assign(values, values + n);
        record.Count = static_cast<std::int32_t>(n);
    }
}

// Naked and hidden singles, in member order: a naked single leaves its peers before the
// next member is counted.
void MaskChain::Singles(int u)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    const Mask low = Low(m);
    Mask once = 0; // values counted in at least one cell, and in at least two
    Mask twice = 0;
    for (int i = 0; i < m; ++i) {
        const int c = members[i];
        if (!IsEmpty(c))
            continue;
        const Mask flags = mask_[c] & low;
        twice |= once & flags;
        once |= flags;
        if (flags != 0 && (flags & (flags - 1)) == 0)
            Eliminate(c, Lowest(flags));
    }
    for (Mask single = once & ~twice; single != 0; single &= single - 1) {
        const int j = Lowest(single);
        const Mask bit = Mask{1} << j;
        for (int i = 0; i < m; ++i) {
            const int c = members[i];
            if (IsEmpty(c) && (mask_[c] & bit) != 0) {
                Eliminate(c, j);
                Clear(c, low & ~bit);
            }
        }
    }
}

// Cells with two to n labels, n at a time: the walk jumps between fitting cells, stops a
// branch once its labels number more than n, and takes the cells again after a change.
void MaskChain::NakedSubsets(int u)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    Mask empty = 0;
    for (int i = 0; i < m; ++i)
        if (IsEmpty(members[i]))
            empty |= Mask{1} << i;
    for (int n = 2; n <= 4; ++n) {
        Mask fit = 0;
        Mask labels[MaxSymbols];
        auto take = [&] {
            fit = 0;
            for (Mask rest = empty; rest != 0; rest &= rest - 1) {
                const int i = Lowest(rest);
                const Mask mask = mask_[members[i]];
                const int count = Count(mask);
                if (count < 2 || count > n)
                    continue;
                fit |= Mask{1} << i;
                labels[i] = mask;
            }
        };
        take();
        int chosen[4];
        auto extend = [&](auto& self, int depth, int from, Mask seen) -> void {
            for (int i = from; i < m; ++i) {
                const Mask rest = fit >> i;
                if (Count(rest) < n - depth)
                    return;
                i += Lowest(rest);
                const Mask all = seen | labels[i];
                if (Count(all) > n)
                    continue;
                chosen[depth] = i;
                if (depth + 1 == n) {
                    if (ApplyNaked(u, chosen, n))
                        take();
                } else {
                    self(self, depth + 1, i + 1, all);
                }
            }
        };
        extend(extend, 0, 0, Mask{0});
    }
}

bool MaskChain::ApplyNaked(int u, const int* chosen, int n)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    Mask values = 0;
    Mask inSubset = 0;
    for (int i = 0; i < n; ++i) {
        values |= mask_[members[chosen[i]]];
        inSubset |= Mask{1} << chosen[i];
    }
    if (Count(values) != n)
        return false;
    bool any = false;
    for (int p = 0; p < m; ++p) {
        const int c = members[p];
        if ((inSubset >> p & 1u) != 0 || (mask_[c] & values) == 0)
            continue;
        Clear(c, values);
        any = true;
    }
    return any;
}

// Values whose cells number two to n, n at a time, from the cells the values had when the
// search began; a subset's cells keep only its values.
void MaskChain::HiddenSubsets(int u)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    const Mask low = Low(m);
    Mask positions[MaxSymbols];
    Candidates(u, positions);
    int fitting[MaxSymbols];
    for (int n = 2; n <= 4; ++n) {
        int k = 0;
        for (int v = 0; v < m; ++v) {
            const int count = Count(positions[v]);
            if (count >= 2 && count <= n)
                fitting[k++] = v;
        }
        if (k < n)
            continue;
        auto extend = [&](auto& self, int depth, int from, Mask seen, Mask values) -> void {
            for (int f = from; f < k; ++f) {
                const Mask all = seen | positions[fitting[f]];
                const int together = Count(all);
                if (together > n)
                    continue;
                const Mask with = values | Mask{1} << fitting[f];
                if (depth + 1 < n) {
                    self(self, depth + 1, f + 1, all, with);
                    continue;
                }
                if (together != n)
                    continue;
                for (Mask cells = all; cells != 0; cells &= cells - 1) {
                    const int c = members[Lowest(cells)];
                    if (IsEmpty(c))
                        Clear(c, low & ~with);
                }
            }
        };
        extend(extend, 0, 0, Mask{0}, Mask{0});
    }
}

void MaskChain::Candidates(int u, Mask* cand) const
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    for (int v = 0; v < m; ++v)
        cand[v] = 0;
    for (int i = 0; i < m; ++i) {
        const int c = members[i];
        if (IsEmpty(c))
            for (Mask r = mask_[c] & Low(m); r != 0; r &= r - 1)
                cand[Lowest(r)] |= Mask{1} << i;
    }
}

// Whether one of the unit's cells at the positions in cells lies at (x, y) of its board.
bool MaskChain::Holds(int u, Mask cells, int x, int y) const
{
    const int* members = MembersOf(u);
    for (; cells != 0; cells &= cells - 1) {
        const int c = members[Lowest(cells)];
        if (x_[c] == x && y_[c] == y)
            return true;
    }
    return false;
}

void MaskChain::Intersections(int u)
{
    const int kind = kind_[static_cast<std::size_t>(u)];
    const bool line = kind == UnitRow || kind == UnitColumn;
    const bool spans = spans_[static_cast<std::size_t>(u)] != 0;
    if (kind == UnitBox)
        PointFrom(u);
    if (layout_.NoStandardBoxes == 0 && (line || kind == UnitRegion))
        ClaimBox(u);
    if (kind == UnitRegion && layout_.NoStandardBoxes != 0 && !spans)
        PointFrom(u);
    if (line && layout_.NoStandardBoxes != 0 && layout_.HasCustomRegions != 0 && !spans)
        ClaimRegion(u);
}

// A value whose candidate cells in the unit share a row leaves the rest of that row of the
// board; likewise for a shared column. The unit lies on one board.
void MaskChain::PointFrom(int u)
{
    const int* members = MembersOf(u);
    const int b = board_[members[0]];
    const int s = size_[static_cast<std::size_t>(b)];
    auto any = [](int, int) { return true; };
    Claim(u, any, [&](int v, Mask cells, int first) {
        bool sameX = true;
        bool sameY = true;
        Mask xs = 0; // the columns and rows of the candidate cells
        Mask ys = 0;
        for (Mask r = cells; r != 0; r &= r - 1) {
            const int c = members[Lowest(r)];
            sameX = sameX && x_[c] == x_[first];
            sameY = sameY && y_[c] == y_[first];
            xs |= Mask{1} << x_[c];
            ys |= Mask{1} << y_[c];
        }
        const Mask bit = Mask{1} << v;
        if (sameY)
            for (int x = 0; x < s; ++x)
                if ((xs >> x & 1u) == 0)
                    Clear(Cell(b, x, y_[first]), bit);
        if (sameX)
            for (int y = 0; y < s; ++y)
                if ((ys >> y & 1u) == 0)
                    Clear(Cell(b, x_[first], y), bit);
    });
}

// For every value whose candidate cells in the unit all lie in the group of the first one
// (together(c, first)), calls clear(v, cells, first).
template <class Together, class ClearRest> void MaskChain::Claim(int u, Together together, ClearRest clear)
{
    const int m = SizeOf(u);
    const int* members = MembersOf(u);
    Mask cand[MaxSymbols];
    Candidates(u, cand);
    for (int v = 0; v < m; ++v) {
        const Mask cells = cand[v];
        if (cells == 0)
            continue;
        const int first = members[Lowest(cells)];
        bool one = true;
        for (Mask r = cells; r != 0 && one; r &= r - 1)
            one = together(members[Lowest(r)], first);
        if (one)
            clear(v, cells, first);
    }
}

// A value whose candidate cells in the unit lie in one box leaves the rest of that box.
void MaskChain::ClaimBox(int u)
{
    // The first cell of a box, numbered across all boards, names the box.
    auto together = [this](int c, int first) { return boxOrigin_[c] == boxOrigin_[first]; };
    const int* members = MembersOf(u);
    Claim(u, together, [&](int v, Mask cells, int first) {
        // The candidate cells lie on the box's board, so they are the box cells to keep.
        ++mark_;
        for (Mask r = cells; r != 0; r &= r - 1)
            marks_[static_cast<std::size_t>(members[Lowest(r)])] = mark_;
        const int b = board_[first];
        const Board& board = layout_.Boards[static_cast<std::size_t>(b)];
        const int s = size_[static_cast<std::size_t>(b)];
        const int origin = boxOrigin_[first];
        for (int x = x_[origin]; x <= x_[origin] + board.BoxWidthMinus1 && x < s; ++x)
            for (int y = y_[origin]; y <= y_[origin] + board.BoxHeightMinus1 && y < s; ++y) {
                const int c = Cell(b, x, y);
                if (marks_[static_cast<std::size_t>(c)] != mark_)
                    Clear(c, Mask{1} << v);
            }
    });
}

// A value whose candidate cells in a line lie in one custom region leaves the rest of it.
// A cell outside every region (0) is together with none.
void MaskChain::ClaimRegion(int u)
{
    auto together = [this](int c, int first) {
        return board_[c] == board_[first] && firstRegion_[c] == firstRegion_[first] && firstRegion_[c] != 0;
    };
    Claim(u, together, [this, u](int v, Mask cells, int first) {
        const int r = firstRegion_[first];
        if (r < 1 || static_cast<std::size_t>(r) >= regionStart_.size())
            return;
        for (int k = regionStart_[static_cast<std::size_t>(r - 1)];
             k < regionStart_[static_cast<std::size_t>(r)]; ++k) {
            const int c = regionCells_[static_cast<std::size_t>(k)];
            if (!Holds(u, cells, x_[c], y_[c]))
                Clear(c, Mask{1} << v);
        }
    });
}

// X-Wing, Swordfish and Jellyfish from base line u over the later lines of its kind on its
// board: n lines whose candidate cells of a value meet exactly n cross lines.
void MaskChain::Fish(int u, int n)
{
    const int kind = kind_[static_cast<std::size_t>(u)];
    const int m = SizeOf(u);
    const int b = board_[MembersOf(u)[0]];
    const int i0 = lineIndex_[static_cast<std::size_t>(u)];
    const Mask later = present_[static_cast<std::size_t>(b * 2 + kind - 1)] & ~Low(i0 + 1);
    const int fewest = n == 2 ? 2 : 1;
    for (int v = 0; v < m; ++v) {
        const Mask* lines = &Line(b, kind, v, 0);
        const Mask p0 = lines[i0];
        const int count0 = Count(p0);
        if (count0 < fewest || count0 > n)
            continue;
        // The search reads only the candidates of v on its board: while they stay as they
        // were after a search that removed nothing, it would remove nothing again.
        const std::uint32_t& version = valueVersion_[static_cast<std::size_t>(b * stride_ + v)];
        const std::uint32_t before = version;
        std::uint32_t& quiet = quietFish_[(static_cast<std::size_t>(u) * stride_ + v) * 3 + (n - 2)];
        if (quiet == before)
            continue;
        // The later lines that may take part, taken again after every removal; a line is
        // read when the walk reaches it, as removals change the lines outside the pattern.
        Mask allowed = 0;
        std::uint32_t takenAt = 0;
        auto after = [&](int i) {
            if (takenAt != version) {
                allowed = 0;
                for (Mask r = later; r != 0; r &= r - 1) {
                    const int count = Count(lines[Lowest(r)]);
                    if (count >= fewest && count <= n)
                        allowed |= Mask{1} << Lowest(r);
                }
                takenAt = version;
            }
            const Mask rest = allowed & ~Low(i + 1);
            return rest == 0 ? -1 : Lowest(rest);
        };
        auto eliminate = [&](Mask bases, Mask cross) {
            FishEliminate(b, kind, v, bases | Mask{1} << i0, cross);
        };
        for (int i2 = after(i0); i2 >= 0; i2 = after(i2)) {
            const Mask p1 = lines[i2];
            if (n == 2) {
                if (p0 == p1)
                    eliminate(Mask{1} << i2, p0);
                continue;
            }
            const Mask w1 = p0 | p1;
            if (Count(w1) > n)
                continue;
            for (int i3 = after(i2); i3 >= 0; i3 = after(i3)) {
                const Mask w2 = w1 | lines[i3];
                if (n == 3) {
                    if (Count(w2) == 3)
                        eliminate(Mask{1} << i2 | Mask{1} << i3, w2);
                    continue;
                }
                if (Count(w2) > n)
                    continue;
                for (int i4 = after(i3); i4 >= 0; i4 = after(i4))
                    if (Count(w2 | lines[i4]) == 4)
                        eliminate(Mask{1} << i2 | Mask{1} << i3 | Mask{1} << i4, w2 | lines[i4]);
            }
        }
        quiet = version == before ? before : 0;
    }
}

// Removes value index v from the empty cells of the cross lines outside the base lines.
void MaskChain::FishEliminate(int board, int kind, int v, Mask bases, Mask cross)
{
    const int crossKind = kind == UnitRow ? UnitColumn : UnitRow;
    for (; cross != 0; cross &= cross - 1) {
        const int line = Lowest(cross);
        for (Mask targets = Line(board, crossKind, v, line) & ~bases; targets != 0; targets &= targets - 1) {
            const int k = Lowest(targets);
            Clear(kind == UnitRow ? Cell(board, line, k) : Cell(board, k, line), Mask{1} << v);
        }
    }
}

// A unit where some value has neither a cell holding it nor a candidate cell is
// impossible: every label of its cells goes.
void MaskChain::ClearImpossible()
{
    for (int u = 0; u < static_cast<int>(kind_.size()); ++u) {
        const int m = SizeOf(u);
        const int* members = MembersOf(u);
        const Mask low = Low(m);
        Mask covered = 0;
        for (int i = 0; i < m; ++i) {
            const int c = members[i];
            const std::int32_t w = value_[c];
            if (w == 0)
                covered |= mask_[c] & low;
            else if (w >= 1 && w <= m)
                covered |= Mask{1} << (w - 1);
        }
        if (covered != low)
            for (int i = 0; i < m; ++i)
                Clear(members[i], low);
    }
}

} // namespace

bool RunTechniquesOnMasks(Layout& layout, bool syncLinks, TechniqueLevel level)
{
    MaskChain chain(layout, level);
    if (!chain.Load())
        return false;
    chain.Run();
    if (syncLinks)
        chain.SyncLinks();
    chain.Store();
    return true;
}

} // namespace quadrel::detail
