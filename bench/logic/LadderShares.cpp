// Reads 9x9 puzzles, one a line (81 characters, digits and '.' or '0' for open cells), solves
// each with the ladder and prints how many finish without "Trial", the share of each
// technique among all steps, and the time each path took (median and slowest).
//   ladder_shares [--unique] < puzzles.txt
// --unique: every puzzle has exactly one solution (qqwing's have), so the uniqueness
// techniques may be used, as the rating and the player's hints use them once that is proved.
#include "logic/Ladder.h"
#include "tests/support/Fixtures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const bool unique = argc > 1 && std::string(argv[1]) == "--unique";
    using namespace quadrel;
    using namespace quadrel::logic;
    std::map<std::string, int> uses;
    std::map<std::string, int> puzzlesUsing;
    std::map<std::string, double> seconds;
    std::vector<double> times;
    int puzzles = 0;
    int withoutTrial = 0;
    int unsolved = 0;
    long steps = 0;
    for (std::string line; std::getline(std::cin, line);) {
        line.erase(std::remove_if(line.begin(), line.end(), [](char ch) { return ch == ' ' || ch == '\r'; }),
                   line.end());
        if (line.size() < 81)
            continue;
        Layout layout = testing::MakeLayout({{}});
        for (int i = 0; i < 81; ++i) {
            const char ch = line[static_cast<std::size_t>(i)];
            layout.Boards[0].Values[i % 9][i / 9] = ch >= '1' && ch <= '9' ? ch - '0' : 0;
        }
        const auto begin = std::chrono::steady_clock::now();
        const LogicGraph graph = BuildGraph(layout);
        std::vector<int> values(static_cast<std::size_t>(graph.size()));
        for (int c = 0; c < graph.size(); ++c) {
            const CellRef& r = graph.copies[static_cast<std::size_t>(c)].front();
            values[static_cast<std::size_t>(c)] = layout.Boards[0].Values[r.x][r.y];
        }
        // Step by step rather than SolvePath, to time each technique.
        CandidateState state = StateFromValues(graph, values);
        state.uniqueSolution = unique;
        bool trial = false;
        std::map<std::string, bool> usedHere;
        for (;;) {
            const auto stepBegin = std::chrono::steady_clock::now();
            std::optional<LogicStep> step = FindSimplestStep(graph, state);
            if (!step)
                break;
            seconds[step->technique] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - stepBegin).count();
            ++uses[step->technique];
            usedHere[step->technique] = true;
            ++steps;
            trial = trial || step->technique == "Trial";
            ApplyStep(graph, state, *step);
        }
        for (const auto& [name, used] : usedHere)
            puzzlesUsing[name] += used ? 1 : 0;
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        ++puzzles;
        if (!state.Solved())
            ++unsolved;
        else if (!trial)
            ++withoutTrial;
    }
    if (puzzles == 0) {
        std::cerr << "No puzzle lines on the input.\n";
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("puzzles %d, finished without Trial %d (%.1f %%), unfinished %d\n", puzzles, withoutTrial,
                100.0 * withoutTrial / puzzles, unsolved);
    std::printf("path time: median %.2f ms, slowest %.2f ms\n", 1000 * times[times.size() / 2],
                1000 * times.back());
    // The time is that of the whole ladder search that ended in the technique.
    std::printf("%-22s %7s %8s %8s %12s\n", "technique", "steps", "share", "puzzles", "time (ms)");
    for (const TechniqueRow& row : Ladder())
        if (uses.contains(row.name))
            std::printf("%-22s %7d %7.2f%% %8d %12.1f\n", row.name, uses[row.name],
                        100.0 * uses[row.name] / steps, puzzlesUsing[row.name], 1000 * seconds[row.name]);
    return 0;
}
