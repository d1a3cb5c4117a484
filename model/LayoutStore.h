// Layout and game files on disk: the byte format of LayoutFile.h read from and saved to
// paths through FileAccess.h.
#pragma once

#include "model/FileAccess.h"
#include "model/LayoutFile.h"

#include <iosfwd>
#include <string>

namespace quadrel {

// Reads a stream whole and parses it as ReadLayoutFileBytes does.
ReadResult ReadLayoutFile(std::istream& in, Layout& layout);

// Same, from a path. Only regular files of at most MaxFileBytes are read, and the version
// is checked before the rest is read. Every failure, including a failing read of the
// device, comes back as a message naming the file and the system's reason; nothing throws.
ReadResult ReadLayoutFile(const std::string& path, Layout& layout, const ReadOptions& options = {});

// Writes the model to path atomically (WriteFileAtomically). Clears Modified only on success.
WriteResult WriteLayoutFile(const std::string& path, Layout& layout, WriteOptions options = {});

} // namespace quadrel
