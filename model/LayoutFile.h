// Reader and writer of .qd2 layout and game files.
//
// A file is a raw sequence of little-endian fields: a header (version, optional
// information panel, board count) and one block per board (kind, size, position, links,
// values, locks, symbols, box-line flag, cell styles, then the layout-wide region flags
// and regions, repeated in every block; the last block's copy counts).
//
// Files come from anywhere, so the reader parses and checks the whole file before it
// touches the model: a refused file leaves the model exactly as it was.
#pragma once

#include "model/LayoutModel.h"

#include <iosfwd>
#include <string>

namespace quadrel {

inline constexpr const char* NewVersionMessage = "A new version of Quadrel seems to be available.";

// A file read without fault but without a board: nothing to play, though the layout manager
// may open it to add some.
inline constexpr const char* NoBoardsMessage = "This file holds no boards.";

// The highest LayoutVersion any Quadrel writes; a higher one is read as well as it can be.
inline constexpr double NewestKnownVersion = 2.0;

inline constexpr int TitleMaxLength = 50;
inline constexpr int WebsiteMaxLength = 255;

// The largest file the path reader takes in. MaxBoards boards with colours and symbols take
// about 11 MB, so only a damaged file or something that is not a layout comes near it.
inline constexpr std::size_t MaxFileBytes = std::size_t{128} << 20;

enum class ReadStatus
{
    Ok,
    VersionRefused, // message is NewVersionMessage
    Failed,         // the file could not be read or is inconsistent; message says why
};

struct ReadResult
{
    ReadStatus status = ReadStatus::Ok;
    std::string message;
    double version = 0; // the file's LayoutVersion, once it could be read
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads a whole file image. On success the file's part of the model is replaced: boards,
// positions, links, regions and the two region flags, the information panel flag and,
// when the file carries the panel, its four fields. Derived tables are cleared. On any
// other outcome the model is left untouched.
ReadResult ReadLayoutFile(std::istream& in, Layout& layout);
ReadResult ReadLayoutFileBytes(const std::string& bytes, Layout& layout);

// What a read makes besides the file's own fields. A caller that looks at no more than
// the shape and the values (counting solutions, say) may leave out the label and mark
// grids (see NewBoard); such a layout must not go to the engine or the player.
struct ReadOptions
{
    bool labelGrids = true;
    // Receives the bytes after the last board, where the player keeps its state.
    std::string* trailer = nullptr;
};

// Same, from a path. Only regular files of at most MaxFileBytes are read, and the version
// is checked before the rest is read. Every failure, including a failing read of the
// device, comes back as a message naming the file and the system's reason; nothing throws.
ReadResult ReadLayoutFile(const std::string& path, Layout& layout, const ReadOptions& options = {});

// The bytes of the model as a game file.
std::string EncodeLayoutFile(const Layout& layout);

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

// Writes the model to path through a temporary file beside the target that is renamed over
// it, so a failed save never destroys the file that was there. A symbolic link is followed
// to the file it names, which is replaced while the link stays; the replaced file keeps its
// permissions. Clears Modified only on success.
WriteResult WriteLayoutFile(const std::string& path, Layout& layout, WriteOptions options = {});

// Writes bytes to path atomically, as WriteLayoutFile does.
WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes, WriteOptions options = {});

} // namespace quadrel
