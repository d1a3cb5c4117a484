#include "render/StoredColor.h"

namespace quadrel {

std::int32_t ShownColor(std::int32_t stored)
{
    const auto c = static_cast<std::uint32_t>(stored);
    if ((c >> 24) != 0xFF)
        return static_cast<std::int32_t>(c & 0x00FFFFFFu);
    switch (c & 0xFF) {
    case 5: // window
        return 0x00FFFFFF;
    case 8: // window text
        return 0x00000000;
    default: // button face and the rest
        return 0x00F0F0F0;
    }
}

QColor ToQColor(std::int32_t stored)
{
    const auto c = static_cast<std::uint32_t>(ShownColor(stored));
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

std::int32_t ToStoredColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

} // namespace quadrel
