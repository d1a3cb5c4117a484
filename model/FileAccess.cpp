#include "model/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quadrel {

namespace {

std::string systemReason(int error)
{
    return std::strerror(error);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string folderOf(const std::string& path)
{
    const std::filesystem::path p(path);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// The system's reason in plain words; a missing folder is named as such, as "No such file
// or directory" leaves the user to guess which of the two is missing.
std::string describeError(const std::string& path, int error)
{
    if (error == ENOENT) {
        const std::string folder = folderOf(path);
        struct stat st = {};
        if (::stat(folder.c_str(), &st) != 0)
            return "The folder \"" + folder + "\" does not exist (" + systemReason(error) + ").";
    }
    return systemReason(error) + ".";
}

std::string kindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "something other than a file";
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now, for callers that must see the error.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Appends up to limit bytes more from fd to bytes. Returns 0 or the read's errno.
int readUpTo(int fd, std::string& bytes, std::size_t limit)
{
    char buffer[65536];
    while (limit > 0) {
        const ssize_t n = ::read(fd, buffer, std::min(limit, sizeof buffer));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        limit -= static_cast<std::size_t>(n);
    }
    return 0;
}

FileContents readWhole(const std::string& path, std::size_t limit, std::size_t headBytes)
{
    const std::string cannotOpen = "Cannot open file \"" + path + "\":\n";
    auto failed = [](const std::string& message, std::string bytes = {}) {
        return FileContents{FileContents::Status::Failed, std::move(bytes), message};
    };
    auto notRegular = [&](mode_t mode) {
        return failed(cannotOpen + "It is " + kindOfFile(mode) + ", not a layout file.");
    };
    // Looked at before opening, since opening a named pipe or a device may block or act.
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0)
        return failed(cannotOpen + describeError(path, errno));
    if (!S_ISREG(st.st_mode))
        return notRegular(st.st_mode);
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return failed(cannotOpen + describeError(path, errno));
    if (::fstat(fd.get(), &st) != 0)
        return failed(CannotReadFile(path) + describeError(path, errno));
    if (!S_ISREG(st.st_mode)) // replaced since the first look
        return notRegular(st.st_mode);

    // The head comes first, so a caller can judge a file by it whatever the file's size.
    std::string bytes;
    if (const int error = readUpTo(fd.get(), bytes, headBytes); error != 0)
        return failed(CannotReadFile(path) + describeError(path, error), std::move(bytes));
    if (static_cast<std::uintmax_t>(st.st_size) > limit)
        return {FileContents::Status::TooLarge, std::move(bytes), {}, static_cast<std::int64_t>(st.st_size)};
    // Files under /proc report no size, and a file may grow while it is read.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    if (bytes.size() <= limit) {
        if (const int error = readUpTo(fd.get(), bytes, limit + 1 - bytes.size()); error != 0)
            return failed(CannotReadFile(path) + describeError(path, error), std::move(bytes));
    }
    if (bytes.size() > limit) {
        const auto size = static_cast<std::int64_t>(bytes.size());
        return {FileContents::Status::TooLarge, std::move(bytes), {}, size};
    }
    return {FileContents::Status::Ok, std::move(bytes), {}};
}

// Follows a chain of symbolic links to the file a save replaces, so that the links stay
// and the file they name gets the new content. A link to a missing file names the file to
// create. Returns 0 or an errno.
int resolveLinks(const std::string& path, std::string& target)
{
    namespace fs = std::filesystem;
    fs::path current(path);
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st = {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current.string();
            return 0; // a missing file or folder shows when the save creates its file
        }
        std::error_code error;
        const fs::path next = fs::read_symlink(current, error);
        if (error)
            return error.value();
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return ELOOP;
}

// Creates a new file beside target for the content to go to. Returns the descriptor or -1
// with errno set.
int createTempBeside(const std::string& target, mode_t mode, std::string& temp)
{
    const std::filesystem::path t(target);
    const std::string stem = (t.has_parent_path() ? t.parent_path() / ("." + t.filename().string())
                                                  : std::filesystem::path("." + t.filename().string()))
                                 .string();
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t seed =
        static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(seed >> 32));
        temp = stem + suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

WriteResult writeAtomically(const std::string& path, const std::string& bytes, WriteOptions options)
{
    const std::string cannotWrite = "Cannot write file \"" + path + "\":\n";
    auto failed = [&](const std::string& reason) { return WriteResult{false, cannotWrite + reason}; };

    std::string target;
    if (const int error = resolveLinks(path, target); error != 0)
        return failed(describeError(path, error));
    struct stat old = {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return failed("It is " + kindOfFile(old.st_mode) + "; only a file can be replaced by a save.");
    if (replacing && !options.allowReadOnly &&
        ((old.st_mode & 0222) == 0 || (::access(target.c_str(), W_OK) != 0 && errno == EACCES))) {
        WriteResult refused = failed("The file is marked read-only; it was left unchanged.");
        refused.readOnly = true;
        return refused;
    }

    // A replaced file keeps its permissions; a new one gets the usual ones.
    const mode_t wanted = replacing ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    std::string temp;
    FileDescriptor fd(createTempBeside(target, replacing ? (old.st_mode & 0777) : 0666, temp));
    if (fd.get() < 0)
        return failed(describeError(target, errno));
    auto abandon = [&](const std::string& reason) {
        if (fd.get() >= 0)
            fd.close();
        ::unlink(temp.c_str());
        return failed(reason);
    };
    if (const int error = writeAll(fd.get(), bytes); error != 0)
        return abandon(describeError(target, error));
    struct stat made = {};
    if (::fstat(fd.get(), &made) != 0 || (made.st_mode & 07777) != wanted) {
        if (::fchmod(fd.get(), wanted) != 0)
            return abandon("The new file could not be given the permissions of the old one (" +
                           systemReason(errno) + "); the old file was left unchanged.");
    }
    if (::fsync(fd.get()) != 0)
        return abandon(describeError(target, errno));
    if (fd.close() != 0)
        return abandon(describeError(target, errno));
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return abandon(describeError(target, errno));

    // The rename is durable only once the folder is on the disk too. Some file systems
    // cannot sync a folder (EINVAL); they keep nothing better to wait for.
    const std::string folder = folderOf(target);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || (::fsync(dir.get()) != 0 && errno != EINVAL))
        return failed("The file was written, but its folder could not be synced to the disk (" +
                      systemReason(errno) + ").");
    return {};
}

} // namespace

std::string CannotReadFile(const std::string& path)
{
    return "Cannot read file \"" + path + "\":\n";
}

FileContents ReadWholeFile(const std::string& path, std::size_t limit, std::size_t headBytes)
{
    try {
        return readWhole(path, limit, headBytes);
    } catch (const std::bad_alloc&) {
        return {FileContents::Status::Failed, {}, CannotReadFile(path) + "There is not enough memory."};
    } catch (const std::exception& e) {
        return {FileContents::Status::Failed, {}, CannotReadFile(path) + e.what()};
    }
}

WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes, WriteOptions options)
{
    try {
        return writeAtomically(path, bytes, options);
    } catch (const std::exception& e) {
        return {false, "Cannot write file \"" + path + "\":\n" + e.what()};
    }
}

} // namespace quadrel
