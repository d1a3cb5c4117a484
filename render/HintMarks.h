// What a hint draws over a board: the tints of the cells it rests on and changes, and its
// chain from label to label. The player's surface and the manual's pictures draw it alike.
#pragma once

#include "model/LayoutModel.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPointF>

#include <vector>

namespace quadrel {

inline const QColor HintProofTint(40, 120, 255, 80); // a cell the hint's reasoning rests on
inline const QColor HintChangeTint(0, 180, 60, 90); // a cell the hint places a value in or clears labels from
inline const QColor HintLinkColor(150, 0, 200);     // the chain

// One link of a hint's chain between two labels of one board.
struct LinkLine
{
    QLineF line;
    bool strong = false; // drawn solid; a weak link dashed
    bool operator==(const LinkLine&) const = default;
};

// A node of a chain on the board drawn: the label of value in cell x, y. Nodes with the same
// node number are one node (a shared cell's copies, a group's cells); a forcing step's
// branches keep apart.
struct ChainNode
{
    int x = 0, y = 0, value = 0;
    bool strong = false; // the link to the next node
    int node = 0;
    int branch = 0;
};

struct ChainLines
{
    std::vector<LinkLine> links;
    std::vector<QPointF> nodes; // the labels the chain runs through
};

// Lines from every copy of a node to every copy of the next one in its branch, on a board
// drawn cellPixels to the cell.
ChainLines LayOutChain(const Board& board, const std::vector<ChainNode>& nodes, int cellPixels);

// The chain over the board: strong links solid, weak ones dashed, each label ringed.
void PaintChain(QPainter& p, const std::vector<LinkLine>& links, const std::vector<QPointF>& nodes,
                int cellPixels);

} // namespace quadrel
