// quadrel-tool. Only render and book need the drawing libraries, which take longer to load
// than most commands take to run, so they run in a helper program of its own and every
// other command runs here without them.
#include "tools/quadrel-tool/PuzzleCommands.h"
#include "tools/quadrel-tool/ToolCommands.h"

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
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

// A layout of a thousand boards is read into many megabytes of small pieces, and on a
// virtual machine the first touch of each fresh 4 KB page costs more than the work done in
// it (counting 1,000 boards spent half its time so). The heap's first 64 MB are asked for in
// one step and advised to use huge pages; large buffers come from the heap as well.
void UseHugePagesForTheHeap()
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t Pad = std::size_t{64} << 20;
    constexpr std::uintptr_t Huge = std::uintptr_t{2} << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, static_cast<int>(Pad));
    void* probe = std::malloc(std::size_t{1} << 20); // grows the heap by the pad
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(probe) + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(Huge - 1);
    if (probe != nullptr && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(probe);
#endif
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
    UseHugePagesForTheHeap();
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
