// The helper program that quadrel-tool runs for render and book: the same command line, with the
// drawing libraries loaded.
#include "tools/quadrel-tool/ToolCommands.h"
#include "tools/quadrel-tool/ToolRender.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return quadrel::tool::Run(args, std::cout, std::cerr, &quadrel::tool::Painters());
}
