// quadrel-tool book: puzzle books as PDF, from puzzle files or generated on the fly.
#pragma once

#include "model/LayoutModel.h"
#include "tools/quadrel-tool/ToolCommands.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quadrel::tool {

extern const char* const BookHelpText;

// Runs book (args[0] is "book"); exit status as Run's.
int RunBook(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const Drawing* drawing);

} // namespace quadrel::tool
