// quadrel-tool's puzzle commands: count, solve, rate and generate.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quadrel::tool {

// Their part of --help.
extern const char* const PuzzleHelpText;

bool IsPuzzleCommand(const std::string& command);

// Runs one puzzle command line (args[0] is the command); exit status as Run's.
int RunPuzzleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quadrel::tool
