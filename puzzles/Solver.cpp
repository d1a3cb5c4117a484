#include "puzzles/Solver.h"

#include "puzzles/PlainBoardSolver.h"

#include <pthread.h>

#include <algorithm>
#include <bit>
#include <exception>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <unordered_map>

namespace quadrel::puzzles {

namespace {

using Tables = Solver::Tables;

bool Single(Mask m)
{
    return (m & (m - 1)) == 0;
}

// One run of the search over one component. The state is a candidate mask per cell and
// the placed value's bit per cell (0 while open). Every change goes on a trail of old
// values, and a guess undoes its changes from the trail, so memory stays linear in the
// component however deep the search goes. Groups whose cells changed since they were last
// looked at are kept in two work lists, one for hidden singles and one for crossings, so
// that propagation only rereads what moved.
class Search
{
public:
    Search(const Tables& k, SearchLimits* limits)
        : k_(k), n_(static_cast<int>(k.allowed.size())), hiddenWork_((k.groupFull.size() + 63) / 64, 0),
          crossingWork_(hiddenWork_.size(), 0), seen_(k.allowed.size(), 0), groupSeen_(k.groupFull.size(), 0),
          limits_(limits)
    {}

    // Starts from the component's givens (local values, 0 open); false when they clash.
    bool Start(const std::vector<int>& givens)
    {
        if (k_.impossible)
            return false;
        state_.assign(static_cast<std::size_t>(2 * n_), 0);
        queue_.reserve(static_cast<std::size_t>(n_));
        Mask* cand = state_.data();
        open_ = n_;
        for (int i = 0; i < n_; ++i) {
            cand[i] = k_.allowed[static_cast<std::size_t>(i)];
            const int v = givens[static_cast<std::size_t>(i)];
            if (v == 0)
                continue;
            const Mask bit = v >= 1 && v <= 32 ? Mask{1} << (v - 1) : 0;
            if ((cand[i] & bit) == 0)
                return false;
            cand[i] = bit;
            queue_.push_back(i);
        }
        for (int c = 0; c < n_; ++c)
            Changed(c);
        return true;
    }

    int Run(int limit, Mask* solution, std::mt19937_64* rng, long maxGuesses)
    {
        solution_ = solution;
        recording_ = solution != nullptr;
        rng_ = rng;
        guessesLeft_ = maxGuesses;
        parts_.resize(static_cast<std::size_t>(n_));
        std::iota(parts_.begin(), parts_.end(), 0);
        const int count = CountPart(0, 0, n_, 0, limit, n_ + 1);
        return gaveUp() ? 0 : count;
    }

    bool gaveUp() const { return guessesLeft_ < 0 || stopped_; }

    // Singles only, from the start; true when every cell is placed.
    bool Propagates()
    {
        crossings_ = false;
        return Propagate() && open_ == 0;
    }

private:
    Mask* Cand() { return state_.data(); }
    Mask* Placed() { return state_.data() + n_; }

    // Changes one entry of the state (a candidate mask below n_, a placed bit above),
    // keeping the old value for Undo.
    void Set(int i, Mask m)
    {
        trail_.push_back({i, state_[static_cast<std::size_t>(i)]});
        state_[static_cast<std::size_t>(i)] = m;
    }

    void Undo(std::size_t mark)
    {
        while (trail_.size() > mark) {
            state_[static_cast<std::size_t>(trail_.back().first)] = trail_.back().second;
            trail_.pop_back();
        }
    }

    void Mark(std::vector<std::uint64_t>& work, std::size_t& lowest, const Tables::GroupBits& bits)
    {
        work[static_cast<std::size_t>(bits.word)] |= bits.bits;
        lowest = std::min(lowest, static_cast<std::size_t>(bits.word));
    }

    // The candidates of cell c changed: its groups need another look.
    void Changed(int c)
    {
        if (!k_.cellWords.empty()) {
            Mark(hiddenWork_, hiddenLowest_, k_.cellWords[static_cast<std::size_t>(c)]);
            Mark(crossingWork_, crossingLowest_, k_.cellWords[static_cast<std::size_t>(c)]);
            return;
        }
        for (int i = k_.cellGroupStart[static_cast<std::size_t>(c)];
             i < k_.cellGroupStart[static_cast<std::size_t>(c) + 1]; ++i) {
            const int g = k_.cellGroups[static_cast<std::size_t>(i)];
            const Tables::GroupBits bits{g / 64, std::uint64_t{1} << (g % 64)};
            Mark(hiddenWork_, hiddenLowest_, bits);
            Mark(crossingWork_, crossingLowest_, bits);
        }
    }

    // A stamp no cell carries yet in seen_.
    unsigned NextStamp()
    {
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            std::fill(groupSeen_.begin(), groupSeen_.end(), 0);
            stamp_ = 1;
        }
        return stamp_;
    }

    // After a contradiction: nothing of the failed state is worth a look.
    void Drop()
    {
        queue_.clear();
        std::fill(hiddenWork_.begin() +
                      static_cast<std::ptrdiff_t>(std::min(hiddenLowest_, hiddenWork_.size())),
                  hiddenWork_.end(), 0);
        std::fill(crossingWork_.begin() +
                      static_cast<std::ptrdiff_t>(std::min(crossingLowest_, crossingWork_.size())),
                  crossingWork_.end(), 0);
        hiddenLowest_ = crossingLowest_ = hiddenWork_.size();
    }

    // The next group marked in work, lowest first, or -1; takes its mark away.
    static int NextMarked(std::vector<std::uint64_t>& work, std::size_t& lowest)
    {
        for (; lowest < work.size(); ++lowest)
            if (work[lowest] != 0) {
                const int g = static_cast<int>(64 * lowest) + std::countr_zero(work[lowest]);
                work[lowest] &= work[lowest] - 1;
                return g;
            }
        return -1;
    }

    // Places the queued naked singles and the hidden singles they lead to. False on a
    // contradiction, which may leave work queued.
    bool Propagate()
    {
        Mask* cand = Cand();
        Mask* placed = Placed();
        const int* cellGroupStart = k_.cellGroupStart.data();
        const int* cellGroups = k_.cellGroups.data();
        const int* groupStart = k_.groupStart.data();
        const int* groupCells = k_.groupCells.data();
        for (;;) {
            while (!queue_.empty()) {
                const int c = queue_.back();
                queue_.pop_back();
                if (placed[c] != 0)
                    continue;
                const Mask m = cand[c];
                if (m == 0)
                    return false;
                Set(n_ + c, m);
                --open_;
                Changed(c);
                // The peers, some of them twice where groups overlap.
                for (int i = cellGroupStart[c]; i < cellGroupStart[c + 1]; ++i) {
                    const int g = cellGroups[i];
                    for (int j = groupStart[g]; j < groupStart[g + 1]; ++j) {
                        const int p = groupCells[j];
                        if (p == c || (cand[p] & m) == 0)
                            continue;
                        const Mask left = cand[p] & ~m;
                        Set(p, left);
                        if (left == 0)
                            return false;
                        if (Single(left))
                            queue_.push_back(p);
                        Changed(p);
                    }
                }
            }
            if (open_ == 0)
                return true;
            // A hidden single is placed before the next group is looked at, so that no
            // group is read while a placement it would see is still queued.
            while (queue_.empty()) {
                const int g = NextMarked(hiddenWork_, hiddenLowest_);
                if (g < 0)
                    break;
                if (!HiddenSingles(g, cand, placed))
                    return false;
            }
            if (!queue_.empty())
                continue;
            if (!crossings_) {
                Drop();
                return true;
            }
            bool changed = false;
            while (!changed) {
                const int g = NextMarked(crossingWork_, crossingLowest_);
                if (g < 0)
                    break;
                if (!Crossings(g, cand, changed))
                    return false;
            }
            if (!changed)
                return true;
        }
    }

    // A value that only one open cell of a full group can take goes there.
    bool HiddenSingles(int g, const Mask* cand, const Mask* placed)
    {
        if (k_.full[static_cast<std::size_t>(g)] == 0)
            return true;
        const int* members = k_.groupCells.data() + k_.groupStart[static_cast<std::size_t>(g)];
        const int size =
            k_.groupStart[static_cast<std::size_t>(g) + 1] - k_.groupStart[static_cast<std::size_t>(g)];
        Mask once = 0, twice = 0, done = 0;
        for (int i = 0; i < size; ++i) {
            const Mask m = cand[members[i]];
            twice |= once & m;
            once |= m;
            done |= placed[members[i]];
        }
        if (once != k_.groupFull[static_cast<std::size_t>(g)])
            return false;
        const Mask hidden = once & ~twice & ~done;
        if (hidden == 0)
            return true;
        for (int i = 0; i < size; ++i) {
            const int c = members[i];
            const Mask m = cand[c] & hidden;
            if (m == 0 || placed[c] != 0)
                continue;
            if (!Single(m))
                return false;
            Set(c, m);
            queue_.push_back(c);
        }
        return true;
    }

    // Where two groups cross in two cells or more and a value of a full group can only go
    // into the crossing, the other group loses it outside the crossing. Looks at the
    // crossings of group g; seen_ tells the cells of g only from those of both.
    bool Crossings(int g, const Mask* cand, bool& changed)
    {
        const int* cells = k_.groupCells.data();
        const int* a = cells + k_.groupStart[static_cast<std::size_t>(g)];
        const int sizeA =
            k_.groupStart[static_cast<std::size_t>(g) + 1] - k_.groupStart[static_cast<std::size_t>(g)];
        for (int j = k_.groupCrossingStart[static_cast<std::size_t>(g)];
             j < k_.groupCrossingStart[static_cast<std::size_t>(g) + 1]; ++j) {
            const int h = k_.groupCrossings[static_cast<std::size_t>(j)];
            const int* b = cells + k_.groupStart[static_cast<std::size_t>(h)];
            const int sizeB =
                k_.groupStart[static_cast<std::size_t>(h) + 1] - k_.groupStart[static_cast<std::size_t>(h)];
            const unsigned onlyA = NextStamp();
            const unsigned both = NextStamp();
            for (int i = 0; i < sizeA; ++i)
                seen_[static_cast<std::size_t>(a[i])] = onlyA;
            Mask in = 0, outA = 0, outB = 0;
            for (int i = 0; i < sizeB; ++i) {
                unsigned& mark = seen_[static_cast<std::size_t>(b[i])];
                if (mark == onlyA) {
                    mark = both;
                    in |= cand[b[i]];
                } else {
                    outB |= cand[b[i]];
                }
            }
            for (int i = 0; i < sizeA; ++i)
                if (seen_[static_cast<std::size_t>(a[i])] == onlyA)
                    outA |= cand[a[i]];
            const Mask fromB = k_.full[static_cast<std::size_t>(g)] != 0 ? in & ~outA & outB : 0;
            const Mask fromA = k_.full[static_cast<std::size_t>(h)] != 0 ? in & ~outB & outA : 0;
            if ((fromA | fromB) == 0)
                continue;
            changed = true;
            if (!Remove(cand, b, sizeB, fromB, both) || !Remove(cand, a, sizeA, fromA, both))
                return false;
        }
        return true;
    }

    // Takes values from the cells of a group outside the crossing (seen_ is not both).
    bool Remove(const Mask* cand, const int* cells, int count, Mask values, unsigned both)
    {
        for (int i = 0; i < count && values != 0; ++i) {
            const int c = cells[i];
            if (seen_[static_cast<std::size_t>(c)] == both || (cand[c] & values) == 0)
                continue;
            Set(c, cand[c] & ~values);
            if (cand[c] == 0)
                return false;
            if (Single(cand[c]))
                queue_.push_back(c);
            Changed(c);
        }
        return true;
    }

    // Number of ways, up to limit, to fill the open cells of a part (parts_[begin, end),
    // which may hold placed cells too, but none open before from) once the queued singles
    // are placed. outside is the number of open cells of the component that are not in the
    // part; they stay open while the part is counted, so open_ - outside is what the part has left. Open
    // cells that share no group, directly or through other open cells, are counted apart and the counts
    // multiplied, so that a search never tries every combination of separate corners. While recording_, the
    // first solution's values of the part go to solution_.
    int CountPart(int begin, int from, int end, int outside, int limit, int checked)
    {
        if (!Propagate()) {
            Drop();
            return 0;
        }
        const int open = open_ - outside;
        if (open == 0) {
            if (recording_)
                Record(begin, end);
            recording_ = false;
            return 1;
        }
        // Looking for separate parts is a pass over the part, so it waits until a fifth of
        // its cells have been placed since the last look on this path; the open cells it
        // finds become the part, so the passes shrink with the part.
        if (open * 5 > checked * 4)
            return Guess(begin, from, end, outside, limit, checked);
        const std::size_t top = parts_.size();
        const bool recording = recording_;
        const std::vector<int> bounds = Split(begin, end);
        const int count = bounds.size() > 2 ? CountApart(bounds, limit)
                                            : Guess(bounds[0], bounds[0], bounds[1], outside, limit, open);
        parts_.resize(top);
        // The cells placed before the split are in no part; the parts recorded the rest.
        if (recording && count > 0)
            Record(begin, end);
        recording_ = recording && count == 0;
        return count;
    }

    // The values placed among parts_[begin, end) go to the solution.
    void Record(int begin, int end)
    {
        if (solution_ == nullptr)
            return;
        const Mask* placed = Placed();
        for (int i = begin; i < end; ++i) {
            const int c = parts_[static_cast<std::size_t>(i)];
            if (placed[c] != 0)
                solution_[c] = placed[c];
        }
    }

    // The open cells among parts_[begin, end) sorted into parts that share no group with
    // each other, appended to parts_; returns the parts' bounds, one more than there are
    // parts.
    std::vector<int> Split(int begin, int end)
    {
        const Mask* placed = Placed();
        NextStamp();
        std::vector<int> bounds{static_cast<int>(parts_.size())};
        for (int i = begin; i < end; ++i) {
            const int first = parts_[static_cast<std::size_t>(i)];
            if (placed[first] != 0 || seen_[static_cast<std::size_t>(first)] == stamp_)
                continue;
            seen_[static_cast<std::size_t>(first)] = stamp_;
            parts_.push_back(first);
            for (std::size_t j = static_cast<std::size_t>(bounds.back()); j < parts_.size(); ++j) {
                const int c = parts_[j];
                for (int q = k_.cellGroupStart[static_cast<std::size_t>(c)];
                     q < k_.cellGroupStart[static_cast<std::size_t>(c) + 1]; ++q) {
                    const int g = k_.cellGroups[static_cast<std::size_t>(q)];
                    if (groupSeen_[static_cast<std::size_t>(g)] == stamp_)
                        continue;
                    groupSeen_[static_cast<std::size_t>(g)] = stamp_;
                    for (int r = k_.groupStart[static_cast<std::size_t>(g)];
                         r < k_.groupStart[static_cast<std::size_t>(g) + 1]; ++r) {
                        const int p = k_.groupCells[static_cast<std::size_t>(r)];
                        if (placed[p] == 0 && seen_[static_cast<std::size_t>(p)] != stamp_) {
                            seen_[static_cast<std::size_t>(p)] = stamp_;
                            parts_.push_back(p);
                        }
                    }
                }
            }
            bounds.push_back(static_cast<int>(parts_.size()));
        }
        // One part: its cells in the order they had, so that the guesses do not depend on
        // whether the search looked.
        if (bounds.size() == 2) {
            parts_.resize(static_cast<std::size_t>(bounds[0]));
            for (int i = begin; i < end; ++i)
                if (placed[parts_[static_cast<std::size_t>(i)]] == 0)
                    parts_.push_back(parts_[static_cast<std::size_t>(i)]);
        }
        return bounds;
    }

    // The product of the counts of separate parts, the smallest part first.
    int CountApart(const std::vector<int>& bounds, int limit)
    {
        std::vector<int> order(bounds.size() - 1);
        std::iota(order.begin(), order.end(), 0);
        auto size = [&](int i) {
            return bounds[static_cast<std::size_t>(i) + 1] - bounds[static_cast<std::size_t>(i)];
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return size(a) < size(b); });
        const int open = open_;
        auto count = [&](int i, int need) {
            const std::size_t mark = trail_.size();
            const int ways =
                CountPart(bounds[static_cast<std::size_t>(i)], bounds[static_cast<std::size_t>(i)],
                          bounds[static_cast<std::size_t>(i) + 1], open - size(i), need, size(i));
            Undo(mark);
            open_ = open;
            return ways;
        };
        const bool recording = recording_;
        // First whether every part can be filled at all: one without a way ends the count
        // at once, however many ways the others would have had.
        for (const int i : order) {
            recording_ = recording;
            if (count(i, 1) == 0 || gaveUp())
                return 0;
        }
        recording_ = false;
        int product = 1;
        for (std::size_t j = 0; j < order.size() && product < limit && !gaveUp(); ++j)
            product = static_cast<int>(std::min<long>(
                limit, static_cast<long>(product) * count(order[j], (limit + product - 1) / product)));
        return gaveUp() ? 0 : product;
    }

    // Whether the search must stop: out of guesses, cancelled or out of time.
    bool OutOfGuesses()
    {
        if (--guessesLeft_ < 0)
            return true;
        if (limits_ != nullptr && ++sinceReport_ == ReportEvery) {
            sinceReport_ = 0;
            stopped_ = limits_->Spend(ReportEvery);
        }
        return stopped_;
    }

    // Tries each value of the most constrained open cell among parts_[begin, end).
    int Guess(int begin, int from, int end, int outside, int limit, int checked)
    {
        const int best = Branch(begin, from, end);
        std::uint8_t values[32]; // bit numbers: the search recurses once per guess, so its frames stay small
        int count = 0;
        for (Mask rest = Cand()[best]; rest != 0; rest &= rest - 1)
            values[count++] = static_cast<std::uint8_t>(std::countr_zero(rest));
        if (rng_ != nullptr)
            for (int i = count; i > 1; --i)
                std::swap(values[i - 1], values[(*rng_)() % static_cast<std::uint64_t>(i)]);
        const int open = open_;
        const std::size_t mark = trail_.size();
        const bool recording = recording_;
        int total = 0;
        for (int i = 0; i < count && total < limit; ++i) {
            if (OutOfGuesses())
                return 0;
            Set(best, Mask{1} << values[i]);
            queue_.push_back(best);
            total += CountPart(begin, from, end, outside, limit - total, checked);
            Undo(mark);
            open_ = open;
        }
        // The part's own placements are still in place, for the caller to record.
        recording_ = recording && total == 0;
        return total;
    }

    // The open cell with the fewest values left; among those, the one with the most open
    // peers, whose guess tells the most. A large part is not read whole for each guess,
    // only a window from its first open cell (from moves on to it), so that the search
    // fills it from one end.
    int Branch(int begin, int& from, int end)
    {
        const Mask* cand = Cand();
        const Mask* placed = Placed();
        int best = -1;
        int bestCount = 99;
        int bestPeers = -1;
        auto consider = [&](int c) {
            if (placed[c] != 0)
                return;
            const int count = std::popcount(cand[c]);
            if (count > bestCount)
                return;
            int peers = 0;
            const unsigned stamp = NextStamp();
            seen_[static_cast<std::size_t>(c)] = stamp;
            for (int i = k_.cellGroupStart[static_cast<std::size_t>(c)];
                 i < k_.cellGroupStart[static_cast<std::size_t>(c) + 1]; ++i) {
                const std::size_t g = static_cast<std::size_t>(k_.cellGroups[static_cast<std::size_t>(i)]);
                for (int j = k_.groupStart[g]; j < k_.groupStart[g + 1]; ++j) {
                    const int p = k_.groupCells[static_cast<std::size_t>(j)];
                    if (placed[p] == 0 && seen_[static_cast<std::size_t>(p)] != stamp) {
                        seen_[static_cast<std::size_t>(p)] = stamp;
                        ++peers;
                    }
                }
            }
            if (count < bestCount || peers > bestPeers) {
                best = c;
                bestCount = count;
                bestPeers = peers;
            }
        };
        if (end - begin <= WholeScan) {
            for (int i = begin; i < end; ++i)
                consider(parts_[static_cast<std::size_t>(i)]);
            return best;
        }
        while (placed[parts_[static_cast<std::size_t>(from)]] != 0)
            ++from;
        for (int i = from; i < std::min(end, from + Window); ++i)
            consider(parts_[static_cast<std::size_t>(i)]);
        return best;
    }

    static constexpr int ReportEvery = 256;
    static constexpr int WholeScan = 2048;
    static constexpr int Window = 1024;

    const Tables& k_;
    const int n_;
    std::vector<Mask> state_;                 // candidates, then placed bits
    std::vector<std::pair<int, Mask>> trail_; // index into state_ and its value before the change
    std::vector<int> queue_;
    std::vector<std::uint64_t> hiddenWork_, crossingWork_; // bit g: group g needs another look
    std::size_t hiddenLowest_ = 0, crossingLowest_ = 0;    // no marks in the words below
    std::vector<int> parts_;                               // cells of the parts being counted, nested
    std::vector<unsigned> seen_, groupSeen_; // per cell and group, the stamp of the last Split to reach it
    unsigned stamp_ = 0;
    bool recording_ = false;
    int open_ = 0;
    Mask* solution_ = nullptr;
    std::mt19937_64* rng_ = nullptr;
    long guessesLeft_ = 0;
    SearchLimits* limits_ = nullptr;
    int sinceReport_ = 0;
    bool stopped_ = false;
    bool crossings_ = true;
};

int ValueOf(Mask bit)
{
    return std::countr_zero(bit) + 1;
}

// Lists per item (cell, group or component) built from (item, entry) pairs in one pass over
// a count per item, so that a layout of many boards does not allocate a list per item.
// forEach(add) calls add(item, entry) for every pair, the same pairs in the same order each
// time it is called.
template <class ForEach>
void Flatten(std::size_t items, const ForEach& forEach, std::vector<int>& start, std::vector<int>& entries)
{
    start.assign(items + 1, 0);
    forEach([&](int item, int) { ++start[static_cast<std::size_t>(item) + 1]; });
    for (std::size_t i = 0; i < items; ++i)
        start[i + 1] += start[i];
    entries.resize(static_cast<std::size_t>(start.back()));
    std::vector<int> next(start.begin(), start.end() - 1);
    forEach([&](int item, int entry) {
        entries[static_cast<std::size_t>(next[static_cast<std::size_t>(item)]++)] = entry;
    });
}

void Flatten(std::size_t items, const std::vector<std::pair<int, int>>& pairs, std::vector<int>& start,
             std::vector<int>& entries)
{
    Flatten(
        items,
        [&](const auto& add) {
            for (const auto& [item, entry] : pairs)
                add(item, entry);
        },
        start, entries);
}

// Per cell the groups holding it, as a list, and as bits when they fit in one word each.
void IndexCells(Tables& k)
{
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(k.groupCells.size());
    for (std::size_t g = 0; g + 1 < k.groupStart.size(); ++g)
        for (int i = k.groupStart[g]; i < k.groupStart[g + 1]; ++i)
            pairs.emplace_back(k.groupCells[static_cast<std::size_t>(i)], static_cast<int>(g));
    Flatten(k.allowed.size(), pairs, k.cellGroupStart, k.cellGroups);
    for (std::size_t c = 0; c < k.allowed.size(); ++c) {
        const int first = k.cellGroupStart[c];
        const int last = k.cellGroupStart[c + 1];
        if (first == last || k.cellGroups[static_cast<std::size_t>(first)] / 64 !=
                                 k.cellGroups[static_cast<std::size_t>(last) - 1] / 64)
            return;
    }
    k.cellWords.resize(k.allowed.size());
    for (std::size_t c = 0; c < k.allowed.size(); ++c)
        for (int i = k.cellGroupStart[c]; i < k.cellGroupStart[c + 1]; ++i) {
            const int g = k.cellGroups[static_cast<std::size_t>(i)];
            k.cellWords[c].word = g / 64;
            k.cellWords[c].bits |= std::uint64_t{1} << (g % 64);
        }
}

// Pairs of groups that share two cells or more but not all of either, at least one of them
// full, listed under both groups. Finding them reads, for each cell, every pair of its
// groups; when that is far more than the groups' cells (many regions over the same cells)
// the search goes without them.
void FindCrossings(Tables& k)
{
    const std::size_t groups = k.groupFull.size();
    long work = 0;
    for (std::size_t c = 0; c < k.allowed.size(); ++c) {
        const long count = k.cellGroupStart[c + 1] - k.cellGroupStart[c];
        work += count * count;
    }
    std::vector<std::pair<int, int>> ofGroup;
    if (work > 64 * static_cast<long>(k.groupCells.size()) + 4096) {
        Flatten(groups, ofGroup, k.groupCrossingStart, k.groupCrossings);
        return;
    }
    std::vector<int> shared(groups, 0), touched;
    for (std::size_t a = 0; a < groups; ++a) {
        const int sizeA = k.groupStart[a + 1] - k.groupStart[a];
        touched.clear();
        for (int i = k.groupStart[a]; i < k.groupStart[a + 1]; ++i) {
            const std::size_t c = static_cast<std::size_t>(k.groupCells[static_cast<std::size_t>(i)]);
            for (int j = k.cellGroupStart[c]; j < k.cellGroupStart[c + 1]; ++j) {
                const int b = k.cellGroups[static_cast<std::size_t>(j)];
                if (b > static_cast<int>(a) && shared[static_cast<std::size_t>(b)]++ == 0)
                    touched.push_back(b);
            }
        }
        std::sort(touched.begin(), touched.end());
        for (const int bi : touched) {
            const std::size_t b = static_cast<std::size_t>(bi);
            const int common = shared[b];
            shared[b] = 0;
            const int sizeB = k.groupStart[b + 1] - k.groupStart[b];
            if (common < 2 || common == sizeA || common == sizeB || (k.full[a] == 0 && k.full[b] == 0))
                continue;
            ofGroup.emplace_back(static_cast<int>(a), bi);
            ofGroup.emplace_back(bi, static_cast<int>(a));
        }
    }
    Flatten(groups, ofGroup, k.groupCrossingStart, k.groupCrossings);
}

// Whether component b is component a moved along the cell numbers: each a run of consecutive
// cells, the same values allowed in each, and b's groups a's moved by the same distance, in
// the same order. Its tables are then a's, known without building them: the separate boards
// of a layout are such copies of each other.
bool MovedCopy(const PuzzleCells& cells, const std::vector<int>& groupStart, const std::vector<int>& groups,
               std::size_t a, std::size_t b)
{
    const std::span<const int> ca = cells.Component(static_cast<int>(a));
    const std::span<const int> cb = cells.Component(static_cast<int>(b));
    const std::size_t n = ca.size();
    if (n == 0 || cb.size() != n || static_cast<std::size_t>(ca.back() - ca.front()) != n - 1 ||
        static_cast<std::size_t>(cb.back() - cb.front()) != n - 1)
        return false;
    const auto symbols = cells.symbols.begin();
    if (!std::equal(symbols + ca.front(), symbols + ca.back() + 1, symbols + cb.front()))
        return false;
    const int count = groupStart[a + 1] - groupStart[a];
    if (groupStart[b + 1] - groupStart[b] != count)
        return false;
    const int shift = cb.front() - ca.front();
    for (int i = 0; i < count; ++i) {
        const CellGroup& ga =
            cells.groups[static_cast<std::size_t>(groups[static_cast<std::size_t>(groupStart[a] + i)])];
        const CellGroup& gb =
            cells.groups[static_cast<std::size_t>(groups[static_cast<std::size_t>(groupStart[b] + i)])];
        if (ga.size != gb.size || ga.repeatsCell != gb.repeatsCell)
            return false;
        const int* pa = cells.groupCells.data() + ga.first;
        const int* pb = cells.groupCells.data() + gb.first;
        int differ = 0;
        for (int j = 0; j < ga.size; ++j)
            differ |= (pb[j] - pa[j]) ^ shift;
        if (differ != 0)
            return false;
    }
    return true;
}

} // namespace

Solver::Solver(const PuzzleCells& cells, bool plainBoards) : cells_(cells.componentCells)
{
    cellCount_ = cells.size();
    // A component is a set of whole boards, so the board of a cell's first copy names its
    // component: tables per board, not per cell, which a layout of many boards would have to
    // fill and touch all through.
    std::vector<int> componentOfBoard(cells.cellsY.size(), 0);
    components_.resize(static_cast<std::size_t>(cells.ComponentCount()));
    for (std::size_t k = 0; k < components_.size(); ++k) {
        const std::span<const int> part = cells.Component(static_cast<int>(k));
        components_[k].cells = {cells_.data() + (part.data() - cells.componentCells.data()), part.size()};
        for (const int c : part)
            componentOfBoard[static_cast<std::size_t>(cells.places[static_cast<std::size_t>(c)].board)] =
                static_cast<int>(k);
    }
    // Each component's groups, in order.
    std::vector<int> groupStart, groups;
    Flatten(
        components_.size(),
        [&](const auto& add) {
            for (std::size_t g = 0; g < cells.groups.size(); ++g) {
                const CellGroup& group = cells.groups[g];
                if (group.size == 0)
                    continue;
                const int first = cells.groupCells[static_cast<std::size_t>(group.first)];
                add(componentOfBoard[static_cast<std::size_t>(
                        cells.places[static_cast<std::size_t>(first)].board)],
                    static_cast<int>(g));
            }
        },
        groupStart, groups);
    // Per physical cell its index in its component, written only for the components whose
    // tables are worked out below: left uninitialised, the rest is never touched.
    const std::unique_ptr<int[]> localOf(new int[cells.places.size()]);

    // Only the first component of each kind works out the tables derived from its groups; the
    // others are compared in one scratch table, so a layout of many like boards allocates
    // nothing per board here.
    std::unordered_map<std::uint64_t, std::vector<int>> kinds;
    Tables t;
    for (std::size_t k = 0; k < components_.size(); ++k) {
        if (k > 0 && MovedCopy(cells, groupStart, groups, k - 1, k)) {
            components_[k].tables = components_[k - 1].tables;
            components_[k].impossible = components_[k - 1].impossible;
            continue;
        }
        t.allowed.clear();
        t.groupStart.assign(1, 0);
        t.groupCells.clear();
        t.groupFull.clear();
        t.full.clear();
        t.impossible = false;
        t.allFull = true;
        for (std::size_t i = 0; i < components_[k].cells.size(); ++i)
            localOf[static_cast<std::size_t>(components_[k].cells[i])] = static_cast<int>(i);
        for (const int c : components_[k].cells) {
            const int symbols = std::clamp(cells.symbols[static_cast<std::size_t>(c)], 0, 32);
            t.allowed.push_back(symbols == 32 ? ~Mask{0} : (Mask{1} << symbols) - 1);
        }
        for (int i = groupStart[k]; i < groupStart[k + 1]; ++i) {
            const CellGroup& group =
                cells.groups[static_cast<std::size_t>(groups[static_cast<std::size_t>(i)])];
            Mask values = 0;
            for (const int c : cells.Cells(group))
                values |= t.allowed[static_cast<std::size_t>(localOf[static_cast<std::size_t>(c)])];
            const int count = std::popcount(values);
            if (group.size > count || group.repeatsCell)
                t.impossible = true;
            if (group.size != count)
                t.allFull = false;
            if (group.size < 2)
                continue;
            for (const int c : cells.Cells(group))
                t.groupCells.push_back(localOf[static_cast<std::size_t>(c)]);
            t.groupStart.push_back(static_cast<int>(t.groupCells.size()));
            t.groupFull.push_back(values);
            t.full.push_back(group.size == count ? 1 : 0);
        }
        components_[k].impossible = t.impossible;
        std::uint64_t hash = t.groupCells.size();
        for (const int c : t.groupCells)
            hash = hash * 0x100000001B3u + static_cast<std::uint64_t>(c);
        for (const Mask m : t.allowed)
            hash = hash * 0x100000001B3u + m;
        std::vector<int>& same = kinds[hash];
        const auto earlier = std::find_if(same.begin(), same.end(), [&](int e) {
            const Tables& other = tables_[static_cast<std::size_t>(e)];
            return other.allowed == t.allowed && other.groupStart == t.groupStart &&
                   other.groupCells == t.groupCells && other.impossible == t.impossible &&
                   other.allFull == t.allFull;
        });
        if (earlier != same.end()) {
            components_[k].tables = *earlier;
            continue;
        }
        components_[k].tables = static_cast<int>(tables_.size());
        same.push_back(components_[k].tables);
        tables_.push_back(t);
        Tables& added = tables_.back();
        if (!added.impossible) {
            IndexCells(added);
            FindCrossings(added);
            added.plainBoard = plainBoards && IsPlainBoard(added);
        }
    }
}

namespace {

// The search recurses once per guess, and a component of many boards can go deeper than a
// thread's usual stack. Its search runs on a thread of its own whose stack grows with the
// component; only the part the search reaches is ever touched.
constexpr int LargeComponent = 8192;      // cells
constexpr std::size_t StackPerCell = 512; // bytes: more than a guess's frames take

void RunOnLargeStack(std::size_t bytes, const std::function<void()>& work)
{
    struct Job
    {
        const std::function<void()>* work;
        std::exception_ptr error;
    } job{&work, nullptr};
    auto body = [](void* data) -> void* {
        Job& j = *static_cast<Job*>(data);
        try {
            (*j.work)();
        } catch (...) {
            j.error = std::current_exception();
        }
        return nullptr;
    };
    pthread_attr_t attr;
    pthread_t thread;
    const bool started = pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, bytes) == 0 &&
                         pthread_create(&thread, &attr, body, &job) == 0;
    pthread_attr_destroy(&attr);
    if (!started)
        throw std::runtime_error("the solver cannot start a thread for a layout this large");
    pthread_join(thread, nullptr);
    if (job.error)
        std::rethrow_exception(job.error);
}

// One search of a component from givens; found receives the first solution's bits.
int RunSearch(const Tables& k, const std::vector<int>& givens, int limit, std::vector<Mask>& found,
              std::mt19937_64* rng, long maxGuesses, SearchLimits* limits)
{
    int count = 0;
    const auto work = [&] {
        Search search(k, limits);
        if (!search.Start(givens))
            return;
        found.assign(k.allowed.size(), 0);
        count = search.Run(std::max(1, limit), found.data(), rng, maxGuesses);
    };
    if (k.allowed.size() <= static_cast<std::size_t>(LargeComponent))
        work();
    else
        RunOnLargeStack(k.allowed.size() * StackPerCell + (std::size_t{1} << 20), work);
    return count;
}

} // namespace

bool SearchLimits::Spend(long guesses)
{
    const long total = guesses_ += guesses;
    const Clock::time_point now = Clock::now();
    if (now >= deadline)
        timedOut_ = true;
    if (timedOut_ || total > maxGuesses || (cancel != nullptr && cancel->load()) ||
        (abandon != nullptr && abandon->load()))
        stopped_ = true;
    // One thread of those sharing the limits reports, at most twice a second.
    Clock::rep last = lastReport_.load();
    const Clock::rep tick = now.time_since_epoch().count();
    if (progress && tick - last >= Clock::duration(std::chrono::milliseconds(500)).count() &&
        lastReport_.compare_exchange_strong(last, tick))
        progress(total);
    return stopped_;
}

std::string Solver::Refusal(const PuzzleCells& cells)
{
    // What the tables and one search take per cell and per group cell, the search's deepest
    // path included, generously.
    constexpr double PerCell = 160 + StackPerCell / 4;
    constexpr double PerGroupCell = 40;
    constexpr double Budget = 2048.0 * 1024 * 1024;
    double groupCells = 0;
    for (const CellGroup& group : cells.groups)
        groupCells += static_cast<double>(group.size);
    const double bytes = PerCell * static_cast<double>(cells.size()) + PerGroupCell * groupCells;
    if (bytes <= Budget)
        return {};
    return "the layout is too large to solve: its " + std::to_string(cells.size()) + " cells and " +
           std::to_string(static_cast<long>(groupCells)) +
           " places in rows, columns, boxes and regions would need about " +
           std::to_string(static_cast<long>(bytes / (1024 * 1024))) + " MB, more than the " +
           std::to_string(static_cast<long>(Budget / (1024 * 1024))) + " MB the solver allows itself";
}

int Solver::CountLocal(int component, const std::vector<int>& givens, int limit, std::vector<int>* solution,
                       SearchLimits* limits) const
{
    const Tables& k = tables(component);
    if (k.plainBoard)
        return CountPlainBoard(givens, limit, solution);
    std::vector<Mask> found;
    const int count = RunSearch(k, givens, limit, found, nullptr, std::numeric_limits<long>::max(), limits);
    if (count > 0 && solution != nullptr) {
        solution->resize(found.size());
        std::transform(found.begin(), found.end(), solution->begin(), ValueOf);
    }
    return count;
}

int Solver::Count(const std::vector<int>& givens, int limit, std::vector<int>* solution,
                  SearchLimits* limits) const
{
    limit = std::max(1, limit);
    if (solution != nullptr)
        solution->assign(static_cast<std::size_t>(cellCount_), 0);
    long total = 1;
    std::vector<int> local, found;
    for (std::size_t k = 0; k < components_.size(); ++k) {
        // A count of plain boards never asks the limits, so a cancel is heard here as well.
        if (limits != nullptr && limits->Spend(0)) {
            if (solution != nullptr)
                solution->clear();
            return 0;
        }
        const std::span<const int> cells = components_[k].cells;
        local.resize(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            local[i] = givens[static_cast<std::size_t>(cells[i])];
        // Once the product reaches the limit, the others need only prove they have one.
        const int need = static_cast<int>((limit + total - 1) / total);
        const int count =
            CountLocal(static_cast<int>(k), local, need, solution != nullptr ? &found : nullptr, limits);
        if (count == 0) {
            if (solution != nullptr)
                solution->clear();
            return 0;
        }
        if (solution != nullptr)
            for (std::size_t i = 0; i < cells.size(); ++i)
                (*solution)[static_cast<std::size_t>(cells[i])] = found[i];
        total = std::min<long>(limit, total * count);
        if (limits != nullptr && limits->componentDone)
            limits->componentDone(static_cast<int>(k) + 1, static_cast<int>(components_.size()));
    }
    return static_cast<int>(total);
}

bool Solver::RandomSolution(int component, std::uint64_t seed, long maxGuesses, std::vector<int>& solution,
                            SearchLimits* limits) const
{
    std::mt19937_64 rng(seed);
    std::vector<Mask> found;
    if (RunSearch(tables(component),
                  std::vector<int>(components_[static_cast<std::size_t>(component)].cells.size(), 0), 1,
                  found, &rng, maxGuesses, limits) != 1)
        return false;
    solution.resize(found.size());
    std::transform(found.begin(), found.end(), solution.begin(), ValueOf);
    return true;
}

bool Solver::SolvesBySingles(int component, const std::vector<int>& givens) const
{
    Search search(tables(component), nullptr);
    return search.Start(givens) && search.Propagates();
}

bool Solver::AllGroupsFull(int k) const
{
    return tables(k).allFull;
}

bool SolveLayout(Layout& layout, std::string& why)
{
    const PuzzleCells cells = MapPuzzleCells(layout);
    why = Solver::Refusal(cells);
    if (!why.empty())
        return false;
    const Givens givens = ReadGivens(cells, layout);
    if (!givens.conflict.empty()) {
        why = "the givens contradict each other: " + givens.conflict;
        return false;
    }
    std::vector<int> solution;
    const int count = Solver(cells).Count(givens.values, 2, &solution);
    if (count != 1) {
        why = count == 0 ? "the puzzle has no solution" : "the puzzle has more than one solution";
        return false;
    }
    WriteValues(cells, solution, false, layout);
    return true;
}

} // namespace quadrel::puzzles
