#include "render/HintMarks.h"

#include "render/BoardRenderer.h"

#include <algorithm>
#include <map>
#include <utility>

namespace quadrel {

ChainLines LayOutChain(const Board& board, const std::vector<ChainNode>& nodes, int cellPixels)
{
    const auto at = [&](const ChainNode& n) {
        return QPointF(n.x * cellPixels, n.y * cellPixels) + LabelCentre(board, n.value, cellPixels);
    };
    ChainLines chain;
    std::map<std::pair<int, int>, std::vector<const ChainNode*>> byNode; // by branch, then node
    for (const ChainNode& n : nodes) {
        byNode[{n.branch, n.node}].push_back(&n);
        chain.nodes.push_back(at(n));
    }
    for (const auto& [key, ends] : byNode) {
        const auto next = byNode.find({key.first, key.second + 1});
        if (next == byNode.end())
            continue;
        for (const ChainNode* from : ends)
            for (const ChainNode* to : next->second)
                chain.links.push_back({QLineF(at(*from), at(*to)), from->strong});
    }
    return chain;
}

void PaintChain(QPainter& p, const std::vector<LinkLine>& links, const std::vector<QPointF>& nodes,
                int cellPixels)
{
    if (nodes.empty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal width = std::max(2.0, cellPixels / 15.0);
    for (const LinkLine& link : links) {
        p.setPen(QPen(HintLinkColor, width, link.strong ? Qt::SolidLine : Qt::DashLine, Qt::RoundCap));
        p.drawLine(link.line);
    }
    p.setPen(QPen(HintLinkColor, width / 2));
    p.setBrush(Qt::NoBrush);
    const qreal radius = std::max(3.0, cellPixels / 8.0);
    for (const QPointF& node : nodes)
        p.drawEllipse(node, radius, radius);
    p.restore();
}

} // namespace quadrel
