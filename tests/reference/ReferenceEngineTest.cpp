// Cross-check of the engine's recompute against the plain reference in ReferenceEngine:
// after every SetCellValue, with help mode on and off, every board's values and every
// cell's Flags, List and Count must be the same on both sides.
#include "tests/reference/ReferenceEngine.h"
#include "engine/EngineInternal.h"
#include "tests/reference/Scenarios.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace quadrel::reference {
namespace {

const std::vector<Scenario>& AllScenarios()
{
    static const std::vector<Scenario> scenarios = [] {
        std::vector<Scenario> all = BuiltInScenarios();
        std::vector<std::string> failures;
        for (Scenario& s : FileScenarios(std::string(QUADREL_SOURCE_DIR) + "/examples", failures))
            all.push_back(std::move(s));
        for (const std::string& f : failures)
            ADD_FAILURE() << f;
        // The states are filled from the solution: a layout without one cannot be used.
        std::erase_if(all, [](const Scenario& s) {
            if (s.solution.empty())
                ADD_FAILURE() << s.name << ": no solution found";
            return s.solution.empty();
        });
        return all;
    }();
    return scenarios;
}

std::string Flags(const CandidateSet& t)
{
    std::string s;
    for (Byte f : t.Flags)
        s += static_cast<char>('0' + f);
    s += " list";
    for (int v : t.List)
        s += " " + std::to_string(v);
    return s + " count " + std::to_string(t.Count);
}

// Lists up to a handful of differing cells, then every board's values to repeat it.
::testing::AssertionResult SameLabels(const Layout& engine, const Layout& reference)
{
    std::ostringstream out;
    int differences = 0;
    for (std::size_t b = 0; b < engine.Boards.size(); ++b) {
        const auto& e = engine.Boards[b];
        const auto& r = reference.Boards[b];
        for (int x = 0; x < e.CellsX; ++x)
            for (int y = 0; y < e.CellsY; ++y) {
                const auto& ec = e.Candidates[x][y];
                const auto& rc = r.Candidates[x][y];
                if (e.Values[x][y] == r.Values[x][y] && ec.Flags == rc.Flags && ec.List == rc.List &&
                    ec.Count == rc.Count)
                    continue;
                if (++differences <= 6)
                    out << "board " << b << " cell (" << x << ", " << y << ") value " << e.Values[x][y] << "/"
                        << r.Values[x][y] << ": engine " << Flags(ec) << ", reference " << Flags(rc) << "\n";
            }
    }
    if (engine.Modified != reference.Modified) {
        ++differences;
        out << "Modified " << int(engine.Modified) << " vs " << int(reference.Modified) << "\n";
    }
    if (differences == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differences << " differences, help mode " << int(engine.HelpMode) << "\n"
           << out.str() << DescribeValues(engine);
}

// The engine's side of a scenario: its own derived tables on its own copy of the layout.
// It is reused from state to state, as in the player, so stale data would show.
struct EngineSide
{
    explicit EngineSide(const Layout& layout) : model(layout)
    {
        model.UnitTable.clear();
        if (model.HasCustomRegions != 0)
            BuildRegionMembership(model);
        BuildUnits(model);
    }
    Layout model;
};

// The values and whether they count as a change: a recompute leaves the flag as it finds it.
void CopyValues(const Layout& from, Layout& to)
{
    for (std::size_t b = 0; b < from.Boards.size(); ++b)
        to.Boards[b].Values = from.Boards[b].Values;
    to.Modified = from.Modified;
}

TEST(ReferenceEngine, ScenariosAreSolvedAndConsistent)
{
    ASSERT_GE(AllScenarios().size(), 25u) << "built-in layouts and the eight example files";
    for (const Scenario& s : AllScenarios()) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.solution.size(), s.copies.size());
        EXPECT_EQ(std::count(s.solution.begin(), s.solution.end(), 0), 0);
        for (const std::vector<int>& unit : s.graph.units) {
            std::set<int> values;
            for (int c : unit)
                values.insert(s.solution[c]);
            EXPECT_EQ(values.size(), unit.size()) << "a unit repeats a value";
        }
    }
}

// Both sides derive the same units and region lists, in the same order.
TEST(ReferenceEngine, UnitTableAndRegionMembershipAgree)
{
    for (const Scenario& s : AllScenarios()) {
        SCOPED_TRACE(s.name);
        EngineSide engine(s.layout);
        ReferenceEngine reference(s.layout);
        const auto& units = reference.Units();
        ASSERT_EQ(engine.model.UnitTable.size(), units.size());
        for (std::size_t u = 0; u < units.size(); ++u) {
            const Unit& unit = engine.model.UnitTable[u];
            ASSERT_EQ(unit.size(), units[u].cells.size()) << "unit " << u;
            for (std::size_t i = 0; i < unit.size(); ++i) {
                const RefUnitCell& c = units[u].cells[i];
                EXPECT_TRUE(unit[i].Board == c.board && unit[i].X == c.x && unit[i].Y == c.y)
                    << "unit " << u << " cell " << i;
                EXPECT_EQ(unit[i].UnitKind, units[u].kind) << "unit " << u;
                EXPECT_EQ(unit[i].UnitSize, units[u].size) << "unit " << u;
            }
        }
        if (s.layout.HasCustomRegions == 0)
            continue;
        for (std::size_t b = 0; b < s.layout.Boards.size(); ++b)
            for (int x = 0; x < s.layout.Boards[b].CellsX; ++x)
                for (int y = 0; y < s.layout.Boards[b].CellsY; ++y) {
                    EXPECT_EQ(engine.model.CellRegions[b][x][y].RegionNumbers,
                              reference.RegionNumbers()[b][x][y]);
                }
    }
}

// Random partial fills from a solution, sparse to nearly full, some with wrong values so
// that duplicates, dead cells and units emptied by the contradiction step occur. The
// same engine model recomputes one state after the other, with help mode on and off.
TEST(ReferenceEngine, LabelsAgreeOnRandomStates)
{
    std::array<long, TechniqueCount> fired{};
    for (const Scenario& s : AllScenarios()) {
        SCOPED_TRACE(s.name);
        EngineSide engine(s.layout);
        std::mt19937 rng(static_cast<std::uint32_t>(s.copies.size()));
        bool failed = false;
        // Five boards cost ten times one board: fewer states there keep the run short.
        const bool large = s.layout.Boards.size() > 2;
        for (double density : {0.15, 0.35, 0.55, 0.7, 0.85})
            for (double wrongRate : {0.0, 0.05, 0.25})
                if (!failed && (!large || (density != 0.55 && wrongRate != 0.05))) {
                    Layout state = s.layout;
                    FillRandomly(state, s, rng, density, wrongRate);
                    for (Byte help : {Byte{1}, Byte{0}}) {
                        ReferenceEngine reference(state);
                        reference.Model().HelpMode = help;
                        reference.Recompute();
                        CopyValues(state, engine.model);
                        engine.model.HelpMode = help;
                        Recompute(engine.model);
                        const auto same = SameLabels(engine.model, reference.Model());
                        EXPECT_TRUE(same) << "density " << density << ", wrong values " << wrongRate;
                        failed = failed || !same;
                        for (int t = 0; t < TechniqueCount; ++t)
                            fired[t] += reference.Fired()[t];
                    }
                }
    }
    // Without this the comparison could pass on states that never reach a technique.
    for (int t = 0; t < TechniqueCount; ++t)
        EXPECT_GT(fired[t], 0) << "no state made " << TechniqueName(t) << " remove a label";
}

// Values entered one after another through SetCellValue, also into the other copy of a
// shared cell, cleared again, refused when too large, with help mode switched in
// between; compared after every call.
TEST(ReferenceEngine, LabelsAgreeAfterEveryEntry)
{
    for (const Scenario& s : AllScenarios()) {
        SCOPED_TRACE(s.name);
        std::mt19937 rng(static_cast<std::uint32_t>(s.name.size()));
        Layout start = s.layout;
        FillRandomly(start, s, rng, 0.3, 0.0);
        EngineSide engine(start);
        ReferenceEngine reference(start);
        engine.model.HelpMode = reference.Model().HelpMode = 1;
        std::uniform_int_distribution<int> percent(0, 99);
        const int cells = static_cast<int>(s.copies.size());
        const int steps = s.layout.Boards.size() > 2 ? 12 : 30;
        for (int step = 0; step < steps; ++step) {
            const int c = std::uniform_int_distribution<int>(0, cells - 1)(rng);
            const auto& copies = s.copies[c];
            const auto& copy =
                copies[std::uniform_int_distribution<int>(0, static_cast<int>(copies.size()) - 1)(rng)];
            const int n = s.graph.symbols[c];
            const int roll = percent(rng);
            int value = s.solution[c];
            if (roll < 10)
                value = 0;
            else if (roll < 20)
                value = std::uniform_int_distribution<int>(1, n)(rng);
            else if (roll < 22)
                value = n + 1;
            if (roll >= 95) {
                const Byte help = engine.model.HelpMode == 0;
                engine.model.HelpMode = reference.Model().HelpMode = help;
            }
            engine.model.Modified = reference.Model().Modified = 0;
            SetCellValue(engine.model, copy.board, copy.x, copy.y, value);
            reference.SetCellValue(copy.board, copy.x, copy.y, value);
            const auto same = SameLabels(engine.model, reference.Model());
            ASSERT_TRUE(same) << "step " << step << ": board " << copy.board << " (" << copy.x << ", "
                              << copy.y << ") := " << value;
        }
    }
}

// Each board's labels, to tell which boards an entry changed.
std::vector<std::vector<Byte>> BoardLabels(const Layout& layout)
{
    std::vector<std::vector<Byte>> out;
    for (const Board& board : layout.Boards) {
        out.emplace_back();
        for (const auto& column : board.Candidates)
            for (const CandidateSet& cell : column)
                out.back().insert(out.back().end(), cell.Flags.begin(), cell.Flags.end());
    }
    return out;
}

std::vector<int> Differing(const std::vector<std::vector<Byte>>& before,
                           const std::vector<std::vector<Byte>>& after)
{
    std::vector<int> boards;
    for (std::size_t b = 0; b < before.size(); ++b)
        if (before[b] != after[b])
            boards.push_back(static_cast<int>(b));
    return boards;
}

std::vector<int> ValuesDiffering(const Layout& before, const Layout& after)
{
    std::vector<int> boards;
    for (std::size_t b = 0; b < before.Boards.size(); ++b)
        if (before.Boards[b].Values != after.Boards[b].Values)
            boards.push_back(static_cast<int>(b));
    return boards;
}

// An entry recomputes only the boards it can reach, keeping what it learnt from the runs
// before; the full recompute is the reference. Two copies of a layout take the same long
// run of correct, wrong and clearing entries, with help mode switched now and then: one
// through SetCellValue alone, the other recomputed in full after each. Their labels must
// agree after every step, and the entry must name exactly the boards it changed.
TEST(EntryRecompute, GivesTheLabelsOfTheFullRecomputeAfterEveryEntry)
{
    std::vector<const Scenario*> scenarios;
    for (const Scenario& s : AllScenarios())
        scenarios.push_back(&s);
    static const std::vector<Scenario> large = LargeScenarios();
    for (const Scenario& s : large) {
        ASSERT_FALSE(s.solution.empty()) << s.name;
        scenarios.push_back(&s);
    }
    for (const Scenario* scenario : scenarios) {
        const Scenario& s = *scenario;
        SCOPED_TRACE(s.name);
        std::mt19937 rng(static_cast<std::uint32_t>(s.name.size() * 31));
        Layout start = s.layout;
        FillRandomly(start, s, rng, 0.3, 0.02);
        start.HelpMode = 1;
        PrepareLoadedLayout(start);
        Layout entered = start;
        Layout full = start;
        std::uniform_int_distribution<int> percent(0, 99);
        const int cells = static_cast<int>(s.copies.size());
        const int steps = s.layout.Boards.size() > 20 ? 80 : 300;
        for (int step = 0; step < steps; ++step) {
            const int c = std::uniform_int_distribution<int>(0, cells - 1)(rng);
            const auto& copies = s.copies[c];
            const auto& copy =
                copies[std::uniform_int_distribution<int>(0, static_cast<int>(copies.size()) - 1)(rng)];
            const int roll = percent(rng);
            int value = s.solution[c];
            if (roll < 15)
                value = 0;
            else if (roll < 35)
                value = std::uniform_int_distribution<int>(1, s.graph.symbols[c])(rng);
            if (roll >= 96)
                entered.HelpMode = full.HelpMode = entered.HelpMode == 0;
            const Layout before = entered;
            const BoardChanges changes = SetCellValue(entered, copy.board, copy.x, copy.y, value);
            SetCellValue(full, copy.board, copy.x, copy.y, value);
            Recompute(full);
            const auto same = SameLabels(entered, full);
            ASSERT_TRUE(same) << "step " << step << ": board " << copy.board << " (" << copy.x << ", "
                              << copy.y << ") := " << value << ", help " << int(entered.HelpMode);
            ASSERT_EQ(changes.Labels, Differing(BoardLabels(before), BoardLabels(entered)))
                << "step " << step;
            ASSERT_EQ(changes.Values, ValuesDiffering(before, entered)) << "step " << step;
        }
    }
}

} // namespace
} // namespace quadrel::reference
