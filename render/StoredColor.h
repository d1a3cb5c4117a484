// Colours as layouts store them: 0x00BBGGRR, or a system colour, marked by a top byte of
// 0xFF, whose low byte names it. The player, the layout manager and the tool read and write
// them through these functions only, so a colour looks the same in every program.
#pragma once

#include <QColor>

#include <cstdint>

namespace quadrel {

// The 0x00BBGGRR a stored colour shows as; the few system colours a layout can carry take
// their usual look.
std::int32_t ShownColor(std::int32_t stored);

QColor ToQColor(std::int32_t stored);

// The stored form of a colour picked on screen (its alpha is dropped).
std::int32_t ToStoredColor(const QColor& color);

} // namespace quadrel
