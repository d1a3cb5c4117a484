#include "logic/Finders.h"

#include <algorithm>
#include <utility>

namespace quadrel::logic {

namespace {

const char* FishName(int size, FishForm form)
{
    static constexpr const char* names[3][3] = {
        {"X-Wing", "Swordfish", "Jellyfish"},
        {"Finned X-Wing", "Finned Swordfish", "Finned Jellyfish"},
        {"Sashimi X-Wing", "Sashimi Swordfish", "Sashimi Jellyfish"},
    };
    return names[static_cast<int>(form)][size - 2];
}

// One board seen for one value with rows or columns as the base lines.
struct Lines
{
    int board = 0;
    bool rowsBase = true;
    int count = 0;              // lines across the board
    std::vector<int> baseHouse; // per base line: its house, or -1 when it is not full
    std::vector<int> coverHouse;
    std::vector<int> cells; // count * base + cover -> physical cell, looked up once per board

    Lines(const LogicGraph& graph, int board, bool rowsBase, std::vector<int> baseHouse,
          std::vector<int> coverHouse)
        : board(board), rowsBase(rowsBase), count(static_cast<int>(baseHouse.size())),
          baseHouse(std::move(baseHouse)), coverHouse(std::move(coverHouse))
    {
        cells.resize(static_cast<std::size_t>(count * count));
        for (int base = 0; base < count; ++base)
            for (int cover = 0; cover < count; ++cover)
                cells[static_cast<std::size_t>(count * base + cover)] =
                    rowsBase ? graph.CellAt(board, cover, base) : graph.CellAt(board, base, cover);
    }

    int Cell(const LogicGraph&, int base, int cover) const
    {
        return cells[static_cast<std::size_t>(count * base + cover)];
    }

    // Per position (count * base + cover), filled on first use: the positions whose cells its
    // cell sees, one bit each, so that a finned fish asks at once which cells see all its fins.
    std::size_t words = 0;
    mutable std::vector<std::uint64_t> sees;
    mutable std::vector<char> seesReady;

    void ResetSees()
    {
        words = (cells.size() + 63) / 64;
        sees.assign(cells.size() * words, 0);
        seesReady.assign(cells.size(), 0);
    }
    const std::uint64_t* SeesRow(const LogicGraph& graph, std::size_t p) const
    {
        std::uint64_t* row = sees.data() + p * words;
        if (seesReady[p] != 0)
            return row;
        seesReady[p] = 1;
        for (const int q : graph.peers[static_cast<std::size_t>(cells[p])])
            for (const CellRef& copy : graph.copies[static_cast<std::size_t>(q)])
                if (copy.board == board) {
                    const auto at = static_cast<std::size_t>(rowsBase ? count * copy.y + copy.x
                                                                      : count * copy.x + copy.y);
                    row[at / 64] |= std::uint64_t{1} << (at % 64);
                }
        return row;
    }
};

std::string LineWords(const LogicGraph& graph, const std::vector<int>& houses, const char* plural)
{
    std::vector<std::string> numbers;
    for (const int h : houses)
        numbers.push_back(std::to_string(graph.houses[static_cast<std::size_t>(h)].index + 1));
    return std::string(plural) + " " + ListWords(numbers);
}

// Calls visit(base, cover lines they hold) with every choice of size lines of pool, in order,
// leaving out every choice whose lines hold v in more than most cover lines as soon as the
// lines chosen so far do.
template <class Visit>
Found ChooseBase(const std::vector<int>& pool, const std::vector<Mask>& where, int size, int most,
                 std::size_t from, std::vector<int>& chosen, Mask all, Visit& visit)
{
    if (chosen.size() == static_cast<std::size_t>(size))
        return visit(chosen, all);
    for (std::size_t k = from; k + static_cast<std::size_t>(size) - chosen.size() <= pool.size(); ++k) {
        const Mask more = all | where[static_cast<std::size_t>(pool[k])];
        if (CountValues(more) > most)
            continue;
        chosen.push_back(pool[k]);
        Found step = ChooseBase(pool, where, size, most, k + 1, chosen, more, visit);
        chosen.pop_back();
        if (step)
            return step;
    }
    return std::nullopt;
}

// Calls visit with every choice of size lines of pool (a mask of lines), in the order of
// their lowest lines first, until it returns a step.
template <class Visit> Found ChooseCover(Mask pool, int size, Mask chosen, const Visit& visit)
{
    if (size == 0)
        return visit(chosen);
    int left = CountValues(pool);
    for (Mask m = pool; left >= size; m &= m - 1, --left)
        if (Found step = ChooseCover(m & (m - 1), size - 1, chosen | (m & -m), visit))
            return step;
    return std::nullopt;
}

// What one look at a board for a value fills in, kept from one look to the next.
struct FishWork
{
    std::vector<Mask> where;  // per base line: cover lines holding v
    std::vector<Mask> across; // per cover line: lines holding v
    std::vector<int> pool;
    std::vector<std::uint64_t> seeAll;
    std::vector<int> chosen;
};

// With firstSashimi, a finned look also keeps the first sashimi fish it meets there.
Found FishOn(const LogicGraph& graph, const CandidateState& state, const Lines& lines, int v, int size,
             FishForm form, FishWork& work, Found* firstSashimi)
{
    // A fin must see what it removes, so the fins share a box with a cover line and lie in at
    // most two lines beyond the cover: more lines cannot make a finned fish.
    const int most = form == FishForm::Basic ? size : size + 2;
    std::vector<Mask>& where = work.where;
    std::vector<Mask>& across = work.across;
    std::vector<int>& pool = work.pool;
    where.assign(static_cast<std::size_t>(lines.count), 0);
    across.assign(static_cast<std::size_t>(lines.count), 0);
    pool.clear();
    for (int i = 0; i < lines.count; ++i) {
        for (int j = 0; j < lines.count; ++j)
            if (state.Has(lines.Cell(graph, i, j), v)) {
                where[static_cast<std::size_t>(i)] |= Bit(j + 1);
                across[static_cast<std::size_t>(j)] |= Bit(i + 1);
            }
        const int n = CountValues(where[static_cast<std::size_t>(i)]);
        if (lines.baseHouse[static_cast<std::size_t>(i)] >= 0 && n >= 2 && n <= most)
            pool.push_back(i);
    }
    const char* baseWord = lines.rowsBase ? "rows" : "columns";
    const char* coverWord = lines.rowsBase ? "columns" : "rows";
    const auto cellOf = [&](int base, Mask coverBit) {
        return lines.Cell(graph, base, LowestValue(coverBit) - 1);
    };
    // Whether the cell at (base line i, cover line j) loses v: it is off the base lines (also
    // through a shared cell's copy on this board's base line) and sees every fin.
    const auto loses = [&](const std::vector<int>& base, int i, int j, Mask covered) {
        const int c = lines.Cell(graph, i, j);
        for (const int b : base)
            for (Mask m = where[static_cast<std::size_t>(b)] & ~covered; m != 0; m &= m - 1)
                if (!graph.Sees(c, cellOf(b, m & -m)))
                    return false;
        return std::none_of(base.begin(), base.end(), [&](int b) { return lines.Cell(graph, b, j) == c; });
    };
    // Per cover line: the positions that see every place of v on the base lines in it.
    std::vector<std::uint64_t>& seeAll = work.seeAll;
    seeAll.resize(static_cast<std::size_t>(lines.count) * lines.words);
    const auto position = [&](int base, int cover) {
        return static_cast<std::size_t>(lines.count * base + cover);
    };
    // Whether some cell off the base lines, in a cover line, sees every place of v in as many
    // other lines of all as must hold fins: a finned fish removes nothing otherwise.
    const auto finsCanBeSeen = [&](const std::vector<int>& base, Mask all, Mask baseLines, Mask outside) {
        const int fins = CountValues(all) - size;
        for (Mask m = all; m != 0; m &= m - 1) {
            const int f = LowestValue(m) - 1;
            std::uint64_t* row = seeAll.data() + static_cast<std::size_t>(f) * lines.words;
            std::fill(row, row + lines.words, ~std::uint64_t{0});
            for (const int i : base)
                if ((where[static_cast<std::size_t>(i)] & (m & -m)) != 0) {
                    const std::uint64_t* sees = lines.SeesRow(graph, position(i, f));
                    for (std::size_t w = 0; w < lines.words; ++w)
                        row[w] &= sees[w];
                }
        }
        for (Mask cover = outside; cover != 0; cover &= cover - 1) {
            const int j = LowestValue(cover) - 1;
            for (Mask m = across[static_cast<std::size_t>(j)] & ~baseLines; m != 0; m &= m - 1) {
                const std::size_t t = position(LowestValue(m) - 1, j);
                int seen = 0;
                for (Mask f = all & ~(cover & -cover); f != 0; f &= f - 1) {
                    const std::size_t row = static_cast<std::size_t>(LowestValue(f) - 1) * lines.words;
                    seen += static_cast<int>(seeAll[row + t / 64] >> (t % 64) & 1);
                }
                if (seen >= fins)
                    return true;
            }
        }
        return false;
    };
    std::vector<int>& chosen = work.chosen;
    chosen.clear();
    const auto fishStep = [&](const std::vector<int>& base, Mask covered, std::vector<Candidate> removed,
                              FishForm shape) {
        std::vector<int> fins;
        for (const int i : base)
            for (Mask m = where[static_cast<std::size_t>(i)] & ~covered; m != 0; m &= m - 1)
                fins.push_back(cellOf(i, m & -m));
        std::sort(fins.begin(), fins.end());
        std::sort(removed.begin(), removed.end(),
                  [](const Candidate& a, const Candidate& b) { return a.cell < b.cell; });
        LogicStep step{FishName(size, shape), {}, {}, {}, {}, removed, {}};
        std::vector<int> baseHouses;
        std::vector<int> coverHouses;
        for (const int i : base) {
            baseHouses.push_back(lines.baseHouse[static_cast<std::size_t>(i)]);
            for (Mask m = where[static_cast<std::size_t>(i)]; m != 0; m &= m - 1)
                step.cells.push_back(cellOf(i, m & -m));
        }
        for (Mask m = covered; m != 0; m &= m - 1)
            coverHouses.push_back(lines.coverHouse[static_cast<std::size_t>(LowestValue(m) - 1)]);
        step.houses = baseHouses;
        step.houses.insert(step.houses.end(), coverHouses.begin(), coverHouses.end());
        std::sort(step.cells.begin(), step.cells.end());
        step.text = step.technique + ": in " + LineWords(graph, baseHouses, baseWord) + " of board " +
                    std::to_string(lines.board + 1) + ", " + std::to_string(v) + " can only go in " +
                    LineWords(graph, coverHouses, coverWord);
        if (!fins.empty())
            step.text += std::string(" apart from the fin") + (fins.size() > 1 ? "s at " : " at ") +
                         CellList(graph, fins) + ", so every cell of those " + coverWord +
                         " that sees the fin" + (fins.size() > 1 ? "s" : "") + " loses it";
        else
            step.text += ", so the rest of those " + std::string(coverWord) + " loses it";
        step.text += "; remove " + RemovalWords(graph, removed) + ".";
        return step;
    };
    const auto visit = [&](const std::vector<int>& base, Mask all) -> Found {
        const int spread = CountValues(all);
        if (form != FishForm::Basic && spread == size)
            return std::nullopt;
        Mask baseLines = 0;
        for (const int i : base)
            baseLines |= Bit(i + 1);
        // Nothing to remove unless a line the base lines reach holds v outside them.
        Mask outside = 0;
        for (Mask m = all; m != 0; m &= m - 1)
            if ((across[static_cast<std::size_t>(LowestValue(m) - 1)] & ~baseLines) != 0)
                outside |= m & -m;
        if (outside == 0 || (form != FishForm::Basic && !finsCanBeSeen(base, all, baseLines, outside)))
            return std::nullopt;
        return ChooseCover(all, size, 0, [&](Mask covered) -> Found {
            if ((covered & outside) == 0)
                return std::nullopt;
            bool sashimi = false;
            for (const int i : base) {
                const int inside = CountValues(where[static_cast<std::size_t>(i)] & covered);
                if (inside == 0)
                    return std::nullopt;
                sashimi = sashimi || inside == 1;
            }
            FishForm shape = form;
            if (form != FishForm::Basic && sashimi != (form == FishForm::Sashimi)) {
                if (!sashimi || !firstSashimi || *firstSashimi)
                    return std::nullopt;
                shape = FishForm::Sashimi;
            }
            std::vector<Candidate> removed;
            for (Mask cover = covered & outside; cover != 0; cover &= cover - 1) {
                const int j = LowestValue(cover) - 1;
                for (Mask m = across[static_cast<std::size_t>(j)] & ~baseLines; m != 0; m &= m - 1)
                    if (loses(base, LowestValue(m) - 1, j, covered))
                        removed.push_back({lines.Cell(graph, LowestValue(m) - 1, j), v});
            }
            if (removed.empty())
                return std::nullopt;
            if (shape == form)
                return fishStep(base, covered, std::move(removed), shape);
            *firstSashimi = fishStep(base, covered, std::move(removed), shape);
            return std::nullopt;
        });
    };
    return ChooseBase(pool, where, size, most, 0, chosen, 0, visit);
}

Found FishSearch(const LogicGraph& graph, const CandidateState& state, int size, FishForm form,
                 Found* firstSashimi)
{
    const std::size_t boards = graph.cellIndex.size();
    std::vector<std::vector<int>> rowsOf(boards), columnsOf(boards); // per board: house per line
    for (std::size_t b = 0; b < boards; ++b) {
        rowsOf[b].assign(static_cast<std::size_t>(graph.cellsY[b]), -1);
        columnsOf[b].assign(graph.cellIndex[b].size() / static_cast<std::size_t>(graph.cellsY[b]), -1);
    }
    for (std::size_t h = 0; h < graph.houses.size(); ++h) {
        const House& house = graph.houses[h];
        const auto b = static_cast<std::size_t>(house.board);
        if (house.kind == HouseKind::Row)
            rowsOf[b][static_cast<std::size_t>(house.index)] = static_cast<int>(h);
        else if (house.kind == HouseKind::Column)
            columnsOf[b][static_cast<std::size_t>(house.index)] = static_cast<int>(h);
    }
    // Base lines must be full; cover lines need only hold distinct values.
    const auto fullOnly = [&](std::vector<int> lines) {
        for (int& h : lines)
            h = graph.houses[static_cast<std::size_t>(h)].full ? h : -1;
        return lines;
    };
    FishWork work;
    for (std::size_t b = 0; b < boards; ++b) {
        const int count = static_cast<int>(rowsOf[b].size());
        if (count != static_cast<int>(columnsOf[b].size()) || count <= size)
            continue;
        Lines rows(graph, static_cast<int>(b), true, fullOnly(rowsOf[b]), columnsOf[b]);
        Lines columns(graph, static_cast<int>(b), false, fullOnly(columnsOf[b]), rowsOf[b]);
        if (form != FishForm::Basic) {
            rows.ResetSees();
            columns.ResetSees();
        }
        for (int v = 1; v <= count && v <= MaxValues; ++v)
            for (const Lines* lines : {&rows, &columns})
                if (Found step = FishOn(graph, state, *lines, v, size, form, work, firstSashimi))
                    return step;
    }
    return std::nullopt;
}

} // namespace

Found FindFish(const LogicGraph& graph, const CandidateState& state, int size, FishForm form)
{
    return FishSearch(graph, state, size, form, nullptr);
}

Found FindFinnedFish(const LogicGraph& graph, const CandidateState& state, int size, SharedWork& shared)
{
    Found firstSashimi;
    Found step = FishSearch(graph, state, size, FishForm::Finned, &firstSashimi);
    if (!step)
        shared.sashimi[size - 2] = std::move(firstSashimi);
    return step;
}

Found FindSashimiFish(const LogicGraph& graph, const CandidateState& state, int size, SharedWork& shared)
{
    if (std::optional<Found>& kept = shared.sashimi[size - 2])
        return *kept;
    return FishSearch(graph, state, size, FishForm::Sashimi, nullptr);
}

} // namespace quadrel::logic
