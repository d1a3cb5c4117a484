// The byte format of .qd2 layout and game files, read from and written to memory
// (LayoutStore.h reads and saves them on disk).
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

#include <string>

namespace quadrel {

inline constexpr const char* NewVersionMessage = "A new version of Quadrel seems to be available.";

// A file read without fault but without a board: nothing to play or to build on.
inline constexpr const char* NoBoardsMessage = "This file holds no boards.";

// The highest LayoutVersion any Quadrel writes; a higher one is read as well as it can be.
inline constexpr double NewestKnownVersion = 2.0;

inline constexpr int TitleMaxLength = 50;
inline constexpr int WebsiteMaxLength = 255;

// The largest file a reader takes in. MaxBoards boards with colours and symbols take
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

// What a read makes besides the file's own fields. A caller that looks at no more than
// the shape and the values (counting solutions, say) may leave out the label and mark
// grids (see NewBoard); such a layout must not go to the engine or the player.
struct ReadOptions
{
    bool labelGrids = true;
    // Receives the bytes after the last board, where the player keeps its state.
    std::string* trailer = nullptr;
};

// Reads a whole file image. On success the file's part of the model is replaced: boards,
// positions, links, regions and the two region flags, the information panel flag and,
// when the file carries the panel, its four fields. Derived tables are cleared. On any
// other outcome the model is left untouched.
ReadResult ReadLayoutFileBytes(const std::string& bytes, Layout& layout, const ReadOptions& options = {});

// The bytes of the model as a game file.
std::string EncodeLayoutFile(const Layout& layout);

// Why a file of size bytes, more than MaxFileBytes, is not read.
std::string FileTooLargeMessage(std::int64_t size);

} // namespace quadrel
