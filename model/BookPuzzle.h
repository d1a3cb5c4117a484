// One puzzle of a puzzle book: the page's copy of the puzzle, its solution and what its
// caption says. The programs fill it in from files or the generator; the book writer draws it.
#pragma once

#include "model/LayoutModel.h"

#include <string>

namespace quadrel {

struct BookPuzzle
{
    Layout puzzle;
    Layout solution;
    std::string name;  // the layout's name
    std::string level; // "easy" .. ; empty when unknown
    int score = -1;    // none when negative
};

} // namespace quadrel
