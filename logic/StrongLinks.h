// Conjugate pairs: a full house where a value has exactly two places left, so one of them
// holds it. The single-digit patterns, the W-Wing and colouring are built from them.
#pragma once

#include "logic/CandidateState.h"
#include "logic/LogicGraph.h"
#include "logic/LogicStep.h"

#include <span>
#include <vector>

namespace quadrel::logic {

struct StrongLink
{
    int a = 0; // a < b
    int b = 0;
    int house = 0;

    int Other(int cell) const { return cell == a ? b : a; }
};

// Per cell: indices into links of the pairs it ends, kept one cell after another.
struct LinksAt
{
    std::vector<int> items;
    std::vector<int> start; // cell c's are [start[c], start[c + 1])

    std::span<const int> operator[](std::size_t cell) const
    {
        return {items.data() + start[cell], items.data() + start[cell + 1]};
    }
};

struct StrongLinks
{
    std::vector<StrongLink> links; // one value's conjugate pairs, in house order
    LinksAt at;
};

// The values that a house holds in exactly two of its cells.
Mask ValuesInTwoCells(const CandidateState& state, const House& house);

// Per value 1..n (index v): the conjugate pairs of v. A pair found in two houses (a row and a
// box) is listed for each house, so a pattern can name the house that suits it.
std::vector<StrongLinks> FindStrongLinks(const LogicGraph& graph, const CandidateState& state);

// The first house that holds both cells, preferring the kind given; -1 when none does.
int SharedHouse(const LogicGraph& graph, int a, int b, HouseKind preferred);

// The open cells holding value that see every cell listed, apart from the cells listed and
// those in skip.
std::vector<Candidate> SeenByAll(const LogicGraph& graph, const CandidateState& state, int value,
                                 const std::vector<int>& cells, const std::vector<int>& skip = {});

// Appends the cells, sorts them and drops repeats.
void AddCells(std::vector<int>& to, const std::vector<int>& cells);

} // namespace quadrel::logic
