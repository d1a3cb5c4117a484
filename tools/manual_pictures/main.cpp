// Draws the manual's pictures of the solving techniques: for each, the first step of it that
// the hints meet while solving the bundled examples, on its board with the labels shown, the
// cells it rests on tinted, the labels it removes ringed and the value it places framed.
//
// manual_pictures EXAMPLES_FOLDER OUT_FOLDER
#include "engine/Engine.h"
#include "gamerules/Hints.h"
#include "model/LayoutStore.h"
#include "render/BoardRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace quadrel;

namespace {

// Technique, picture file; the manual names the same files.
const std::map<std::string, std::string> Pictures = {
    {"Naked single", "naked-single.png"},
    {"Hidden single", "hidden-single.png"},
    {"Pointing", "pointing.png"},
    {"Claiming", "claiming.png"},
    {"Naked pair", "naked-pair.png"},
    {"Naked triple", "naked-triple.png"},
    {"Finned X-Wing", "finned-x-wing.png"},
    {"Sashimi X-Wing", "sashimi-x-wing.png"},
    {"XYZ-Wing", "xyz-wing.png"},
    {"AIC", "aic.png"},
    {"ALS-XZ", "als-xz.png"},
    {"ALS-XY-Wing", "als-xy-wing.png"},
    {"Forcing chain", "forcing-chain.png"},
    {"Forcing net", "forcing-net.png"},
};

// The examples searched, in order; the first step of a technique met is the one drawn.
const char* const Sources[] = {"classic.qd2", "corner-region.qd2", "decorated.qd2",
                               "jigsaw.qd2",  "letters.qd2",       "samurai.qd2"};

constexpr int Cell = 30;

int BoardOf(const ExplainedStep& step)
{
    if (!step.Placed.empty())
        return step.Placed.front().cell.board;
    if (!step.Removed.empty())
        return step.Removed.front().cell.board;
    return step.Cells.empty() ? 0 : step.Cells.front().board;
}

QImage Draw(const Layout& layout, const Hint& hint)
{
    const int board = BoardOf(hint.step);
    const Board& b = layout.Boards[static_cast<std::size_t>(board)];
    QImage image = RedrawBoard(layout, board, Cell);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const CellRef& c : ReasonCells(layout, hint.step))
        if (c.board == board)
            p.fillRect(QRect(c.x * Cell, c.y * Cell, Cell, Cell), QColor(255, 200, 0, 90));
    QPolygonF chain;
    for (const HintLink& link : hint.links)
        if (link.cell.board == board)
            chain << QPointF(link.cell.x * Cell, link.cell.y * Cell) + LabelCentre(b, link.value, Cell);
    p.setPen(QPen(QColor(150, 0, 200), 1.5));
    p.drawPolyline(chain);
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: manual_pictures EXAMPLES_FOLDER OUT_FOLDER\n");
        return 1;
    }
    QGuiApplication app(argc, argv);
    const std::string examples = argv[1], out = argv[2];
    std::map<std::string, std::string> missing = Pictures;
    for (const char* source : Sources) {
        Layout layout;
        if (!ReadLayoutFile(examples + "/" + source, layout).ok()) {
            std::fprintf(stderr, "manual_pictures: cannot read %s\n", source);
            return 1;
        }
        layout.ShowLabels = 1;
        PrepareLoadedLayout(layout);
        for (int steps = 0; steps < 1000 && !missing.empty(); ++steps) {
            const std::vector<Hint> hints = FindHints(layout, 1);
            if (hints.empty())
                break;
            const auto wanted = missing.find(hints.front().technique);
            if (wanted != missing.end()) {
                if (!Draw(layout, hints.front()).save(QString::fromStdString(out + "/" + wanted->second))) {
                    std::fprintf(stderr, "manual_pictures: cannot write %s\n", wanted->second.c_str());
                    return 1;
                }
                missing.erase(wanted);
            }
            if (!ApplyStep(layout, hints.front().step))
                break;
        }
    }
    for (const auto& [technique, file] : missing)
        std::fprintf(stderr, "manual_pictures: no step of %s in the examples\n", technique.c_str());
    return missing.empty() ? 0 : 1;
}
