// quadrel-tool: the headless companion for layout authors and scripts.
//
// Every command loads a file exactly as the player does (same reader, same post-load
// steps, same engine), so its answers are the player's answers.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quadrel::tool {

enum ExitCode
{
    ExitOk = 0,
    ExitUsage = 1,
    ExitBadFile = 2,
};

// Runs one command line (without the program name). Output goes to out, messages to err.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quadrel::tool
