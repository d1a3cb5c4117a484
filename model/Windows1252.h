// Files store text (symbols, title, website) as 8-bit Windows-1252 characters.
#pragma once

#include <cstdint>
#include <string>

namespace quadrel {

// The Unicode code point of one Windows-1252 byte. The five unassigned bytes map to
// the C1 control of the same value, so every byte survives a round trip.
char32_t Windows1252ToCodePoint(unsigned char byte);

std::string Windows1252ToUtf8(const std::string& bytes);

// Unicode text back to Windows-1252; characters outside the code page become '?'.
std::string Utf8ToWindows1252(const std::string& utf8);

} // namespace quadrel
