/*
 * Connects the byte format to streams and paths. Each reader gathers the whole file, capped near
 * MaxFileBytes, hands it to ReadLayoutFileBytes, and turns any failure or exception into a Failed
 * result. The writer encodes the model and saves it atomically.
 */
#include "model/LayoutStore.h"

#include <istream>
#include <new>

namespace quadrel {

ReadResult ReadLayoutFile(std::istream& in, Layout& layout)
{
    try {
        std::string bytes;
        char buffer[65536];
        // Reads 64 KiB at a time and stops once the total passes MaxFileBytes, so at most one
        // chunk beyond the cap is held.
        while (bytes.size() <= MaxFileBytes && in.read(buffer, sizeof buffer).gcount() > 0)
            bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (in.bad())
            return {ReadStatus::Failed, "The file could not be read."};
        // The size reported is the number of bytes read, not the stream's full length.
        if (bytes.size() > MaxFileBytes)
            return {ReadStatus::Failed, FileTooLargeMessage(static_cast<std::int64_t>(bytes.size()))};
        return ReadLayoutFileBytes(bytes, layout);
    } catch (const std::exception& e) {
        return {ReadStatus::Failed, std::string("The file could not be read: ") + e.what()};
    }
}

ReadResult ReadLayoutFile(const std::string& path, Layout& layout, const ReadOptions& options)
{
    FileContents file = ReadWholeFile(path, MaxFileBytes, sizeof(double));
    // When the read failed but still left at least the eight version bytes, that version alone is
    // parsed into a scratch layout. Only a refusal is reported; other faults in those bytes are
    // ignored here.
    if (!file.ok() && file.bytes.size() >= sizeof(double)) {
        // A file of a newer version is refused as such, whatever else is wrong with it.
        Layout unused;
        const ReadResult version = ReadLayoutFileBytes(file.bytes.substr(0, sizeof(double)), unused);
        if (version.status == ReadStatus::VersionRefused)
            return version;
    }
    if (file.status == FileContents::Status::TooLarge)
        return {ReadStatus::Failed, CannotReadFile(path) + FileTooLargeMessage(file.size)};
    if (!file.ok())
        return {ReadStatus::Failed, file.message};
    try {
        ReadResult result = ReadLayoutFileBytes(file.bytes, layout, options);
        if (result.status == ReadStatus::Failed)
            result.message = CannotReadFile(path) + result.message;
        return result;
    } catch (const std::bad_alloc&) {
        return {ReadStatus::Failed, CannotReadFile(path) + "There is not enough memory."};
    } catch (const std::exception& e) {
        return {ReadStatus::Failed, CannotReadFile(path) + e.what()};
    }
}

WriteResult WriteLayoutFile(const std::string& path, Layout& layout, WriteOptions options)
{
    std::string bytes;
    try {
        bytes = EncodeLayoutFile(layout);
    } catch (const std::bad_alloc&) {
        return {false, "Cannot write file \"" + path + "\":\nThere is not enough memory."};
    }
    WriteResult result = WriteFileAtomically(path, bytes, options);
    // Modified stays set when the write fails, so the changes still count as unsaved.
    if (result.ok)
        layout.Modified = 0;
    return result;
}

} // namespace quadrel
