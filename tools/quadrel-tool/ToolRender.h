#pragma once

#include "LayoutModel.h"

#include <string>

namespace quadrel::tool {

// Draws the surface (board < 0) or one board alone with the player's renderer and writes
// it as a PNG, atomically. Needs a QGuiApplication; creates an offscreen one if there is none.
bool RenderToPng(const Layout& layout, int board, const std::string& path, std::string& message);

} // namespace quadrel::tool
