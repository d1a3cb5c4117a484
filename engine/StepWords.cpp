#include "engine/StepWords.h"

#include <algorithm>
#include <cctype>

namespace quadrel::detail {

std::string Join(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += i + 1 == words.size() ? " and " : ", ";
        text += words[i];
    }
    return text;
}

std::string Numbers(const std::set<int>& numbers, const char* noun)
{
    std::vector<std::string> words;
    for (const int n : numbers)
        words.push_back(std::to_string(n));
    std::string text = Join(words);
    if (noun == nullptr)
        return text;
    return std::string(noun) + (numbers.size() > 1 ? "s " : " ") + text;
}

namespace {

std::string ValueWords(const std::vector<int>& values)
{
    return Numbers(std::set<int>(values.begin(), values.end()));
}

} // namespace

const Unit& UnitAt(const Layout& layout, int u)
{
    return layout.UnitTable[static_cast<std::size_t>(u)];
}

bool Spans(const Unit& unit)
{
    return std::any_of(unit.begin(), unit.end(),
                       [&](const UnitCell& c) { return c.Board != unit.front().Board; });
}

std::string UnitName(const Layout& layout, int u)
{
    const Unit& unit = UnitAt(layout, u);
    const UnitCell& head = unit.front();
    switch (head.UnitKind) {
    case UnitRow:
        return "row " + std::to_string(head.Y + 1);
    case UnitColumn:
        return "column " + std::to_string(head.X + 1);
    case UnitBox: {
        const Board& board = layout.Boards[static_cast<std::size_t>(head.Board)];
        const int width = board.BoxWidthMinus1 + 1;
        const int height = board.BoxHeightMinus1 + 1;
        const int across = std::max(1, board.CellsX / width);
        return "box " + std::to_string(head.Y / height * across + head.X / width + 1);
    }
    default: {
        int number = 1;
        for (int k = 0; k < u; ++k)
            number += UnitAt(layout, k).front().UnitKind == UnitRegion ? 1 : 0;
        return "region " + std::to_string(number);
    }
    }
}

namespace {

std::string BoardWords(const std::set<int>& boards)
{
    std::set<int> oneBased;
    for (const int b : boards)
        oneBased.insert(b + 1);
    return Numbers(oneBased, "board");
}

} // namespace

std::string CellWords(const CellRef& cell, bool withBoard)
{
    std::string text = "row " + std::to_string(cell.y + 1) + ", column " + std::to_string(cell.x + 1);
    return withBoard ? "board " + std::to_string(cell.board + 1) + ", " + text : text;
}

namespace {

// Where cells lie within unit u: "column 7", "rows 2 and 5", or the cells one by one.
std::string Places(const Layout& layout, int u, const std::vector<CellRef>& cells)
{
    const Unit& unit = UnitAt(layout, u);
    std::set<int> lines;
    for (const CellRef& cell : cells)
        lines.insert((unit.front().UnitKind == UnitRow ? cell.x : cell.y) + 1);
    if (unit.front().UnitKind == UnitRow)
        return Numbers(lines, "column");
    if (unit.front().UnitKind == UnitColumn)
        return Numbers(lines, "row");
    const bool withBoard = Spans(unit);
    if (cells.size() == 1)
        return "the cell at " + CellWords(cells.front(), withBoard);
    std::vector<std::string> words;
    for (const CellRef& cell : cells)
        words.push_back("(" + CellWords(cell, withBoard) + ")");
    return "the cells at " + Join(words);
}

} // namespace

std::string GroupOf(const Layout& layout, const CellRef& cell, std::int32_t kind)
{
    for (int u = 0; u < static_cast<int>(layout.UnitTable.size()); ++u) {
        const Unit& unit = UnitAt(layout, u);
        if (unit.front().UnitKind != kind)
            continue;
        for (const UnitCell& member : unit)
            if (member.Board == cell.board && member.X == cell.x && member.Y == cell.y)
                return UnitName(layout, u);
    }
    return {};
}

StepWords WordsOf(const Layout& layout, const ExplainedStep& step)
{
    const Unit& unit = UnitAt(layout, step.Unit);
    std::set<int> boards;
    for (const UnitCell& member : unit)
        boards.insert(member.Board);
    std::string name = TechniqueName(step.Kind);
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return {layout,
            step,
            unit,
            name + " on " + BoardWords(boards) + ": ",
            UnitName(layout, step.Unit),
            ValueWords(step.Values),
            Places(layout, step.Unit, step.Cells)};
}

} // namespace quadrel::detail
