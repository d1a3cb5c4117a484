// Digests of the help-mode labels of fixed game states, one per layout shape, so that a
// change of the engine's results (rather than of its speed) shows up as a changed digest.
#pragma once

#include "engine/Engine.h"
#include "tests/support/BruteForce.h"
#include "tests/support/Examples.h"
#include "tests/support/Fixtures.h"

#include <cstdint>
#include <random>
#include <vector>

namespace quadrel::testing {

struct DigestShape
{
    const char* name;
    Layout layout;
    std::vector<int> solution; // empty: a random one per seed
};

inline std::vector<DigestShape> DigestShapes()
{
    std::vector<DigestShape> shapes = {{"Classic", MakeLayout({{}}), {}},
                                       {"Samurai", MakeSamurai(), {}},
                                       {"Chain", MakeChain(6), {}},
                                       {"SixWide", MakeLayout({{KindOriginal6x6, 0, 0, 1}}), {}},
                                       {"SixTall", MakeLayout({{KindOriginal6x6, 0, 0, 0}}), {}}};
    for (reference::Example& example : reference::MakeExamples()) {
        if (example.fileName != "jigsaw.qd2" && example.fileName != "corner-region.qd2")
            continue;
        const reference::CellGraph graph = reference::MakeCellGraph(example.layout);
        DigestShape shape{example.fileName == "jigsaw.qd2" ? "Jigsaw" : "CornerRegion", example.layout, {}};
        reference::CountSolutions(graph, reference::ReadValues(graph, example.layout), 1, &shape.solution);
        shapes.push_back(shape);
    }
    return shapes;
}

// Eight states per shape, from sparse to half full, some with a wrong value or two, so
// that contradictions and the last step of the chain take part.
inline std::uint64_t LabelDigest(const DigestShape& shape)
{
    std::uint64_t digest = 1469598103934665603ull;
    auto mix = [&digest](std::uint64_t v) {
        digest ^= v;
        digest *= 1099511628211ull;
    };
    const reference::CellGraph graph = reference::MakeCellGraph(shape.layout);
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const std::vector<int> solution =
            shape.solution.empty() ? reference::RandomSolution(graph, seed) : shape.solution;
        std::mt19937 rng(seed * 7);
        std::vector<int> givens(solution.size(), 0);
        for (std::size_t c = 0; c < solution.size(); ++c) {
            const unsigned r = rng() % 100;
            if (r < 10 + 5 * seed)
                givens[c] = solution[c];
            else if (r > 97)
                givens[c] = static_cast<int>(rng() % static_cast<unsigned>(graph.symbols[c])) + 1;
        }
        Layout layout = shape.layout;
        reference::WriteGivens(graph, givens, layout);
        layout.HelpMode = 1;
        PrepareLoadedLayout(layout);
        for (const auto& board : layout.Boards)
            for (const auto& column : board.Candidates)
                for (const auto& cell : column) {
                    for (const Byte flag : cell.Flags)
                        mix(flag);
                    for (const std::int32_t v : cell.List)
                        mix(static_cast<std::uint64_t>(v));
                    mix(static_cast<std::uint64_t>(cell.Count));
                }
    }
    return digest;
}

} // namespace quadrel::testing
