// Patterns of one value built from two conjugate pairs joined by a weak link: either end of
// the chain holds the value, so a cell that sees both ends cannot.
#include "logic/ChainNodes.h"
#include "logic/Finders.h"
#include "logic/StrongLinks.h"

#include <algorithm>

namespace quadrel::logic {

namespace {

enum class Shape
{
    Skyscraper, // both pairs in rows (or columns), their inner ends share a column (or row)
    Kite,       // a pair in a row and one in a column, their inner ends share a box
    Turbot,     // any other two pairs and weak link
};

bool IsLine(HouseKind k)
{
    return k == HouseKind::Row || k == HouseKind::Column;
}

// The shape of the chain a1 = b1 - b2 = a2 and the house that links b1 and b2, or -1 when the
// chain does not have the shape wanted.
int WeakHouseFor(const LogicGraph& graph, Shape wanted, int first, int second, int b1, int b2)
{
    const HouseKind k1 = graph.houses[static_cast<std::size_t>(first)].kind;
    const HouseKind k2 = graph.houses[static_cast<std::size_t>(second)].kind;
    const HouseKind across = k1 == HouseKind::Row ? HouseKind::Column : HouseKind::Row;
    const int acrossHouse = SharedHouse(graph, b1, b2, across);
    const bool skyscraper = k1 == k2 && IsLine(k1) && acrossHouse >= 0 &&
                            graph.houses[static_cast<std::size_t>(acrossHouse)].kind == across;
    const int box = SharedHouse(graph, b1, b2, HouseKind::Box);
    const bool kite = IsLine(k1) && IsLine(k2) && k1 != k2 && box >= 0 &&
                      graph.houses[static_cast<std::size_t>(box)].kind == HouseKind::Box;
    switch (wanted) {
    case Shape::Skyscraper:
        return skyscraper ? acrossHouse : -1;
    case Shape::Kite:
        return kite ? box : -1;
    case Shape::Turbot:
        return skyscraper || kite ? -1 : SharedHouse(graph, b1, b2, HouseKind::Row);
    }
    return -1;
}

const char* ShapeName(Shape shape)
{
    static constexpr const char* names[] = {"Skyscraper", "Two-string kite", "Turbot fish"};
    return names[static_cast<int>(shape)];
}

Found FindTwoPairChain(const LogicGraph& graph, const CandidateState& state, Shape shape)
{
    const std::vector<StrongLinks> byValue = FindStrongLinks(graph, state);
    for (int v = 1; v < static_cast<int>(byValue.size()); ++v) {
        const StrongLinks& links = byValue[static_cast<std::size_t>(v)];
        for (std::size_t i = 0; i < links.links.size(); ++i) {
            const StrongLink& first = links.links[i];
            for (const int b1 : {first.a, first.b}) {
                const int a1 = first.Other(b1);
                for (const int b2 : graph.peers[static_cast<std::size_t>(b1)]) {
                    if (b2 == a1 || !state.Has(b2, v))
                        continue;
                    for (const int j : links.at[static_cast<std::size_t>(b2)]) {
                        const StrongLink& second = links.links[static_cast<std::size_t>(j)];
                        const int a2 = second.Other(b2);
                        if (static_cast<std::size_t>(j) == i || a2 == a1 || a2 == b1)
                            continue;
                        const int weak = WeakHouseFor(graph, shape, first.house, second.house, b1, b2);
                        if (weak < 0)
                            continue;
                        std::vector<Candidate> removed = SeenByAll(graph, state, v, {a1, a2}, {b1, b2});
                        if (removed.empty())
                            continue;
                        const std::vector<ChainLink> chain = {
                            {{v, {a1}}, {v, {b1}}, LinkKind::Strong},
                            {{v, {b1}}, {v, {b2}}, LinkKind::Weak},
                            {{v, {b2}}, {v, {a2}}, LinkKind::Strong},
                        };
                        LogicStep step{ShapeName(shape),
                                       {first.house, weak, second.house},
                                       {},
                                       ShownLinks(chain),
                                       {},
                                       removed,
                                       {}};
                        AddCells(step.cells, {a1, b1, b2, a2});
                        const std::string value = std::to_string(v);
                        step.text = step.technique + ": in " + HouseName(graph, first.house) + ", " + value +
                                    " can only go in " + CellName(graph, a1) + " or " + CellName(graph, b1) +
                                    ", and in " + HouseName(graph, second.house) + " only in " +
                                    CellName(graph, b2) + " or " + CellName(graph, a2) + "; " +
                                    CellName(graph, b1) + " and " + CellName(graph, b2) + " share " +
                                    HouseName(graph, weak) + ", so " + CellName(graph, a1) + " or " +
                                    CellName(graph, a2) + " holds " + value + "; remove " +
                                    RemovalWords(graph, removed) + ".";
                        return step;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::vector<int> CellsWith(const CandidateState& state, const std::vector<int>& cells, int v)
{
    std::vector<int> with;
    for (const int c : cells)
        if (state.Has(c, v))
            with.push_back(c);
    return with;
}

bool Holds(const House& house, int cell)
{
    return std::binary_search(house.cells.begin(), house.cells.end(), cell);
}

// The box keeps v only on the cross of line r and line c. A conjugate pair x = y with x on r
// outside the box: if x holds v, r holds it nowhere else, so the box holds it on c; if y does,
// y holds it. A cell of c outside the box that sees y loses v either way.
Found EmptyRectangleAt(const LogicGraph& graph, const CandidateState& state, const StrongLinks& links,
                       int box, int r, int c, int v)
{
    const House& b = graph.houses[static_cast<std::size_t>(box)];
    const House& rLine = graph.houses[static_cast<std::size_t>(r)];
    const House& cLine = graph.houses[static_cast<std::size_t>(c)];
    if (!std::all_of(b.cells.begin(), b.cells.end(), [&](int cell) {
            return !state.Has(cell, v) || Holds(cLine, cell) || Holds(rLine, cell);
        }))
        return std::nullopt;
    const std::vector<int> inBox = CellsWith(state, b.cells, v);
    std::vector<int> onR, onC; // the box's places off c on r, and on c
    for (const int cell : inBox) {
        if (Holds(cLine, cell))
            onC.push_back(cell);
        else if (Holds(rLine, cell))
            onR.push_back(cell);
        else
            return std::nullopt;
    }
    if (onR.empty() || std::none_of(onC.begin(), onC.end(), [&](int cell) { return !Holds(rLine, cell); }))
        return std::nullopt;
    for (const int x : rLine.cells) {
        if (Holds(b, x) || !state.Has(x, v))
            continue;
        for (const int j : links.at[static_cast<std::size_t>(x)]) {
            const StrongLink& pair = links.links[static_cast<std::size_t>(j)];
            if (pair.house == box)
                continue;
            const int y = pair.Other(x);
            std::vector<Candidate> removed;
            for (const int t : cLine.cells)
                if (!Holds(b, t) && t != x && t != y && state.Has(t, v) && graph.Sees(t, y))
                    removed.push_back({t, v});
            if (removed.empty())
                continue;
            const std::vector<ChainLink> chain = {
                {{v, {y}}, {v, {x}}, LinkKind::Strong},
                {{v, {x}}, {v, onR}, LinkKind::Weak},
                {{v, onR}, {v, onC}, LinkKind::Strong},
            };
            LogicStep step{
                "Empty rectangle", {box, r, c, pair.house}, inBox, ShownLinks(chain), {}, removed, {}};
            AddCells(step.cells, {x, y});
            const std::string value = std::to_string(v);
            step.text = "Empty rectangle: in " + HouseName(graph, box) + ", " + value + " can only go in " +
                        HouseName(graph, r) + " or " + HouseName(graph, c) + "; in " +
                        HouseName(graph, pair.house) + " it can only go in " + CellName(graph, x) + " or " +
                        CellName(graph, y) + ", and if " + CellName(graph, x) +
                        " holds it, the box holds it in " + HouseName(graph, c) + "; either way remove " +
                        RemovalWords(graph, removed) + ".";
            return step;
        }
    }
    return std::nullopt;
}

} // namespace

Found FindSkyscraper(const LogicGraph& graph, const CandidateState& state)
{
    return FindTwoPairChain(graph, state, Shape::Skyscraper);
}

Found FindTwoStringKite(const LogicGraph& graph, const CandidateState& state)
{
    return FindTwoPairChain(graph, state, Shape::Kite);
}

Found FindTurbotFish(const LogicGraph& graph, const CandidateState& state)
{
    return FindTwoPairChain(graph, state, Shape::Turbot);
}

Found FindEmptyRectangle(const LogicGraph& graph, const CandidateState& state)
{
    const std::vector<StrongLinks> byValue = FindStrongLinks(graph, state);
    for (std::size_t h = 0; h < graph.houses.size(); ++h) {
        const House& box = graph.houses[h];
        if (box.kind != HouseKind::Box || !box.full)
            continue;
        std::vector<int> rows, columns; // the lines of any board that cross the box
        for (const int cell : box.cells)
            for (const int line : graph.housesOf[static_cast<std::size_t>(cell)]) {
                const HouseKind k = graph.houses[static_cast<std::size_t>(line)].kind;
                if (k == HouseKind::Row || k == HouseKind::Column)
                    AddCells(k == HouseKind::Row ? rows : columns, {line});
            }
        for (int v = 1; v < static_cast<int>(byValue.size()); ++v) {
            const std::vector<int> places = CellsWith(state, box.cells, v);
            if (places.size() < 2)
                continue;
            // Per line: which of the box's places it holds, one bit each. The places must lie
            // on the two lines of the cross.
            const auto held = [&](int line) {
                std::uint64_t bits = 0;
                for (std::size_t i = 0; i < places.size(); ++i)
                    bits |= static_cast<std::uint64_t>(
                                Holds(graph.houses[static_cast<std::size_t>(line)], places[i]))
                            << i;
                return bits;
            };
            const std::uint64_t all =
                places.size() >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << places.size()) - 1;
            std::vector<std::uint64_t> inColumn;
            for (const int c : columns)
                inColumn.push_back(held(c));
            for (const int r : rows) {
                const std::uint64_t inRow = held(r);
                for (std::size_t k = 0; k < columns.size(); ++k) {
                    if ((inRow | inColumn[k]) != all)
                        continue;
                    const int c = columns[k];
                    for (const auto& [first, second] : {std::pair{r, c}, std::pair{c, r}})
                        if (Found step = EmptyRectangleAt(graph, state, byValue[static_cast<std::size_t>(v)],
                                                          static_cast<int>(h), first, second, v))
                            return step;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace quadrel::logic
