#include "puzzles/PlainBoardSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quadrel::puzzles {

namespace {

// Three rows of nine cells: row r of the band at bits 9r .. 9r + 8.
using Band = std::uint32_t;
constexpr Band WholeBand = (Band{1} << 27) - 1;
constexpr Band RowOfBand = 0x1FF;

constexpr Band Column(int c)
{
    return Band{0x40201} << c;
}

struct BandTables
{
    std::array<std::uint8_t, 512> boxesOfRow{}; // a row's cells -> bit k: it has some in box k
    std::array<std::uint16_t, 512> permitted{}; // rows x boxes pattern (bit 3r + k) -> the
                                                // bits that some permutation inside it uses
    std::array<Band, 512> cellsOfPattern{};     // rows x boxes pattern -> its cells
    std::array<Band, 27> peers{};               // the other cells of a cell's row and box
};

constexpr BandTables MakeBandTables()
{
    BandTables t;
    for (unsigned row = 0; row < 512; ++row)
        for (unsigned k = 0; k < 3; ++k)
            if (((row >> (3 * k)) & 7) != 0)
                t.boxesOfRow[row] = static_cast<std::uint8_t>(t.boxesOfRow[row] | (1u << k));
    constexpr int permutations[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (unsigned m = 0; m < 512; ++m) {
        unsigned used = 0;
        for (const auto& p : permutations) {
            unsigned pattern = 0;
            for (int r = 0; r < 3; ++r)
                pattern |= 1u << (3 * r + p[r]);
            if ((pattern & m) == pattern)
                used |= pattern;
        }
        t.permitted[m] = static_cast<std::uint16_t>(used);
        for (unsigned bit = 0; bit < 9; ++bit)
            if ((m >> bit) & 1)
                t.cellsOfPattern[m] |= Band{7} << (9 * (bit / 3) + 3 * (bit % 3));
    }
    for (int bit = 0; bit < 27; ++bit) {
        const int r = bit / 9, box = bit % 9 / 3;
        Band peers = RowOfBand << (9 * r);
        for (int rr = 0; rr < 3; ++rr)
            peers |= Band{7} << (9 * rr + 3 * box);
        t.peers[static_cast<std::size_t>(bit)] = peers & ~(Band{1} << bit);
    }
    return t;
}

constexpr BandTables Lookup = MakeBandTables();

// Per value the cells it may take; a placed cell keeps its value's bit alone.
struct Grid
{
    Band cand[3][9]; // per band, per value
    Band placed[3];
};

// Bits set in x, inline: without a popcount instruction in the target, std::popcount
// becomes a library call, and the branching asks this for every cell with two values.
int CountBits(Band x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    return static_cast<int>((((x + (x >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// Takes a cell (bit of a band) from the nine values' sets of that band; bit w of the answer
// says whether value w had it. Every placement does this, so it goes four values at a time
// where the processor can.
unsigned TakeCell(Band* values, int bit)
{
    const Band keep = ~(Band{1} << bit);
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 4));
    // The cell's bit moved to each lane's sign, which movemask gathers.
    const __m128i shift = _mm_cvtsi32_si128(31 - bit);
    const unsigned had = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_sll_epi32(low, shift)))) |
                         static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_sll_epi32(high, shift))))
                             << 4 |
                         ((values[8] >> bit) & 1) << 8;
    const __m128i mask = _mm_set1_epi32(static_cast<int>(keep));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(values), _mm_and_si128(low, mask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(values + 4), _mm_and_si128(high, mask));
    values[8] &= keep;
    return had;
#else
    unsigned had = 0;
    for (int w = 0; w < 9; ++w) {
        had |= ((values[w] >> bit) & 1) << w;
        values[w] &= keep;
    }
    return had;
#endif
}

// The columns with a cell in a band's rows.
Band FoldRows(Band x)
{
    return (x | x >> 9 | x >> 18) & RowOfBand;
}

class PlainSearch
{
public:
    PlainSearch(int* solution) : solution_(solution) {}

    // Places the givens and what follows from them; false when they clash.
    bool Start(Grid& g, const std::vector<int>& givens)
    {
        for (int v = 0; v < 9; ++v)
            for (int b = 0; b < 3; ++b)
                g.cand[b][v] = WholeBand;
        std::fill(std::begin(g.placed), std::end(g.placed), 0);
        for (int i = 0; i < 81; ++i) {
            const int value = givens[static_cast<std::size_t>(i)];
            if (value == 0)
                continue;
            const int b = i / 27, bit = i % 27;
            if (value < 1 || value > 9 || (g.cand[b][value - 1] & (Band{1} << bit)) == 0)
                return false;
            Place(g, value - 1, b, bit);
        }
        // every band of every value gets one look
        dirty_ = (1u << 27) - 1;
        columnsToCheck_ = 0x1FF;
        return Propagate(g);
    }

    // The ways to complete g (already propagated), up to limit.
    int Count(const Grid& g, int limit)
    {
        if ((g.placed[0] & g.placed[1] & g.placed[2]) == WholeBand) {
            Record(g);
            return 1;
        }
        const auto [b, bit] = Branch(g);
        const Band cell = Band{1} << bit;
        int total = 0;
        for (int v = 0; v < 9 && total < limit; ++v) {
            if ((g.cand[b][v] & cell) == 0)
                continue;
            Grid next = g;
            Place(next, v, b, bit);
            if (Propagate(next))
                total += Count(next, limit - total);
        }
        return total;
    }

private:
    void Narrow(Grid& g, int v, int b, Band keep)
    {
        if ((g.cand[b][v] & ~keep) == 0)
            return;
        g.cand[b][v] &= keep;
        dirty_ |= 1u << (9 * b + v);
    }

    // Value v goes to cell bit of band b: the cell loses every other value, its row, column
    // and box lose v.
    void Place(Grid& g, int v, int b, int bit)
    {
        const Band cell = Band{1} << bit;
        g.placed[b] |= cell;
        unsigned had = TakeCell(g.cand[b], bit); // bit w: value w could still go to the cell
        g.cand[b][v] |= cell;
        had &= ~(1u << v);
        dirty_ |= had << (9 * b);
        columnsToCheck_ |= had;
        Narrow(g, v, b, ~Lookup.peers[static_cast<std::size_t>(bit)]);
        for (int o = 0; o < 3; ++o)
            if (o != b)
                Narrow(g, v, o, ~Column(bit % 9));
        columnsToCheck_ |= 1u << v;
    }

    // Value v within band b: the row-box segments no permutation uses go, and a row left
    // with one cell places v there. False when v has no way through the band.
    bool ThroughBand(Grid& g, int v, int b)
    {
        const std::uint32_t x = g.cand[b][v];
        const unsigned segments = Lookup.boxesOfRow[x & RowOfBand] |
                                  Lookup.boxesOfRow[(x >> 9) & RowOfBand] << 3 |
                                  Lookup.boxesOfRow[x >> 18] << 6;
        const unsigned used = Lookup.permitted[segments];
        if (used == 0)
            return false;
        g.cand[b][v] = x & Lookup.cellsOfPattern[used];
        for (int r = 0; r < 3; ++r) {
            const std::uint32_t row = g.cand[b][v] & (RowOfBand << (9 * r));
            if (row == 0)
                return false;
            if ((row & (row - 1)) == 0 && (row & g.placed[b]) == 0)
                Place(g, v, b, std::countr_zero(row));
        }
        columnsToCheck_ |= 1u << v;
        return true;
    }

    // Value v within each stack of three columns: seen band by band, it sits once in each
    // column and once in each box, the same permutation rule as in a band.
    bool Stacks(Grid& g, int v)
    {
        const unsigned columns[3] = {FoldRows(g.cand[0][v]), FoldRows(g.cand[1][v]), FoldRows(g.cand[2][v])};
        for (int s = 0; s < 3; ++s) {
            const int shift = 3 * s;
            const unsigned used =
                Lookup.permitted[((columns[0] >> shift) & 7) | ((columns[1] >> shift) & 7) << 3 |
                                 ((columns[2] >> shift) & 7) << 6];
            if (used == 0)
                return false;
            for (int b = 0; b < 3; ++b)
                if (const unsigned gone = (columns[b] >> shift) & 7 & ~(used >> (3 * b)); gone != 0)
                    Narrow(g, v, b, ~((gone << shift) * Column(0)));
        }
        return true;
    }

    // Value v in each column: a column without a cell for it fails, a column with one places it.
    bool Columns(Grid& g, int v)
    {
        if (!Stacks(g, v))
            return false;
        unsigned once = 0, twice = 0, done = 0;
        for (int b = 0; b < 3; ++b) {
            const std::uint32_t x = g.cand[b][v];
            const unsigned r0 = x & RowOfBand, r1 = (x >> 9) & RowOfBand, r2 = x >> 18;
            twice |= (once & (r0 | r1 | r2)) | (r0 & r1) | (r0 & r2) | (r1 & r2);
            once |= r0 | r1 | r2;
            done |= FoldRows(x & g.placed[b]);
        }
        if (once != RowOfBand)
            return false;
        for (unsigned single = once & ~twice & ~done; single != 0; single &= single - 1) {
            const int c = std::countr_zero(single);
            for (int b = 0; b < 3; ++b)
                if (const std::uint32_t cell = g.cand[b][v] & Column(c); cell != 0) {
                    Place(g, v, b, std::countr_zero(cell));
                    break;
                }
        }
        return true;
    }

    // Cells left with one value take it; a cell left with none fails.
    bool NakedSingles(Grid& g)
    {
        for (int b = 0; b < 3; ++b) {
            std::uint32_t once = 0, twice = 0;
            for (int v = 0; v < 9; ++v) {
                twice |= once & g.cand[b][v];
                once |= g.cand[b][v];
            }
            if (once != WholeBand)
                return false;
            for (std::uint32_t single = once & ~twice & ~g.placed[b]; single != 0; single &= single - 1) {
                const int bit = std::countr_zero(single);
                // An earlier single of this pass may have taken the value from this cell.
                int v = 0;
                while (v < 9 && (g.cand[b][v] & (Band{1} << bit)) == 0)
                    ++v;
                if (v == 9)
                    return false;
                Place(g, v, b, bit);
            }
        }
        return true;
    }

    bool Propagate(Grid& g)
    {
        for (;;) {
            while (dirty_ != 0 || columnsToCheck_ != 0) {
                while (dirty_ != 0) {
                    const int i = std::countr_zero(dirty_);
                    dirty_ &= dirty_ - 1;
                    if (!ThroughBand(g, i % 9, i / 9))
                        return Fail();
                }
                // Naked singles cost less than a look at a value's columns and often make
                // that look needless, so they go first.
                if (dirty_ == 0 && !NakedSingles(g))
                    return Fail();
                while (columnsToCheck_ != 0 && dirty_ == 0) {
                    const int v = std::countr_zero(columnsToCheck_);
                    columnsToCheck_ &= columnsToCheck_ - 1;
                    if (!Columns(g, v))
                        return Fail();
                }
            }
            if (!NakedSingles(g))
                return Fail();
            if (dirty_ == 0 && columnsToCheck_ == 0)
                return true;
        }
    }

    bool Fail()
    {
        dirty_ = 0;
        columnsToCheck_ = 0;
        return false;
    }

    // A cell with two values if there is one, else one with the fewest.
    std::pair<int, int> Branch(const Grid& g) const
    {
        std::pair<int, int> best{0, 0};
        int fewest = 10;
        std::uint32_t pairs[3];
        bool anyPairs = false;
        for (int b = 0; b < 3; ++b) {
            std::uint32_t one = 0, two = 0, three = 0;
            for (int v = 0; v < 9; ++v) {
                three |= two & g.cand[b][v];
                two |= one & g.cand[b][v];
                one |= g.cand[b][v];
            }
            pairs[b] = two & ~three & ~g.placed[b];
            anyPairs = anyPairs || pairs[b] != 0;
        }
        if (anyPairs) {
            // Among the cells with two values, the one with the most open cells around it.
            int most = -1;
            for (int b = 0; b < 3; ++b)
                for (std::uint32_t p = pairs[b]; p != 0; p &= p - 1) {
                    const int bit = std::countr_zero(p);
                    int open =
                        CountBits(~g.placed[b] & WholeBand & Lookup.peers[static_cast<std::size_t>(bit)]);
                    for (int o = 0; o < 3; ++o)
                        if (o != b)
                            open += CountBits(~g.placed[o] & Column(bit % 9));
                    if (open > most) {
                        most = open;
                        best = {b, bit};
                    }
                }
            return best;
        }
        for (int b = 0; b < 3; ++b) {
            for (std::uint32_t open = WholeBand & ~g.placed[b]; open != 0; open &= open - 1) {
                const int bit = std::countr_zero(open);
                int count = 0;
                for (int v = 0; v < 9; ++v)
                    count += static_cast<int>((g.cand[b][v] >> bit) & 1);
                if (count < fewest) {
                    fewest = count;
                    best = {b, bit};
                }
            }
        }
        return best;
    }

    void Record(const Grid& g)
    {
        if (solution_ == nullptr || recorded_)
            return;
        recorded_ = true;
        for (int v = 0; v < 9; ++v)
            for (int b = 0; b < 3; ++b)
                for (std::uint32_t x = g.cand[b][v]; x != 0; x &= x - 1)
                    solution_[27 * b + std::countr_zero(x)] = v + 1;
    }

    int* solution_;
    bool recorded_ = false;
    std::uint32_t dirty_ = 0;          // bit 9b + v: band b of value v changed since its last look
    std::uint32_t columnsToCheck_ = 0; // bit v: value v changed since its columns were looked at
};

} // namespace

bool IsPlainBoard(const Solver::Tables& t)
{
    if (t.allowed.size() != 81 || t.impossible || t.groupFull.size() != 27)
        return false;
    if (std::any_of(t.allowed.begin(), t.allowed.end(), [](Mask m) { return m != 0x1FF; }))
        return false;
    using CellSet = std::pair<std::uint64_t, std::uint64_t>;
    auto add = [](CellSet& s, int c) { (c < 64 ? s.first : s.second) |= std::uint64_t{1} << (c % 64); };
    std::array<CellSet, 27> standard{}, found{};
    for (int i = 0; i < 81; ++i) {
        const int a = i / 9, b = i % 9;
        add(standard[static_cast<std::size_t>(a)], i);
        add(standard[static_cast<std::size_t>(9 + b)], i);
        add(standard[static_cast<std::size_t>(18 + a / 3 * 3 + b / 3)], i);
    }
    for (std::size_t g = 0; g < 27; ++g) {
        if (t.groupStart[g + 1] - t.groupStart[g] != 9)
            return false;
        for (int j = t.groupStart[g]; j < t.groupStart[g + 1]; ++j)
            add(found[g], t.groupCells[static_cast<std::size_t>(j)]);
    }
    std::sort(standard.begin(), standard.end());
    std::sort(found.begin(), found.end());
    return standard == found;
}

int CountPlainBoard(const std::vector<int>& givens, int limit, std::vector<int>* solution)
{
    std::array<int, 81> found{};
    PlainSearch search(found.data());
    Grid g;
    if (!search.Start(g, givens))
        return 0;
    const int count = search.Count(g, std::max(1, limit));
    if (count > 0 && solution != nullptr)
        solution->assign(found.begin(), found.end());
    return count;
}

} // namespace quadrel::puzzles
