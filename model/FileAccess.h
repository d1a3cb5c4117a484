// Whole-file reads and atomic saves, for any file content.
//
// Files come from anywhere: only regular files are opened, reads stop at a limit, and a
// save goes through a temporary file renamed over the target, so a failed save never
// destroys the file that was there. Every failure comes back as a message in plain words
// naming the file and the system's reason; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quadrel {

struct FileContents
{
    enum class Status
    {
        Ok,
        Failed,   // message says why
        TooLarge, // the file holds more than the limit; size says how much
    };
    Status status = Status::Ok;
    // The whole file on success; otherwise whatever was read before the failure, so that a
    // caller can still look at the file's first bytes.
    std::string bytes;
    std::string message;
    std::int64_t size = 0;
    bool ok() const { return status == Status::Ok; }
};

// Reads the regular file at path whole, up to limit bytes. When the file is larger, no
// more than its first headBytes are read before TooLarge comes back.
FileContents ReadWholeFile(const std::string& path, std::size_t limit, std::size_t headBytes = 0);

// "Cannot open file \"path\":\n" and "Cannot read file \"path\":\n", the heads of ReadWholeFile's
// messages, for callers that add their own reasons.
std::string CannotReadFile(const std::string& path);

struct WriteResult
{
    bool ok = true;
    std::string message;
    bool readOnly = false; // refused because the file there is marked read-only
};

struct WriteOptions
{
    // The user was asked and agreed to replace a file marked read-only; without this such
    // a file is refused with readOnly set, so that the caller can ask.
    bool allowReadOnly = false;
};

// Writes bytes to path through a temporary file beside the target that is renamed over it.
// A symbolic link is followed to the file it names, which is replaced while the link stays;
// the replaced file keeps its permissions.
WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes, WriteOptions options = {});

} // namespace quadrel
