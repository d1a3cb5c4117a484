// The example layouts shipped in examples/, built from fixed seeds so that the same
// program always writes the same files.
#pragma once

#include "model/LayoutModel.h"

#include <string>
#include <vector>

namespace quadrel::reference {

struct Example
{
    std::string fileName;
    Layout layout;
};

// Every example, each a puzzle with exactly one solution; givens are locked values.
std::vector<Example> MakeExamples();

} // namespace quadrel::reference
