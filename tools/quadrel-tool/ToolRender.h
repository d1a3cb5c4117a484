#pragma once

#include "model/LayoutModel.h"
#include "tools/quadrel-tool/ToolCommands.h"

#include <cstdint>
#include <string>

namespace quadrel::tool {

// The largest picture render writes. It is drawn in bands of rows, so memory stays near
// one band whatever the height; the width bounds a band, the total bounds the time.
constexpr std::int64_t MaxRenderWidth = 50000;
constexpr std::int64_t MaxRenderHeight = 1000000;
constexpr std::int64_t MaxRenderPixels = 1000000000;

// Draws the surface (board < 0) or one board alone with the player's renderer and writes
// it as a PNG, PDF or SVG by the path's extension, atomically. PDF and SVG hold the
// information panel too, and their text is text. The surface holds every board: when boards lie at negative
// positions the picture is shifted so that they are in it, stored positions untouched.
// A picture beyond the limits above is refused with a message, and nothing is written.
// Needs a QGuiApplication; creates an offscreen one if there is none.
bool RenderPicture(const Layout& layout, const RenderRequest& request, const std::string& path,
                   std::string& message);

// Writes a puzzle book as a PDF.
bool RenderBook(const std::vector<BookPuzzle>& puzzles, const BookOptions& options, const std::string& path,
                std::string& message);

// Both, for Run.
const Drawing& Painters();

} // namespace quadrel::tool
