// Draws the manual's picture of every technique the hints can name: the technique's first
// hand-made position (tests/support/TechniquePositions) as a board whose labels are the
// position's candidates, with the step marked as the player marks a hint (the cells it rests
// on and changes tinted, its chain drawn), the labels it removes ringed and the value it
// places framed. The file of "Naked pair" is naked-pair.png; the manual names the same files.
//
// manual_pictures OUT_FOLDER
#include "engine/Engine.h"
#include "gamerules/Hints.h"
#include "logic/Ladder.h"
#include "render/BoardRenderer.h"
#include "render/HintMarks.h"
#include "tests/support/TechniquePositions.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

using namespace quadrel;

namespace {

constexpr int Cell = 30;

// "Naked pair" -> "naked-pair", "BUG+1" -> "bug-1".
std::string PictureName(const std::string& technique)
{
    std::string name;
    for (const char c : technique) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    if (!name.empty() && name.back() == '-')
        name.pop_back();
    return name + ".png";
}

// The position as the player would see it with labels shown: its values as givens and, in
// every open cell, exactly the candidates the position keeps.
Layout ShownLayout(const testing::CandidatePosition& p)
{
    Layout layout = p.layout;
    for (int c = 0; c < p.graph.size(); ++c)
        for (const CellRef& r : p.graph.copies[static_cast<std::size_t>(c)]) {
            Board& b = layout.Boards[static_cast<std::size_t>(r.board)];
            const auto x = static_cast<std::size_t>(r.x), y = static_cast<std::size_t>(r.y);
            b.Values[x][y] = p.state.values[static_cast<std::size_t>(c)];
            b.Locked[x][y] = b.Values[x][y] != 0 ? 1 : 0;
        }
    layout.ShowLabels = 1;
    PrepareLoadedLayout(layout);
    for (int c = 0; c < p.graph.size(); ++c)
        for (const CellRef& r : p.graph.copies[static_cast<std::size_t>(c)]) {
            CandidateSet& labels =
                layout.Boards[static_cast<std::size_t>(r.board)]
                    .Candidates[static_cast<std::size_t>(r.x)][static_cast<std::size_t>(r.y)];
            for (std::size_t v = 0; v < labels.Flags.size(); ++v)
                labels.Flags[v] = p.state.Has(c, static_cast<int>(v) + 1) ? 1 : 0;
        }
    return layout;
}

QImage Draw(const Layout& layout, const Hint& hint)
{
    // The positions are drawn on their first board.
    const int board = 0;
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    QImage image = RedrawBoard(layout, board, Cell);
    QPainter p(&image);
    const auto tint = [&](const std::vector<CellRef>& cells, const QColor& color) {
        for (const CellRef& c : cells)
            if (c.board == board)
                p.fillRect(QRect(c.x * Cell, c.y * Cell, Cell, Cell), color);
    };
    tint(ReasonCells(layout, hint.step), HintProofTint);
    tint(ChangedCells(hint.step), HintChangeTint);
    std::vector<ChainNode> nodes;
    for (const HintLink& link : hint.links)
        if (link.cell.board == board)
            nodes.push_back({link.cell.x, link.cell.y, link.value, link.strong, link.node, link.branch});
    const ChainLines chain = LayOutChain(b, nodes, Cell);
    PaintChain(p, chain.links, chain.nodes, Cell);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 0, 0), 1.5));
    for (const StepValue& r : hint.step.Removed)
        if (r.cell.board == board)
            p.drawEllipse(QPointF(r.cell.x * Cell, r.cell.y * Cell) + LabelCentre(b, r.value, Cell), 4.5,
                          4.5);
    p.setPen(QPen(QColor(0, 150, 0), 2.5));
    for (const StepValue& v : hint.step.Placed)
        if (v.cell.board == board)
            p.drawRect(QRect(v.cell.x * Cell + 2, v.cell.y * Cell + 2, Cell - 4, Cell - 4));
    p.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: manual_pictures OUT_FOLDER\n");
        return 1;
    }
    QGuiApplication app(argc, argv);
    const std::string out = argv[1];
    int failed = 0;
    for (const logic::TechniqueRow& row : logic::Ladder()) {
        const testing::TechniquePosition& position = testing::TechniquePositionOf(row.name);
        const testing::CandidatePosition p = testing::MakePosition(position);
        const std::optional<logic::LogicStep> step = testing::FindPositionStep(position, p);
        const std::string file = PictureName(row.name);
        if (!step || step->technique != row.name) {
            std::fprintf(stderr, "manual_pictures: the position of %s shows no step of it\n", row.name);
            ++failed;
        } else if (!Draw(ShownLayout(p), LadderHint(p.graph, *step))
                        .save(QString::fromStdString(out + "/" + file))) {
            std::fprintf(stderr, "manual_pictures: cannot write %s\n", file.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
