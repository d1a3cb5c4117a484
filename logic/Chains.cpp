// Alternating inference chains and the narrower chains the ladder shows first.
//
// One search serves all four techniques; they differ only in the nodes and links it may use.
// A chain starts at a node assumed false and alternates strong links (the next node is then
// true) and weak links (the next node is then false), so its two ends cannot both be false:
// a candidate weakly linked to both ends goes. When the end is weakly linked back to the
// start the chain is a continuous loop and every weak link in it eliminates; when the end is
// the start itself (false implies true) the start is placed. Chains grow breadth first from
// every start, and the shortest one that changes anything wins.
#include "logic/ChainNodes.h"
#include "logic/Finders.h"
#include "logic/StrongLinks.h"

#include <bit>
#include <span>

namespace quadrel::logic {

namespace {

enum class ChainKind
{
    RemotePair, // bivalue cells that all hold the same two values
    XChain,     // one value, single cells
    XYChain,    // bivalue cells, strong inside a cell and weak between cells
    Aic,        // anything, grouped nodes too
};

constexpr int MaxLinks = 11; // longer chains are past what a player follows

// Lists of items per node, kept one after the other in one vector: a node graph is built for
// every search, so it holds a few vectors rather than several per node.
template <class T> struct PerNode
{
    std::vector<T> items;
    std::vector<int> start{0}; // node k's items are [start[k], start[k + 1])

    std::span<const T> operator[](std::size_t k) const
    {
        return {items.data() + start[k], items.data() + start[k + 1]};
    }
    void Close() { start.push_back(static_cast<int>(items.size())); }
};

// A node's weakly linked candidates, per cell.
using CellMasks = std::span<const std::pair<int, Mask>>;

struct NodeGraph
{
    std::vector<ChainNode> nodes; // the candidate nodes cell by cell, each cell's in value order; then groups
    std::vector<int> firstOf;     // per cell: its first candidate node
    std::vector<Mask> valuesOf;   // per cell: the values that have a candidate node
    PerNode<std::pair<int, int>> strong; // (node, house, or -1 for a cell)
    PerNode<int> weak;
    PerNode<std::pair<int, Mask>> seen; // the candidates each node weakly links to, in cell order

    // The candidate node of a value in a cell, or -1.
    int Single(int cell, int value) const
    {
        const Mask m = valuesOf[static_cast<std::size_t>(cell)];
        return (m & Bit(value)) == 0
                   ? -1
                   : firstOf[static_cast<std::size_t>(cell)] + CountValues(m & (Bit(value) - 1));
    }
};

bool Bivalue(const CandidateState& state, int cell)
{
    return CountValues(state.masks[static_cast<std::size_t>(cell)]) == 2;
}

// Adds the candidates weakly linked to a node: same value in cells that see all of its cells,
// and for a single cell its other values.
void AddSeen(const LogicGraph& graph, const CandidateState& state, const ChainNode& node,
             std::vector<std::pair<int, Mask>>& out)
{
    const int first = node.cells.front();
    const bool single = node.cells.size() == 1;
    const auto visit = [&](int c) {
        Mask m = 0;
        if (single && c == first)
            m = state.masks[static_cast<std::size_t>(c)] & ~Bit(node.value);
        else if (state.Has(c, node.value) &&
                 (single || (std::find(node.cells.begin(), node.cells.end(), c) == node.cells.end() &&
                             std::all_of(node.cells.begin(), node.cells.end(),
                                         [&](int x) { return graph.Sees(x, c); }))))
            m = Bit(node.value);
        if (m != 0)
            out.push_back({c, m});
    };
    // The first cell's peers and the cell itself, in cell order.
    bool firstDone = false;
    for (const int c : graph.peers[static_cast<std::size_t>(first)]) {
        if (!firstDone && first < c) {
            visit(first);
            firstDone = true;
        }
        visit(c);
    }
    if (!firstDone)
        visit(first);
}

std::vector<std::pair<int, Mask>> Common(CellMasks a, CellMasks b)
{
    std::vector<std::pair<int, Mask>> out;
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i].first < b[j].first)
            ++i;
        else if (b[j].first < a[i].first)
            ++j;
        else {
            if (const Mask m = a[i].second & b[j].second; m != 0)
                out.push_back({a[i].first, m});
            ++i;
            ++j;
        }
    }
    return out;
}

NodeGraph BuildNodes(const LogicGraph& graph, const CandidateState& state, ChainKind kind, Mask pair)
{
    NodeGraph g;
    const auto usable = [&](int c) {
        const Mask m = state.masks[static_cast<std::size_t>(c)];
        switch (kind) {
        case ChainKind::RemotePair:
            return m == pair;
        case ChainKind::XYChain:
            return Bivalue(state, c);
        default:
            return m != 0;
        }
    };
    // Grouped nodes by their value and cells, in an open table of node numbers (-1: free).
    std::vector<int> groupTable;
    std::size_t largestGroup = 0;
    const auto slotOf = [&](int value, const std::vector<int>& cells) -> int& {
        std::uint64_t hash = static_cast<std::uint64_t>(value) * 0x9E3779B97F4A7C15ULL;
        for (const int c : cells)
            hash = (hash ^ static_cast<std::uint64_t>(c)) * 0x100000001B3ULL;
        for (std::size_t at = hash & (groupTable.size() - 1);; at = (at + 1) & (groupTable.size() - 1)) {
            const int node = groupTable[at];
            if (node < 0 || (g.nodes[static_cast<std::size_t>(node)].value == value &&
                             g.nodes[static_cast<std::size_t>(node)].cells == cells))
                return groupTable[at];
        }
    };
    // The node of a value in these cells, or -1.
    const auto nodeOf = [&](int value, const std::vector<int>& cells) {
        if (cells.size() == 1)
            return g.Single(cells[0], value);
        return cells.size() > largestGroup ? -1 : slotOf(value, cells);
    };
    g.firstOf.assign(static_cast<std::size_t>(graph.size()), 0);
    g.valuesOf.assign(static_cast<std::size_t>(graph.size()), 0);
    for (int c = 0; c < graph.size(); ++c) {
        if (!usable(c))
            continue;
        const Mask m = state.masks[static_cast<std::size_t>(c)];
        const Mask values = kind == ChainKind::XChain ? m & pair : m;
        g.firstOf[static_cast<std::size_t>(c)] = static_cast<int>(g.nodes.size());
        g.valuesOf[static_cast<std::size_t>(c)] = values;
        for (Mask r = values; r != 0; r &= r - 1)
            g.nodes.push_back({LowestValue(r), {c}});
    }
    if (kind == ChainKind::Aic) {
        // Room for one group per crossing and value, at most half full.
        std::size_t most = 0;
        for (const Crossing& crossing : graph.crossings)
            most += static_cast<std::size_t>(graph.values[static_cast<std::size_t>(crossing.cells.front())]);
        groupTable.assign(std::bit_ceil(2 * most + 2), -1);
        std::vector<int> cells;
        for (const Crossing& crossing : graph.crossings)
            for (int v = 1; v <= graph.values[static_cast<std::size_t>(crossing.cells.front())]; ++v) {
                cells.clear();
                for (const int c : crossing.cells)
                    if (state.Has(c, v))
                        cells.push_back(c);
                if (cells.size() < 2)
                    continue;
                if (int& slot = slotOf(v, cells); slot < 0) {
                    slot = static_cast<int>(g.nodes.size());
                    largestGroup = std::max(largestGroup, cells.size());
                    g.nodes.push_back({v, cells});
                }
            }
    }
    const std::size_t n = g.nodes.size();
    g.strong.start.reserve(n + 1);
    g.weak.start.reserve(n + 1);
    g.seen.start.reserve(n + 1);
    // Strong links: a cell's two values, or a full house whose places for a value split into two nodes.
    std::vector<int> rest;
    for (std::size_t i = 0; i < n; ++i) {
        const ChainNode& a = g.nodes[i];
        AddSeen(graph, state, a, g.seen.items);
        g.seen.Close();
        const std::size_t from = g.strong.items.size();
        if (a.cells.size() == 1 && Bivalue(state, a.cells[0]) && kind != ChainKind::XChain) {
            const Mask other = state.masks[static_cast<std::size_t>(a.cells[0])] & ~Bit(a.value);
            if (const int j = nodeOf(LowestValue(other), a.cells); j >= 0)
                g.strong.items.push_back({j, -1});
        }
        if (kind != ChainKind::RemotePair && kind != ChainKind::XYChain)
            for (const int h : graph.housesOf[static_cast<std::size_t>(a.cells.front())]) {
                const House& house = graph.houses[static_cast<std::size_t>(h)];
                if (!house.full)
                    continue;
                bool holdsAll = true;
                for (const int c : a.cells)
                    holdsAll = holdsAll && std::binary_search(house.cells.begin(), house.cells.end(), c);
                if (!holdsAll)
                    continue;
                rest.clear();
                for (const int c : house.cells)
                    if (state.Has(c, a.value) &&
                        std::find(a.cells.begin(), a.cells.end(), c) == a.cells.end())
                        rest.push_back(c);
                if (const int j = rest.empty() ? -1 : nodeOf(a.value, rest); j >= 0)
                    if (std::none_of(g.strong.items.begin() + static_cast<std::ptrdiff_t>(from),
                                     g.strong.items.end(), [&](const auto& l) { return l.first == j; }))
                        g.strong.items.push_back({j, h});
            }
        g.strong.Close();
    }
    // Weak links: a candidate node reaches the single nodes among what it sees; grouped nodes
    // of its value are checked pair by pair, as there are few.
    std::vector<std::vector<int>> groupsOf(static_cast<std::size_t>(MaxValues) + 1); // per value
    for (std::size_t i = 0; i < n; ++i)
        if (g.nodes[i].Grouped())
            groupsOf[static_cast<std::size_t>(g.nodes[i].value)].push_back(static_cast<int>(i));
    for (std::size_t i = 0; i < n; ++i) {
        const ChainNode& a = g.nodes[i];
        for (const auto& [c, m] : g.seen[i])
            for (Mask r = m; r != 0; r &= r - 1) {
                if (LowestValue(r) != a.value && kind != ChainKind::Aic)
                    continue;
                if (const int j = g.Single(c, LowestValue(r)); j >= 0)
                    g.weak.items.push_back(j);
            }
        for (const int j : groupsOf[static_cast<std::size_t>(a.value)])
            if (j != static_cast<int>(i) && WeaklyLinked(graph, a, g.nodes[static_cast<std::size_t>(j)]))
                g.weak.items.push_back(j);
        g.weak.Close();
    }
    return g;
}

struct Chain
{
    std::vector<int> nodes;  // in order, starting at the node assumed false
    std::vector<int> houses; // of the strong links
    bool loop = false;       // continuous: the end sees the start
    std::vector<Candidate> removed;
    std::vector<Candidate> placed;
};

std::vector<Candidate> Unfold(const CellMasks& cells)
{
    std::vector<Candidate> out;
    for (const auto& [c, m] : cells)
        for (Mask r = m; r != 0; r &= r - 1)
            out.push_back({c, LowestValue(r)});
    return out;
}

// What a search from one start fills in, kept across the starts of one node graph: only the
// states a search reaches are set back afterwards.
struct SearchMemory
{
    // State 2k: node k false; 2k+1: node k true.
    std::vector<int> parent; // -2: not reached; -1: the start
    std::vector<int> house;
    std::vector<int> depth;
    std::vector<int> queue;

    // Per cell: the candidates the start weakly links to, so that a chain's end is checked
    // against them in one pass over its own.
    std::vector<Mask> startSeen;
    CellMasks lastSeen;

    SearchMemory(std::size_t nodes, std::size_t cells)
        : parent(2 * nodes, -2), house(2 * nodes, -1), depth(2 * nodes, 0), startSeen(cells, 0)
    {}
    void Start(const CellMasks& seen)
    {
        for (const int s : queue)
            parent[static_cast<std::size_t>(s)] = -2;
        queue.clear();
        for (const auto& [c, m] : lastSeen)
            startSeen[static_cast<std::size_t>(c)] = 0;
        lastSeen = seen;
        for (const auto& [c, m] : seen)
            startSeen[static_cast<std::size_t>(c)] = m;
    }
    bool SeesWhatStartSees(const CellMasks& seen) const
    {
        return std::any_of(seen.begin(), seen.end(), [&](const auto& e) {
            return (startSeen[static_cast<std::size_t>(e.first)] & e.second) != 0;
        });
    }
};

// The shortest chain from start, no longer than limit links, that changes anything.
std::optional<Chain> Search(const NodeGraph& g, int start, int limit, SearchMemory& memory)
{
    memory.Start(g.seen[static_cast<std::size_t>(start)]);
    std::vector<int>& parent = memory.parent;
    std::vector<int>& house = memory.house;
    std::vector<int>& depth = memory.depth;
    std::vector<int>& queue = memory.queue;
    queue.push_back(2 * start);
    parent[static_cast<std::size_t>(2 * start)] = -1;
    depth[static_cast<std::size_t>(2 * start)] = 0;
    house[static_cast<std::size_t>(2 * start)] = -1;
    const auto path = [&](int s) {
        std::vector<int> states;
        for (; s >= 0; s = parent[static_cast<std::size_t>(s)])
            states.push_back(s);
        std::reverse(states.begin(), states.end());
        return states;
    };
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int s = queue[q];
        const int node = s / 2;
        const bool on = s % 2 == 1;
        const int d = depth[static_cast<std::size_t>(s)];
        const auto& weakOfNode = g.weak[static_cast<std::size_t>(node)];
        if (on && d >= 3 &&
            (node == start || memory.SeesWhatStartSees(g.seen[static_cast<std::size_t>(node)]) ||
             std::find(weakOfNode.begin(), weakOfNode.end(), start) != weakOfNode.end())) {
            Chain chain;
            const std::vector<int> states = path(s);
            for (const int st : states) {
                chain.nodes.push_back(st / 2);
                if (const int h = house[static_cast<std::size_t>(st)]; h >= 0)
                    chain.houses.push_back(h);
            }
            const ChainNode& first = g.nodes[static_cast<std::size_t>(start)];
            if (node == start) {
                if (first.cells.size() == 1) {
                    chain.placed.push_back({first.cells[0], first.value});
                    return chain;
                }
            } else {
                chain.loop = std::find(g.weak[static_cast<std::size_t>(node)].begin(),
                                       g.weak[static_cast<std::size_t>(node)].end(),
                                       start) != g.weak[static_cast<std::size_t>(node)].end();
                // Weak links of the chain: (true node, false node) in pairs; a loop adds its closing one.
                std::vector<std::pair<int, int>> weakPairs{{node, start}};
                if (chain.loop)
                    for (std::size_t k = 1; k + 1 < chain.nodes.size(); k += 2)
                        weakPairs.push_back({chain.nodes[k], chain.nodes[k + 1]});
                for (const auto& [a, b] : weakPairs)
                    for (const Candidate& r : Unfold(Common(g.seen[static_cast<std::size_t>(a)],
                                                            g.seen[static_cast<std::size_t>(b)])))
                        if (std::find(chain.removed.begin(), chain.removed.end(), r) == chain.removed.end())
                            chain.removed.push_back(r);
                if (!chain.removed.empty()) {
                    std::sort(chain.removed.begin(), chain.removed.end(),
                              [](const Candidate& l, const Candidate& r) {
                                  return std::pair{l.cell, l.value} < std::pair{r.cell, r.value};
                              });
                    return chain;
                }
            }
        }
        if (d >= limit)
            continue;
        const auto visit = [&](int next, int h) {
            if (parent[static_cast<std::size_t>(next)] != -2)
                return;
            parent[static_cast<std::size_t>(next)] = s;
            house[static_cast<std::size_t>(next)] = h;
            depth[static_cast<std::size_t>(next)] = d + 1;
            queue.push_back(next);
        };
        if (on) {
            for (const int w : g.weak[static_cast<std::size_t>(node)])
                visit(2 * w, -1);
        } else {
            for (const auto& [to, h] : g.strong[static_cast<std::size_t>(node)])
                visit(2 * to + 1, h);
        }
    }
    return std::nullopt;
}

std::string NodeWords(const LogicGraph& graph, const ChainNode& node)
{
    return std::to_string(node.value) + (node.Grouped() ? " in " : " at ") + CellList(graph, node.cells);
}

const char* Name(ChainKind kind)
{
    static constexpr const char* names[] = {"Remote pair", "X-Chain", "XY-Chain", "AIC"};
    return names[static_cast<int>(kind)];
}

LogicStep MakeStep(const LogicGraph& graph, const NodeGraph& g, const Chain& chain, ChainKind kind)
{
    LogicStep step{Name(kind), chain.houses, {}, {}, chain.placed, chain.removed, {}};
    std::sort(step.houses.begin(), step.houses.end());
    step.houses.erase(std::unique(step.houses.begin(), step.houses.end()), step.houses.end());
    std::vector<ChainLink> links;
    std::string words = NodeWords(graph, g.nodes[static_cast<std::size_t>(chain.nodes.front())]);
    for (std::size_t k = 0; k + 1 < chain.nodes.size(); ++k) {
        const LinkKind kindOf = k % 2 == 0 ? LinkKind::Strong : LinkKind::Weak;
        links.push_back({g.nodes[static_cast<std::size_t>(chain.nodes[k])],
                         g.nodes[static_cast<std::size_t>(chain.nodes[k + 1])], kindOf});
        words += (kindOf == LinkKind::Strong ? " = " : " - ") +
                 NodeWords(graph, g.nodes[static_cast<std::size_t>(chain.nodes[k + 1])]);
    }
    // A loop's weak link from its end back to its start eliminates too, so it is shown and drawn.
    if (chain.loop) {
        const ChainNode& first = g.nodes[static_cast<std::size_t>(chain.nodes.front())];
        links.push_back({g.nodes[static_cast<std::size_t>(chain.nodes.back())], first, LinkKind::Weak});
        words += " - " + NodeWords(graph, first);
    }
    step.links = ShownLinks(links);
    for (const int k : chain.nodes)
        for (const int c : g.nodes[static_cast<std::size_t>(k)].cells)
            step.cells.push_back(c);
    std::sort(step.cells.begin(), step.cells.end());
    step.cells.erase(std::unique(step.cells.begin(), step.cells.end()), step.cells.end());
    const ChainNode& first = g.nodes[static_cast<std::size_t>(chain.nodes.front())];
    if (!chain.placed.empty())
        step.text = step.technique + ": if " + NodeWords(graph, first) + " were false, the chain " + words +
                    " would make it true, so place " + std::to_string(first.value) + " at " +
                    CellName(graph, first.cells[0]) + ".";
    else if (chain.loop)
        step.text = step.technique + ": the chain " + words +
                    " closes into a loop, so one end of each weak link " + "is true; remove " +
                    RemovalWords(graph, chain.removed) + ".";
    else if (kind == ChainKind::RemotePair)
        step.text = step.technique + ": in the chain " + words +
                    " one end is true, and so it is with the two values swapped, so remove " +
                    RemovalWords(graph, chain.removed) + ".";
    else
        step.text = step.technique + ": in the chain " + words + " one end is true, so remove " +
                    RemovalWords(graph, chain.removed) + ".";
    return step;
}

// A remote pair read with its two values swapped is a chain too, between the same end cells:
// what sees both ends loses the other value as well.
void AddMirror(const LogicGraph& graph, const CandidateState& state, const NodeGraph& g, Chain& chain)
{
    const ChainNode& first = g.nodes[static_cast<std::size_t>(chain.nodes.front())];
    const ChainNode& last = g.nodes[static_cast<std::size_t>(chain.nodes.back())];
    const int start = first.cells[0];
    const int end = last.cells[0];
    const int other = LowestValue(state.masks[static_cast<std::size_t>(start)] & ~Bit(first.value));
    for (const int p : graph.peers[static_cast<std::size_t>(start)])
        if (p != end && state.Has(p, other) && graph.Sees(p, end) &&
            std::find(chain.removed.begin(), chain.removed.end(), Candidate{p, other}) == chain.removed.end())
            chain.removed.push_back({p, other});
    std::sort(chain.removed.begin(), chain.removed.end(), [](const Candidate& l, const Candidate& r) {
        return std::pair{l.cell, l.value} < std::pair{r.cell, r.value};
    });
}

Found FindChain(const LogicGraph& graph, const CandidateState& state, ChainKind kind)
{
    std::vector<Mask> groups; // one search per value pair or per value where the kind needs it
    if (kind == ChainKind::RemotePair) {
        // A pair that only one cell holds makes no chain.
        std::vector<std::pair<Mask, int>> seen; // each pair once, in the order found, with its cells
        for (int c = 0; c < graph.size(); ++c) {
            if (!Bivalue(state, c))
                continue;
            const Mask m = state.masks[static_cast<std::size_t>(c)];
            const auto it =
                std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == m; });
            if (it == seen.end())
                seen.emplace_back(m, 1);
            else
                ++it->second;
        }
        for (const auto& [m, cells] : seen)
            if (cells > 1)
                groups.push_back(m);
    } else if (kind == ChainKind::XChain) {
        // A value without a conjugate pair has no strong link to start a chain with.
        Mask paired = 0;
        for (const House& house : graph.houses)
            if (house.full)
                paired |= ValuesInTwoCells(state, house);
        for (; paired != 0; paired &= paired - 1)
            groups.push_back(Bit(LowestValue(paired)));
    } else {
        groups.push_back(0);
    }
    std::optional<Chain> best;
    std::optional<NodeGraph> bestGraph;
    for (const Mask group : groups) {
        NodeGraph g = BuildNodes(graph, state, kind, group);
        SearchMemory memory(g.nodes.size(), static_cast<std::size_t>(graph.size()));
        bool found = false;
        for (int start = 0; start < static_cast<int>(g.nodes.size()); ++start) {
            const int limit = best ? static_cast<int>(best->nodes.size()) - 2 : MaxLinks;
            if (limit < 3)
                break;
            if (std::optional<Chain> chain = Search(g, start, limit, memory)) {
                best = std::move(chain);
                found = true;
            }
        }
        if (found)
            bestGraph = std::move(g);
    }
    if (!best)
        return std::nullopt;
    if (kind == ChainKind::RemotePair && best->placed.empty())
        AddMirror(graph, state, *bestGraph, *best);
    return MakeStep(graph, *bestGraph, *best, kind);
}

} // namespace

Found FindRemotePair(const LogicGraph& graph, const CandidateState& state)
{
    return FindChain(graph, state, ChainKind::RemotePair);
}

Found FindXChain(const LogicGraph& graph, const CandidateState& state)
{
    return FindChain(graph, state, ChainKind::XChain);
}

Found FindXYChain(const LogicGraph& graph, const CandidateState& state)
{
    return FindChain(graph, state, ChainKind::XYChain);
}

Found FindAic(const LogicGraph& graph, const CandidateState& state)
{
    return FindChain(graph, state, ChainKind::Aic);
}

} // namespace quadrel::logic
