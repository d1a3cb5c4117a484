// quadrel-tool's puzzle commands: count, solve, rate and generate.
#pragma once

#include "model/LayoutModel.h"

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

namespace quadrel::tool {

// Their part of --help.
extern const char* const PuzzleHelpText;

bool IsPuzzleCommand(const std::string& command);

// Runs one puzzle command line (args[0] is the command); exit status as Run's.
int RunPuzzleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Reads a layout as stored, without the player's post-load steps: the puzzle commands
// need the values and the shape only, and those that leave the engine out (count, solve)
// the label grids neither. False (message on err) when refused or empty.
bool ReadPuzzle(const std::string& path, Layout& layout, std::ostream& err, bool forEngine);

// Set (from a signal handler, say) to stop the puzzle command under way: it writes no
// output file and exits with ExitInterrupted.
std::atomic<bool>& PuzzleInterrupt();

} // namespace quadrel::tool
