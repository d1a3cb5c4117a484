// How well the rating's score orders puzzles as the SE rating does: the Spearman rank
// correlation over a file of rated 9x9 puzzles (se-rated-sample.txt beside this file, or
// the file named on the command line), for the score and for the level.
#include "puzzles/Rating.h"
#include "tests/support/Fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quadrel;

// Ranks from 1, ties sharing their mean rank.
std::vector<double> Ranks(const std::vector<double>& values)
{
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]])
            ++j;
        for (std::size_t k = i; k <= j; ++k)
            ranks[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
        i = j + 1;
    }
    return ranks;
}

double Spearman(const std::vector<double>& a, const std::vector<double>& b)
{
    const std::vector<double> ra = Ranks(a), rb = Ranks(b);
    const double n = static_cast<double>(ra.size());
    const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / n;
    const double mb = std::accumulate(rb.begin(), rb.end(), 0.0) / n;
    double cov = 0, va = 0, vb = 0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        cov += (ra[i] - ma) * (rb[i] - mb);
        va += (ra[i] - ma) * (ra[i] - ma);
        vb += (rb[i] - mb) * (rb[i] - mb);
    }
    return cov / std::sqrt(va * vb);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : QUADREL_SE_SAMPLE;
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot read\n";
        return 1;
    }
    std::vector<double> se, score, level;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string hash, digits;
        double rating = 0;
        if (line.empty() || line[0] == '#' || !(fields >> hash >> digits >> rating) || digits.size() != 81)
            continue;
        Layout layout = testing::MakeLayout({{KindOriginal9x9, 0, 0, 1}});
        for (int i = 0; i < 81; ++i)
            layout.Boards[0].Values[static_cast<std::size_t>(i % 9)][static_cast<std::size_t>(i / 9)] =
                digits[static_cast<std::size_t>(i)] - '0';
        const puzzles::Rating r = puzzles::RatePuzzle(layout);
        if (r.level == puzzles::Difficulty::Invalid) {
            std::cerr << digits << ": " << r.reason << "\n";
            continue;
        }
        std::printf("%s %4.1f %5d %-8s %s\n", digits.c_str(), rating, r.score,
                    puzzles::DifficultyName(r.level), r.hardest.c_str());
        se.push_back(rating);
        score.push_back(r.score);
        level.push_back(static_cast<double>(r.level));
    }
    if (se.size() < 3) {
        std::cerr << "too few rated puzzles\n";
        return 1;
    }
    std::printf("%zu puzzles: Spearman score %.3f, level %.3f\n", se.size(), Spearman(se, score),
                Spearman(se, level));
    return 0;
}
