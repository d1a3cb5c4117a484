#include "qtsupport/LocalPath.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

namespace quadrel {
namespace {

constexpr char16_t StrayByteBase = 0xDC00;
constexpr char32_t Replacement = 0xFFFD;

// Length of the valid UTF-8 sequence at text[i], or 0 when the byte there starts none
// (overlong forms, surrogates and code points past U+10FFFF count as invalid).
std::size_t ValidSequence(const std::string& text, std::size_t i, char32_t& code)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (at(i + k) & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string EncodeKeepingStrayBytes(const QString& path)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && path.at(i + 1).isLowSurrogate()) {
            AppendUtf8(out, QChar::surrogateToUcs4(unit, path.at(i + 1).unicode()));
            ++i;
        } else if (unit >= StrayByteBase + 0x80 && unit <= StrayByteBase + 0xFF) {
            out += static_cast<char>(unit - StrayByteBase);
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(out, Replacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool Exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// The one entry of folder that Qt shows as name, or nothing when none or several do.
std::string EntryShownAs(const std::string& folder, const QString& name)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string bytes = entry->d_name;
        if (QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())) != name)
            continue;
        if (!found.empty())
            return {}; // two names Qt cannot tell apart
        found = bytes;
    }
    return found;
}

// A name a file dialog gave with U+FFFD for stray bytes: each such part of the path is
// matched against the entries of its folder.
std::string FindShownPath(const QString& path)
{
    std::string resolved = path.startsWith(QLatin1Char('/')) ? "/" : "";
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        std::string part = EncodeKeepingStrayBytes(parts[i]);
        if (parts[i].contains(QChar(Replacement)) && !Exists(resolved + part)) {
            std::string entry = EntryShownAs(resolved, parts[i]);
            if (!entry.empty())
                part = std::move(entry);
        }
        resolved += part;
        if (i + 1 < parts.size())
            resolved += '/';
    }
    return resolved;
}

} // namespace

std::string LocalPath(const QString& path)
{
    std::string bytes = EncodeKeepingStrayBytes(path);
    if (path.contains(QChar(Replacement)) && !Exists(bytes)) {
        // A file to be made is named in the folder that was found.
        if (std::string found = FindShownPath(path); found != bytes)
            return found;
    }
    return bytes;
}

QString FromLocalPath(const std::string& path)
{
    QString out;
    out.reserve(static_cast<qsizetype>(path.size()));
    for (std::size_t i = 0; i < path.size();) {
        char32_t code = 0;
        const std::size_t length = ValidSequence(path, i, code);
        if (length == 0) {
            out += QChar(static_cast<char16_t>(StrayByteBase + static_cast<unsigned char>(path[i])));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

QStringList LocalArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << FromLocalPath(argv[i]);
    return arguments;
}

} // namespace quadrel
