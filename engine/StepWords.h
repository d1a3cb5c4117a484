// The words the chain's sentences are made of. Each technique family writes its sentence
// beside its finder (Singles.cpp, Subsets.cpp, Intersections.cpp, Fish.cpp) from these.
#pragma once

#include "engine/Engine.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace quadrel::detail {

// "a", "a and b", "a, b and c".
std::string Join(const std::vector<std::string>& words);
// "3" or "3 and 8"; "rows 2 and 6" with the noun.
std::string Numbers(const std::set<int>& numbers, const char* noun = nullptr);
const Unit& UnitAt(const Layout& layout, int u);
// Whether the unit has cells on more than one board.
bool Spans(const Unit& unit);
// "row 3", "column 7", "box 5", "region 2".
std::string UnitName(const Layout& layout, int u);
// "row 2, column 5", with "board 3, " before it when withBoard.
std::string CellWords(const CellRef& cell, bool withBoard);
// The box or region that holds a cell, named as a unit.
std::string GroupOf(const Layout& layout, const CellRef& cell, std::int32_t kind);

// What every sentence starts from: the step, its unit and the words for them.
struct StepWords
{
    const Layout& layout;
    const ExplainedStep& step;
    const Unit& unit;
    std::string head;   // "Naked pair on board 1: "
    std::string where;  // the unit's name
    std::string values; // the pattern's values, "3 and 8"
    std::string places; // where the proving cells lie within the unit
};

StepWords WordsOf(const Layout& layout, const ExplainedStep& step);

// The sentence of the last step when a unit has lost every place for a value; each row of
// the chain names its own (engine/ChainSteps.h).
std::string ContradictionSentence(const StepWords& words);

} // namespace quadrel::detail
