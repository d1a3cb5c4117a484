#include "logic/Finders.h"

#include <algorithm>

namespace quadrel::logic {

namespace {

const char* SizeWord(int size)
{
    return size == 2 ? "pair" : size == 3 ? "triple" : "quad";
}

std::string Capital(std::string text)
{
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

// size open cells of a house that hold only size values between them: those values leave
// every cell that sees all of them.
Found FindNakedSubset(const LogicGraph& graph, const CandidateState& state, int size)
{
    std::vector<int> pool;
    for (std::size_t h = 0; h < graph.houses.size(); ++h) {
        pool.clear();
        for (const int c : graph.houses[h].cells) {
            const int n = CountValues(state.masks[static_cast<std::size_t>(c)]);
            if (n >= 2 && n <= size)
                pool.push_back(c);
        }
        Found step = ForEachChoice(pool, size, [&](const std::vector<int>& cells) -> Found {
            Mask values = 0;
            for (const int c : cells)
                values |= state.masks[static_cast<std::size_t>(c)];
            if (CountValues(values) != size)
                return std::nullopt;
            std::vector<Candidate> removed;
            for (const int p : graph.peers[static_cast<std::size_t>(cells[0])]) {
                if (std::find(cells.begin(), cells.end(), p) != cells.end() ||
                    !std::all_of(cells.begin() + 1, cells.end(), [&](int c) { return graph.Sees(c, p); }))
                    continue;
                for (Mask m = state.masks[static_cast<std::size_t>(p)] & values; m != 0; m &= m - 1)
                    removed.push_back({p, LowestValue(m)});
            }
            if (removed.empty())
                return std::nullopt;
            LogicStep found{Capital(std::string("naked ") + SizeWord(size)),
                            {static_cast<int>(h)},
                            cells,
                            {},
                            {},
                            removed,
                            {}};
            found.text = found.technique + ": in " + HouseName(graph, static_cast<int>(h)) + ", " +
                         CellList(graph, cells) + " hold only " + ValueList(values) +
                         ", so no cell that sees them all can hold these; remove " +
                         RemovalWords(graph, removed) + ".";
            return found;
        });
        if (step)
            return step;
    }
    return std::nullopt;
}

// size values that a full house can place only in size cells: those cells hold no other value.
Found FindHiddenSubset(const LogicGraph& graph, const CandidateState& state, int size)
{
    std::vector<int> pool;
    for (std::size_t h = 0; h < graph.houses.size(); ++h) {
        const House& house = graph.houses[h];
        if (!house.full)
            continue;
        pool.clear(); // values open in the house, in at most size cells
        for (int v = 1; v <= static_cast<int>(house.cells.size()); ++v) {
            const auto n =
                std::count_if(house.cells.begin(), house.cells.end(), [&](int c) { return state.Has(c, v); });
            if (n >= 2 && n <= size)
                pool.push_back(v);
        }
        Found step = ForEachChoice(pool, size, [&](const std::vector<int>& chosen) -> Found {
            Mask values = 0;
            for (const int v : chosen)
                values |= Bit(v);
            const auto holds = [&](int c) {
                return (state.masks[static_cast<std::size_t>(c)] & values) != 0;
            };
            if (std::count_if(house.cells.begin(), house.cells.end(), holds) != size)
                return std::nullopt;
            std::vector<int> cells;
            std::copy_if(house.cells.begin(), house.cells.end(), std::back_inserter(cells), holds);
            std::vector<Candidate> removed;
            for (const int c : cells)
                for (Mask m = state.masks[static_cast<std::size_t>(c)] & ~values; m != 0; m &= m - 1)
                    removed.push_back({c, LowestValue(m)});
            if (removed.empty())
                return std::nullopt;
            LogicStep found{Capital(std::string("hidden ") + SizeWord(size)),
                            {static_cast<int>(h)},
                            cells,
                            {},
                            {},
                            removed,
                            {}};
            found.text = found.technique + ": in " + HouseName(graph, static_cast<int>(h)) + ", " +
                         ValueList(values) + " can only go in " + CellList(graph, cells) +
                         ", so these cells hold nothing else; remove " + RemovalWords(graph, removed) + ".";
            return found;
        });
        if (step)
            return step;
    }
    return std::nullopt;
}

} // namespace quadrel::logic
