#include "tests/reference/ReferenceEngine.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace quadrel::reference {

const char* TechniqueName(int technique)
{
    static const char* const names[TechniqueCount] = {
        "singles",      "naked subsets",      "hidden subsets",  "pointing in box",
        "claiming box", "pointing in region", "claiming region", "X-Wing",
        "Swordfish",    "Jellyfish",          "impossible units"};
    return technique >= 0 && technique < TechniqueCount ? names[technique] : "?";
}

ReferenceEngine::ReferenceEngine(const Layout& layout)
{
    m_.Boards = layout.Boards;
    m_.Links = layout.Links;
    m_.BoardPositions = layout.BoardPositions;
    m_.Regions = layout.Regions;
    m_.HasCustomRegions = layout.HasCustomRegions;
    m_.NoStandardBoxes = layout.NoStandardBoxes;
    m_.Modified = layout.Modified;
    m_.HelpMode = layout.HelpMode;
    m_.ShowLabels = layout.ShowLabels;
    if (m_.HasCustomRegions != 0)
        BuildRegionMembership();
    BuildUnits();
}

void ReferenceEngine::BuildRegionMembership()
{
    regionNumbers_.clear();
    for (const auto& board : m_.Boards)
        regionNumbers_.push_back(MakeGrid(board.CellsX, board.CellsY, std::vector<int>{}));
    for (std::size_t r = 0; r < m_.Regions.size(); ++r)
        for (const RegionCell& c : m_.Regions[r])
            regionNumbers_[c.Board][c.X][c.Y].push_back(static_cast<int>(r) + 1);
}

void ReferenceEngine::BuildUnits()
{
    units_.clear();
    for (int b = 0; b < static_cast<int>(m_.Boards.size()); ++b) {
        const auto& board = m_.Boards[b];
        const int n = board.SymbolCount;
        for (int y = 0; y < n; ++y) {
            RefUnit unit{UnitRow, n, {}};
            for (int x = 0; x < n; ++x)
                unit.cells.push_back({{b, x, y}});
            units_.push_back(unit);
        }
        for (int x = 0; x < n; ++x) {
            RefUnit unit{UnitColumn, n, {}};
            for (int y = 0; y < n; ++y)
                unit.cells.push_back({{b, x, y}});
            units_.push_back(unit);
        }
        if (m_.NoStandardBoxes == 0)
            for (int c = 0; c <= board.BoxesAcrossMinus1; ++c)
                for (int r = 0; r <= board.BoxesDownMinus1; ++r) {
                    const int x0 = c * (board.BoxWidthMinus1 + 1);
                    const int y0 = r * (board.BoxHeightMinus1 + 1);
                    RefUnit unit{UnitBox, n, {}};
                    for (int x = x0; x <= x0 + board.BoxWidthMinus1; ++x)
                        for (int y = y0; y <= y0 + board.BoxHeightMinus1; ++y)
                            unit.cells.push_back({{b, x, y}});
                    units_.push_back(unit);
                }
    }
    if (m_.HasCustomRegions != 0)
        for (const Region& region : m_.Regions) {
            RefUnit unit{UnitRegion, static_cast<int>(region.size()), {}};
            for (const RegionCell& c : region)
                unit.cells.push_back({{c.Board, c.X, c.Y}});
            units_.push_back(unit);
        }

    for (RefUnit& unit : units_)
        for (RefUnitCell& c : unit.cells) {
            c.labels = &m_.Boards[c.board].Candidates[c.x][c.y];
            c.value = &m_.Boards[c.board].Values[c.x][c.y];
        }

    laterLines_.assign(units_.size(), {});
    for (std::size_t u = 0; u < units_.size(); ++u) {
        if (units_[u].cells.empty())
            continue;
        for (std::size_t w = u + 1; w < units_.size(); ++w)
            if (!units_[w].cells.empty() && units_[w].kind == units_[u].kind &&
                units_[w].cells[0].board == units_[u].cells[0].board)
                laterLines_[u].push_back(static_cast<int>(w));
    }
}

// --- Candidate engine -----------------------------------------------------------------

void ReferenceEngine::Clear(int board, int x, int y, int value)
{
    Byte& flag = Flags(board, x, y)[value - 1];
    if (flag != 0 && current_ < TechniqueCount)
        ++fired_[current_];
    flag = 0;
}

void ReferenceEngine::ClearAll(const RefUnitCell& c, int size)
{
    for (int l = 0; l < size; ++l)
        Clear(c.board, c.x, c.y, l + 1);
}

void ReferenceEngine::Recompute()
{
    // Recomputing is no change of the game: the modified flag stays as it was.
    const auto modified = m_.Modified;
    SetCellValue(0, 0, 0, m_.Boards[0].Values[0][0]);
    m_.Modified = modified;
}

void ReferenceEngine::SetCellValue(int board, int x, int y, int value)
{
    if (value > m_.Boards[board].SymbolCount)
        return;
    m_.Modified = 1;
    m_.Boards[board].Values[x][y] = value;
    CopyToLinkedCells(board, x, y, value);
    ResetCandidates();
    ApplyPlacedValues();
    if (m_.HelpMode != 0)
        RunTechniques();
    SyncLinkedCandidates();
    for (int b = 0; b < static_cast<int>(m_.Boards.size()); ++b)
        RebuildBoardLists(b);
}

void ReferenceEngine::CopyToLinkedCells(int board, int x, int y, int value)
{
    const auto& links = m_.Links[board];
    const int n = m_.Boards[board].SymbolCount;
    for (std::size_t k = 0; k < links.LinkedBoards.size(); ++k) {
        const SharedArea& a = links.LinkAreas[k];
        if (a.FirstX - 1 <= x && x <= n - a.OtherFirstX && a.FirstY - 1 <= y && y <= n - a.OtherFirstY)
            m_.Boards[links.LinkedBoards[k] - 1]
                .Values[x - a.FirstX + a.OtherFirstX][y - a.FirstY + a.OtherFirstY] = value;
    }
}

void ReferenceEngine::ResetCandidates()
{
    for (auto& board : m_.Boards)
        for (int x = 0; x < board.CellsX; ++x)
            for (int y = 0; y < board.CellsY; ++y)
                for (int k = 0; k < board.SymbolCount; ++k)
                    board.Candidates[x][y].Flags[k] = 1;
}

void ReferenceEngine::ApplyPlacedValues()
{
    for (int b = 0; b < static_cast<int>(m_.Boards.size()); ++b)
        for (int x = 0; x < m_.Boards[b].CellsX; ++x)
            for (int y = 0; y < m_.Boards[b].CellsY; ++y)
                if (m_.Boards[b].Values[x][y] != 0)
                    EliminateFromPeers(b, x, y, m_.Boards[b].Values[x][y]);
}

void ReferenceEngine::EliminateFromPeers(int b, int x, int y, int v)
{
    const auto& board = m_.Boards[b];
    for (int x2 = 0; x2 < board.CellsX; ++x2)
        Clear(b, x2, y, v);
    for (int y2 = 0; y2 < board.CellsY; ++y2)
        Clear(b, x, y2, v);
    if (m_.NoStandardBoxes == 0) {
        const int w = board.BoxWidthMinus1 + 1;
        const int h = board.BoxHeightMinus1 + 1;
        const int bx = x / w * w;
        const int by = y / h * h;
        for (int x2 = bx; x2 < bx + w; ++x2)
            for (int y2 = by; y2 < by + h; ++y2)
                Clear(b, x2, y2, v);
    }
    if (m_.HasCustomRegions != 0)
        for (int r : regionNumbers_[b][x][y]) {
            if (r == 0)
                continue;
            for (const RegionCell& c : m_.Regions[r - 1])
                Clear(c.Board, c.X, c.Y, v);
        }
}

void ReferenceEngine::SyncLinkedCandidates()
{
    for (int b = 0; b < static_cast<int>(m_.Boards.size()); ++b)
        for (std::size_t k = 0; k < m_.Links[b].LinkedBoards.size(); ++k)
            SyncLinkArea(b, static_cast<int>(k));
}

void ReferenceEngine::SyncLinkArea(int b, int k)
{
    const int o = m_.Links[b].LinkedBoards[k] - 1;
    const SharedArea& a = m_.Links[b].LinkAreas[k];
    const int n = m_.Boards[b].SymbolCount;
    const int m = m_.Boards[o].SymbolCount;
    for (int x = a.FirstX - 1; x <= n - a.OtherFirstX; ++x)
        for (int y = a.FirstY - 1; y <= n - a.OtherFirstY; ++y) {
            const int x2 = x - a.FirstX + a.OtherFirstX;
            const int y2 = y - a.FirstY + a.OtherFirstY;
            for (int v = 1; v <= n; ++v) {
                if (v > m) {
                    Clear(b, x, y, v);
                    continue;
                }
                if (Flags(o, x2, y2)[v - 1] == 0)
                    Clear(b, x, y, v);
                if (Flags(b, x, y)[v - 1] == 0)
                    Clear(o, x2, y2, v);
            }
        }
}

void ReferenceEngine::RebuildCellList(int b, int x, int y)
{
    auto& cell = m_.Boards[b].Candidates[x][y];
    cell.List.clear();
    cell.Count = 0;
    for (std::size_t k = 0; k < cell.Flags.size(); ++k)
        if (cell.Flags[k] == 1) {
            cell.List.push_back(static_cast<std::int32_t>(k) + 1);
            ++cell.Count;
        }
}

void ReferenceEngine::RebuildBoardLists(int b)
{
    const int n = m_.Boards[b].SymbolCount;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            RebuildCellList(b, x, y);
}

void ReferenceEngine::SyncAndRebuild()
{
    SyncLinkedCandidates();
    for (int b = 0; b < static_cast<int>(m_.Boards.size()); ++b)
        RebuildBoardLists(b);
}

// --- Technique chain ------------------------------------------------------------------

void ReferenceEngine::RunTechniques()
{
    const int unitCount = static_cast<int>(units_.size());
    // One step of a pass: the technique on every unit in table order, then the rebuild.
    auto everyUnit = [&](Technique technique, auto run) {
        current_ = technique;
        for (int u = 0; u < unitCount; ++u)
            run(u);
        current_ = TechniqueCount;
        SyncAndRebuild();
    };
    for (int pass = 0; pass < 4; ++pass) {
        everyUnit(Singles, [&](int u) { FindSingles(u); });
        everyUnit(NakedSubsets, [&](int u) { FindNakedSubsets(u); });
        everyUnit(HiddenSubsets, [&](int u) { FindHiddenSubsets(u); });
        // The four intersections run one after the other on a unit before the next unit.
        for (int u = 0; u < unitCount; ++u) {
            current_ = PointingBox;
            PointingInBox(u);
            current_ = ClaimBox;
            ClaimingBox(u);
            current_ = PointingRegion;
            PointingInRegion(u);
            current_ = ClaimRegion;
            ClaimingRegion(u);
        }
        current_ = TechniqueCount;
        SyncAndRebuild();
        everyUnit(XWing, [&](int u) { FindFish(u, 2); });
        everyUnit(Swordfish, [&](int u) { FindFish(u, 3); });
        everyUnit(Jellyfish, [&](int u) { FindFish(u, 4); });
    }
    current_ = ImpossibleUnits;
    ClearImpossibleUnits();
    current_ = TechniqueCount;
}

void ReferenceEngine::CandidateCells(int unit, int value, std::vector<RefUnitCell>& cells)
{
    cells.clear();
    for (const RefUnitCell& c : units_[unit].cells)
        if (*c.value == 0 && c.labels->Flags[value - 1] == 1)
            cells.push_back(c);
}

void ReferenceEngine::FindSingles(int u)
{
    const RefUnit& unit = units_[u];
    const int m = static_cast<int>(unit.cells.size());
    if (m == 0)
        return;
    const int size = unit.size;
    std::vector<int> counts(m, 0);
    for (const RefUnitCell& c : unit.cells) {
        if (!Empty(c))
            continue;
        int k = 0;
        int last = 0;
        for (int l = 0; l < size; ++l)
            if (Flags(c)[l] == 1) {
                ++counts[l];
                ++k;
                last = l + 1;
            }
        if (k == 1) {
            EliminateFromPeers(c.board, c.x, c.y, last);
            Flags(c)[last - 1] = 1;
        }
    }
    for (int j = 0; j < m; ++j) {
        if (counts[j] != 1)
            continue;
        for (const RefUnitCell& c : unit.cells)
            if (Empty(c) && Flags(c)[j] == 1) {
                EliminateFromPeers(c.board, c.x, c.y, j + 1);
                ClearAll(c, size);
                Flags(c)[j] = 1;
            }
    }
}

namespace {

// Pairs, triples and quads of indexes below m, each size in ascending lexicographic order
// (first index outer). A combination of size n is handed to apply when every member
// passes fits(member, n), tested when the combination is reached, so that what earlier
// combinations changed is seen.
template <class Fits, class Apply> void ForEachSubset(int m, Fits fits, Apply apply)
{
    using Subset = std::array<int, 4>;
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j)
            if (fits(i, 2) && fits(j, 2))
                apply(Subset{i, j}, 2);
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j)
            for (int k = j + 1; k < m; ++k)
                if (fits(i, 3) && fits(j, 3) && fits(k, 3))
                    apply(Subset{i, j, k}, 3);
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j)
            for (int k = j + 1; k < m; ++k)
                for (int l = k + 1; l < m; ++l)
                    if (fits(i, 4) && fits(j, 4) && fits(k, 4) && fits(l, 4))
                        apply(Subset{i, j, k, l}, 4);
}

} // namespace

void ReferenceEngine::FindNakedSubsets(int u)
{
    const RefUnit& unit = units_[u];
    // An empty cell with 2 labels for a pair, 2 or 3 for a triple, 2 to 4 for a quad.
    auto fits = [&](int p, int n) {
        const RefUnitCell& c = unit.cells[p];
        return Empty(c) && c.labels->Count >= 2 && c.labels->Count <= n;
    };
    ForEachSubset(static_cast<int>(unit.cells.size()), fits,
                  [&](const Subset& positions, int n) { ApplyNakedSubset(u, positions, n); });
}

void ReferenceEngine::ApplyNakedSubset(int u, const Subset& subset, int n)
{
    const RefUnit& unit = units_[u];
    const int* positions = subset.data();
    std::vector<int>& values = work_;
    values.clear();
    for (int i = 0; i < n; ++i) {
        const RefUnitCell& c = unit.cells[positions[i]];
        for (int w : c.labels->List)
            if (std::find(values.begin(), values.end(), w) == values.end())
                values.push_back(w);
    }
    if (static_cast<int>(values.size()) != n)
        return;
    for (int p = 0; p < static_cast<int>(unit.cells.size()); ++p) {
        if (std::find(positions, positions + n, p) != positions + n)
            continue;
        const RefUnitCell& c = unit.cells[p];
        for (int w : values)
            Clear(c.board, c.x, c.y, w);
        RebuildCellList(c.board, c.x, c.y);
    }
}

void ReferenceEngine::FindHiddenSubsets(int u)
{
    const RefUnit& unit = units_[u];
    const int m = static_cast<int>(unit.cells.size());
    std::vector<std::vector<int>>& valuePositions = valuePositions_;
    valuePositions.resize(std::max<std::size_t>(valuePositions.size(), m));
    for (int v = 0; v < m; ++v)
        valuePositions[v].clear();
    for (int i = 0; i < m; ++i) {
        const RefUnitCell& c = unit.cells[i];
        if (!Empty(c))
            continue;
        const auto& list = c.labels->List;
        for (int v = 0; v < m; ++v)
            if (std::find(list.begin(), list.end(), v + 1) != list.end())
                valuePositions[v].push_back(i + 1);
    }
    // A value with exactly 2 places for a pair, 2 or 3 for a triple, 2 to 4 for a quad.
    auto fits = [&](int v, int n) {
        const int count = static_cast<int>(valuePositions[v].size());
        return count >= 2 && count <= n;
    };
    ForEachSubset(m, fits, [&](const Subset& values, int n) { ApplyHiddenSubset(u, values, n); });
}

void ReferenceEngine::ApplyHiddenSubset(int u, const Subset& subset, int n)
{
    const RefUnit& unit = units_[u];
    const int* values = subset.data();
    std::vector<int>& positions = work_;
    positions.clear();
    for (int i = 0; i < n; ++i)
        for (int p : valuePositions_[values[i]])
            if (std::find(positions.begin(), positions.end(), p) == positions.end())
                positions.push_back(p);
    if (static_cast<int>(positions.size()) != n)
        return;
    for (int p : positions) {
        const RefUnitCell& c = unit.cells[p - 1];
        if (!Empty(c))
            continue;
        // Clearing everything and setting the kept flags again is the same as clearing
        // the other flags; this way the statistics count only real removals.
        for (int l = 0; l < unit.size; ++l)
            if (std::find(values, values + n, l) == values + n)
                Clear(c.board, c.x, c.y, l + 1);
        RebuildCellList(c.board, c.x, c.y);
    }
}

// The two eliminations shared by boxes and single-board regions: a value whose candidates
// all lie in one row (or column) leaves the rest of that row (or column).
void ReferenceEngine::PointingEliminations(int u)
{
    const RefUnit& unit = units_[u];
    const int b = unit.cells[0].board;
    const auto& board = m_.Boards[b];
    for (int v = 1; v <= unit.size; ++v) {
        std::vector<RefUnitCell>& cands = lineBuffers_[0];
        CandidateCells(u, v, cands);
        if (cands.empty())
            continue;
        auto sameY =
            std::all_of(cands.begin(), cands.end(), [&](const RefUnitCell& c) { return c.y == cands[0].y; });
        if (sameY)
            for (int x2 = 0; x2 < board.CellsX; ++x2) {
                if (std::any_of(cands.begin(), cands.end(), [&](const RefUnitCell& c) { return c.x == x2; }))
                    continue;
                Clear(b, x2, cands[0].y, v);
                RebuildCellList(b, x2, cands[0].y);
            }
        auto sameX =
            std::all_of(cands.begin(), cands.end(), [&](const RefUnitCell& c) { return c.x == cands[0].x; });
        if (sameX)
            for (int y2 = 0; y2 < board.CellsY; ++y2) {
                if (std::any_of(cands.begin(), cands.end(), [&](const RefUnitCell& c) { return c.y == y2; }))
                    continue;
                Clear(b, cands[0].x, y2, v);
                RebuildCellList(b, cands[0].x, y2);
            }
    }
}

void ReferenceEngine::PointingInBox(int u)
{
    if (units_[u].cells.empty() || units_[u].kind != UnitBox)
        return;
    PointingEliminations(u);
}

int ReferenceEngine::BoxIndex(const RefUnitCell& c) const
{
    const auto& board = m_.Boards[c.board];
    return c.x / (board.BoxWidthMinus1 + 1) +
           (c.y / (board.BoxHeightMinus1 + 1)) * (board.BoxesAcrossMinus1 + 1);
}

template <class Together, class Act> void ReferenceEngine::ForEachClaim(int u, Together together, Act act)
{
    for (int v = 1; v <= units_[u].size; ++v) {
        std::vector<RefUnitCell>& cands = lineBuffers_[0];
        CandidateCells(u, v, cands);
        if (cands.empty())
            continue;
        bool claims = true;
        for (std::size_t i = 1; i < cands.size(); ++i)
            claims = claims && together(cands[i - 1], cands[i]);
        if (claims)
            act(v, cands);
    }
}

void ReferenceEngine::ClaimingBox(int u)
{
    const RefUnit& unit = units_[u];
    if (unit.cells.empty() || unit.kind == UnitBox || m_.NoStandardBoxes != 0)
        return;
    auto sameBox = [&](const RefUnitCell& a, const RefUnitCell& b) {
        return a.board == b.board && BoxIndex(a) == BoxIndex(b);
    };
    ForEachClaim(u, sameBox, [&](int v, const std::vector<RefUnitCell>& cands) {
        const int b = cands[0].board;
        const auto& board = m_.Boards[b];
        const int w = board.BoxWidthMinus1 + 1;
        const int h = board.BoxHeightMinus1 + 1;
        const int bx = cands[0].x / w * w;
        const int by = cands[0].y / h * h;
        for (int x = bx; x < bx + w; ++x)
            for (int y = by; y < by + h; ++y) {
                if (std::any_of(cands.begin(), cands.end(),
                                [&](const RefUnitCell& c) { return c.board == b && c.x == x && c.y == y; }))
                    continue;
                Clear(b, x, y, v);
                RebuildCellList(b, x, y);
            }
    });
}

void ReferenceEngine::PointingInRegion(int u)
{
    const RefUnit& unit = units_[u];
    if (unit.cells.empty() || unit.kind != UnitRegion || m_.NoStandardBoxes == 0)
        return;
    for (const RefUnitCell& c : unit.cells)
        if (c.board != unit.cells[0].board)
            return;
    PointingEliminations(u);
}

int ReferenceEngine::RegionOf(const RefUnitCell& c) const
{
    const auto& numbers = regionNumbers_[c.board][c.x][c.y];
    return numbers.empty() ? 0 : numbers[0];
}

void ReferenceEngine::ClaimingRegion(int u)
{
    const RefUnit& unit = units_[u];
    if (unit.cells.empty() || (unit.kind != UnitRow && unit.kind != UnitColumn) || m_.NoStandardBoxes == 0 ||
        m_.HasCustomRegions == 0)
        return;
    auto sameRegion = [&](const RefUnitCell& a, const RefUnitCell& b) {
        return a.board == b.board && RegionOf(a) != 0 && RegionOf(a) == RegionOf(b);
    };
    ForEachClaim(u, sameRegion, [&](int v, const std::vector<RefUnitCell>& cands) {
        const int region = RegionOf(cands[0]);
        if (region == 0)
            return;
        // Boards are not compared: a region cell at the position of a candidate cell
        // keeps the value whatever board it lies on.
        for (const RegionCell& c : m_.Regions[region - 1]) {
            if (std::any_of(cands.begin(), cands.end(),
                            [&](const RefUnitCell& k) { return k.x == c.X && k.y == c.Y; }))
                continue;
            Clear(c.Board, c.X, c.Y, v);
            RebuildCellList(c.Board, c.X, c.Y);
        }
    });
}

void ReferenceEngine::FindFish(int u, int lines)
{
    const RefUnit& unit = units_[u];
    if (unit.cells.empty() || (unit.kind != UnitRow && unit.kind != UnitColumn))
        return;
    const int kind = unit.kind;
    auto allowed = [&](std::size_t size) {
        return lines == 2 ? size == 2 : size >= 1 && size <= static_cast<std::size_t>(lines);
    };
    auto cross = [&](const RefUnitCell& c) { return kind == UnitRow ? c.x : c.y; };
    // FishLines and FishCover; the cover is kept as a set of indices since only its size
    // is tested.
    const std::vector<RefUnitCell>* fishLines[4] = {};
    auto accept = [&](int count) {
        std::uint64_t cover = 0;
        for (int i = 0; i < count; ++i)
            for (const RefUnitCell& c : *fishLines[i])
                cover |= std::uint64_t{1} << cross(c);
        return std::popcount(cover) == lines;
    };
    auto eliminate = [&](int v, int count) {
        fishCells_.clear();
        for (int i = 0; i < count; ++i)
            fishCells_.insert(fishCells_.end(), fishLines[i]->begin(), fishLines[i]->end());
        EliminateFish(v, kind, fishCells_);
    };
    for (int i = 0; i < 4; ++i)
        fishLines[i] = &lineBuffers_[i];
    // X-Wing: the i-th candidate cells of both lines share board and cross index.
    auto aligned = [&] {
        for (int i = 0; i < 2; ++i)
            if (lineBuffers_[0][i].board != lineBuffers_[1][i].board ||
                cross(lineBuffers_[0][i]) != cross(lineBuffers_[1][i]))
                return false;
        return true;
    };
    // With `level` lines gathered, the last of them being unit `previous`: every later
    // line of the same kind on the board of the previous list's first cell comes next.
    auto extend = [&](auto& self, int level, int previous, int v) -> void {
        for (int next : laterLines_[previous]) {
            if (units_[next].cells[0].board != lineBuffers_[level - 1][0].board)
                continue;
            CandidateCells(next, v, lineBuffers_[level]);
            if (!allowed(lineBuffers_[level].size()))
                continue;
            if (level + 1 < lines)
                self(self, level + 1, next, v);
            else if (lines == 2 ? aligned() : accept(lines))
                eliminate(v, lines);
        }
    };
    for (int v = 1; v <= unit.size; ++v) {
        CandidateCells(u, v, lineBuffers_[0]);
        if (allowed(lineBuffers_[0].size()))
            extend(extend, 1, u, v);
    }
}

void ReferenceEngine::EliminateFish(int v, int kind, const std::vector<RefUnitCell>& cells)
{
    // The rows (or columns) of the pattern's cells keep the value.
    std::uint64_t baseLines = 0;
    for (const RefUnitCell& c : cells)
        baseLines |= std::uint64_t{1} << (kind == UnitRow ? c.y : c.x);
    for (const RefUnitCell& e : cells) {
        const auto& board = m_.Boards[e.board];
        if (kind == UnitRow) {
            for (int y2 = 0; y2 < board.CellsY; ++y2)
                if ((baseLines >> y2 & 1) == 0 && board.Values[e.x][y2] == 0) {
                    Clear(e.board, e.x, y2, v);
                    RebuildCellList(e.board, e.x, y2);
                }
        } else {
            for (int x2 = 0; x2 < board.CellsX; ++x2)
                if ((baseLines >> x2 & 1) == 0 && board.Values[x2][e.y] == 0) {
                    Clear(e.board, x2, e.y, v);
                    RebuildCellList(e.board, x2, e.y);
                }
        }
    }
}

void ReferenceEngine::ClearImpossibleUnits()
{
    for (const RefUnit& unit : units_) {
        const int size = unit.size;
        std::vector<int> tally(size, 0);
        for (const RefUnitCell& c : unit.cells) {
            const int w = *c.value;
            if (w != 0) {
                ++tally[w - 1];
                continue;
            }
            for (int l = 0; l < size; ++l)
                if (Flags(c)[l] == 1)
                    ++tally[l];
        }
        for (int k = 0; k < size; ++k)
            if (tally[k] == 0)
                for (const RefUnitCell& c : unit.cells)
                    ClearAll(c, size);
    }
}

} // namespace quadrel::reference
