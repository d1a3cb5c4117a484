// quadrel-tool. Only render and book need the drawing libraries, which take longer to load
// than most commands take to run, so they run in a helper program of its own and every
// other command runs here without them.
#include "tools/quadrel-tool/PuzzleCommands.h"
#include "tools/quadrel-tool/ToolCommands.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// Beside this program in the build tree; in the installed tree under libexec.
std::filesystem::path RenderHelper()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = error ? fs::path(".") : self.parent_path();
    for (const fs::path& candidate :
         {folder / QUADREL_RENDER_HELPER, folder / QUADREL_INSTALLED_RENDER_HELPER})
        if (fs::exists(candidate, error))
            return candidate;
    return folder / QUADREL_INSTALLED_RENDER_HELPER;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && quadrel::tool::IsDrawingCommand(args[0])) {
        const std::string helper = RenderHelper().string();
        argv[0] = const_cast<char*>(helper.c_str());
        execv(helper.c_str(), argv);
        std::cerr << args[0] << " cannot start " << helper << ": " << std::strerror(errno) << "\n";
        return quadrel::tool::ExitBadFile;
    }
    // A command reads a file, builds its tables from it and ends. What it frees on the way
    // (the file's bytes, a search's scratch tables) is kept for what it allocates next rather
    // than handed back to the system, and large blocks come from the same heap: every fresh
    // page costs a fault, which on a layout of many boards is as much as the work itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Ctrl+C asks a long puzzle command to stop; it then writes nothing and exits 130. A
    // second Ctrl+C ends the program at once.
    static_assert(std::atomic<bool>::is_always_lock_free);
    quadrel::tool::PuzzleInterrupt();
    std::signal(SIGINT, [](int) {
        quadrel::tool::PuzzleInterrupt() = true;
        std::signal(SIGINT, SIG_DFL);
    });
    return quadrel::tool::Run(args, std::cout, std::cerr);
}
