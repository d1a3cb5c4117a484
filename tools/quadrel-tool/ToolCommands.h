// quadrel-tool: the headless companion for layout authors and scripts.
//
// Every command loads a file exactly as the player does (same reader, same post-load
// steps, same engine), so its answers are the player's answers.
#pragma once

#include "model/LayoutModel.h"
#include "render/PuzzleBook.h"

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

// What render draws: one board (from 0) or the whole surface (board < 0), cellPixels a
// cell, dpi pixels an inch. The format comes from the file's extension.
struct RenderRequest
{
    int board = -1;
    int cellPixels = 30;
    int dpi = 96;
};

// The commands that draw (render, book) call these; false with a message when they cannot.
// The drawing libraries live behind them, so that the commands that draw nothing run
// without loading them.
struct Drawing
{
    bool (*picture)(const Layout& layout, const RenderRequest& request, const std::string& path,
                    std::string& message) = nullptr;
    bool (*book)(const std::vector<BookPuzzle>& puzzles, const BookOptions& options, const std::string& path,
                 std::string& message) = nullptr;
};

// Whether the command needs the drawing libraries.
bool IsDrawingCommand(const std::string& command);

// utf8 as a JSON string, quotes included.
std::string jsonString(const std::string& utf8);

// Runs one command line (without the program name). Output goes to out, messages to err.
// render and book draw with drawing; without it they are refused.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Drawing* drawing = nullptr);

} // namespace quadrel::tool
