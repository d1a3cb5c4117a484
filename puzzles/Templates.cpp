#include "puzzles/Templates.h"

#include <algorithm>
#include <array>

namespace quadrel::puzzles {

namespace {

struct CellOffset
{
    int x; // cells from the layout's left edge
    int y;
};

struct TemplateShape
{
    TemplateInfo info;
    std::int32_t kind;
    std::vector<CellOffset> boards;
};

// Boards are listed in reading order of their top-left corners where that reads naturally;
// the Samurai keeps the order of the example file (the centre third).
const std::vector<TemplateShape>& Shapes()
{
    static const std::vector<TemplateShape> shapes = {
        {{"classic", "Classic"}, KindOriginal9x9, {{0, 0}}},
        {{"twin", "Twin"}, KindOriginal9x9, {{0, 0}, {6, 6}}},
        {{"triple", "Triple"}, KindOriginal9x9, {{0, 0}, {6, 6}, {12, 12}}},
        {{"gattai-3", "Gattai-3"}, KindOriginal9x9, {{0, 0}, {12, 0}, {6, 6}}},
        // Four boards three cells apart: a 12x12 square where every two boards overlap.
        {{"butterfly", "Butterfly"}, KindOriginal9x9, {{0, 0}, {3, 0}, {0, 3}, {3, 3}}},
        // Four boards in a ring, each sharing a corner box with its two neighbours.
        {{"sohei", "Sohei"}, KindOriginal9x9, {{6, 0}, {0, 6}, {12, 6}, {6, 12}}},
        {{"samurai", "Samurai"}, KindOriginal9x9, {{0, 0}, {12, 0}, {6, 6}, {0, 12}, {12, 12}}},
        // Four blades round a centre, each sharing two boxes with it and none with another.
        {{"windmill", "Windmill"}, KindOriginal9x9, {{3, 0}, {12, 3}, {6, 6}, {0, 9}, {9, 12}}},
        // The same pinwheel turning the other way.
        {{"kazaguruma", "Kazaguruma"}, KindOriginal9x9, {{9, 0}, {0, 3}, {6, 6}, {12, 9}, {3, 12}}},
        // A centre and four petals three cells off it: 15x15, every two boards overlap.
        {{"flower", "Flower"}, KindOriginal9x9, {{3, 0}, {0, 3}, {3, 3}, {6, 3}, {3, 6}}},
        // Nine boards twelve cells apart and four centres joining each square of them.
        {{"sumo", "Sumo"},
         KindOriginal9x9,
         {{0, 0},
          {12, 0},
          {24, 0},
          {6, 6},
          {18, 6},
          {0, 12},
          {12, 12},
          {24, 12},
          {6, 18},
          {18, 18},
          {0, 24},
          {12, 24},
          {24, 24}}},
        // 6x6 boards with boxes three wide and two tall, sharing the corner box.
        {{"twin-6x6", "6x6 Twin"}, KindOriginal6x6, {{0, 0}, {3, 4}}},
    };
    return shapes;
}

} // namespace

const std::vector<TemplateInfo>& Templates()
{
    static const std::vector<TemplateInfo> infos = [] {
        std::vector<TemplateInfo> list;
        for (const TemplateShape& shape : Shapes())
            list.push_back(shape.info);
        return list;
    }();
    return infos;
}

std::optional<Layout> MakeTemplate(std::string_view name)
{
    const auto& shapes = Shapes();
    const auto shape = std::find_if(shapes.begin(), shapes.end(),
                                    [&](const TemplateShape& s) { return name == s.info.name; });
    if (shape == shapes.end())
        return std::nullopt;
    const std::int32_t size = FindBoardKind(shape->kind)->Size;
    Layout layout;
    for (const CellOffset& at : shape->boards) {
        AddBoard(layout, shape->kind, size, size, size, 1);
        layout.BoardPositions.push_back({at.x * LayoutUnitsPerCell, at.y * LayoutUnitsPerCell});
    }
    LinkOverlappingBoards(layout);
    return layout;
}

} // namespace quadrel::puzzles
