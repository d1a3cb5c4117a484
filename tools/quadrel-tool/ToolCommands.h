// quadrel-tool: the headless companion for layout authors and scripts.
//
// Every command loads a file exactly as the player does (same reader, same post-load
// steps, same engine), so its answers are the player's answers.
#pragma once

#include "model/LayoutModel.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quadrel::tool {

enum ExitCode
{
    ExitOk = 0,
    ExitUsage = 1,
    ExitBadFile = 2,
    ExitGaveUp = 3,        // the puzzle commands' --time-limit ran out
    ExitInterrupted = 130, // Ctrl+C stopped a puzzle command
};

// Draws a layout (board < 0: the whole surface) into a PNG file; false with a message
// when it cannot. The drawing libraries live behind it, so that the commands that draw
// nothing run without loading them.
using PngRenderer = bool (*)(const Layout& layout, int board, const std::string& path, std::string& message);

// utf8 as a JSON string, quotes included.
std::string jsonString(const std::string& utf8);

// Runs one command line (without the program name). Output goes to out, messages to err.
// render draws with renderPng; without one it is refused.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, PngRenderer renderPng);

} // namespace quadrel::tool
