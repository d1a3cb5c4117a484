// The helper program that quadrel-tool runs for render: the same command line, with the
// drawing libraries loaded.
#include "ToolCommands.h"
#include "ToolRender.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return quadrel::tool::Run(args, std::cout, std::cerr, &quadrel::tool::RenderToPng);
}
