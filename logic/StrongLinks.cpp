#include "logic/StrongLinks.h"

#include <algorithm>

namespace quadrel::logic {

Mask ValuesInTwoCells(const CandidateState& state, const House& house)
{
    Mask once = 0, twice = 0, more = 0;
    for (const int c : house.cells) {
        const Mask m = state.masks[static_cast<std::size_t>(c)];
        more |= twice & m;
        twice |= once & m;
        once |= m;
    }
    return twice & ~more;
}

std::vector<StrongLinks> FindStrongLinks(const LogicGraph& graph, const CandidateState& state)
{
    const int most = graph.values.empty() ? 0 : *std::max_element(graph.values.begin(), graph.values.end());
    std::vector<StrongLinks> byValue(static_cast<std::size_t>(most + 1));
    for (std::size_t h = 0; h < graph.houses.size(); ++h) {
        const House& house = graph.houses[h];
        if (!house.full)
            continue;
        for (Mask pairs = ValuesInTwoCells(state, house); pairs != 0; pairs &= pairs - 1) {
            const int v = LowestValue(pairs);
            if (v > most)
                break;
            StrongLink link{-1, -1, static_cast<int>(h)};
            for (const int c : house.cells)
                if (state.Has(c, v))
                    (link.a < 0 ? link.a : link.b) = c;
            byValue[static_cast<std::size_t>(v)].links.push_back(link);
        }
    }
    // Each value's pairs by the cells they end, counted first and then filled in.
    const auto cells = static_cast<std::size_t>(graph.size());
    for (StrongLinks& links : byValue) {
        links.at.start.assign(cells + 1, 0);
        for (const StrongLink& link : links.links) {
            ++links.at.start[static_cast<std::size_t>(link.a) + 1];
            ++links.at.start[static_cast<std::size_t>(link.b) + 1];
        }
        for (std::size_t c = 0; c < cells; ++c)
            links.at.start[c + 1] += links.at.start[c];
        links.at.items.resize(static_cast<std::size_t>(links.at.start[cells]));
        std::vector<int> fill(links.at.start.begin(), links.at.start.end() - 1);
        for (std::size_t i = 0; i < links.links.size(); ++i) {
            links.at.items[static_cast<std::size_t>(fill[static_cast<std::size_t>(links.links[i].a)]++)] =
                static_cast<int>(i);
            links.at.items[static_cast<std::size_t>(fill[static_cast<std::size_t>(links.links[i].b)]++)] =
                static_cast<int>(i);
        }
    }
    return byValue;
}

int SharedHouse(const LogicGraph& graph, int a, int b, HouseKind preferred)
{
    int found = -1;
    for (const int h : graph.housesOf[static_cast<std::size_t>(a)]) {
        const std::vector<int>& cells = graph.houses[static_cast<std::size_t>(h)].cells;
        if (!std::binary_search(cells.begin(), cells.end(), b))
            continue;
        if (graph.houses[static_cast<std::size_t>(h)].kind == preferred)
            return h;
        found = found < 0 ? h : found;
    }
    return found;
}

std::vector<Candidate> SeenByAll(const LogicGraph& graph, const CandidateState& state, int value,
                                 const std::vector<int>& cells, const std::vector<int>& skip)
{
    std::vector<Candidate> seen;
    for (const int p : graph.peers[static_cast<std::size_t>(cells.front())]) {
        if (!state.Has(p, value) || std::find(cells.begin(), cells.end(), p) != cells.end() ||
            std::find(skip.begin(), skip.end(), p) != skip.end())
            continue;
        if (std::all_of(cells.begin() + 1, cells.end(), [&](int c) { return graph.Sees(c, p); }))
            seen.push_back({p, value});
    }
    return seen;
}

void AddCells(std::vector<int>& to, const std::vector<int>& cells)
{
    to.insert(to.end(), cells.begin(), cells.end());
    std::sort(to.begin(), to.end());
    to.erase(std::unique(to.begin(), to.end()), to.end());
}

} // namespace quadrel::logic
