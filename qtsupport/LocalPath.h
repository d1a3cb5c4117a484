// File names cross from Qt's strings to the model's byte paths here.
//
// Linux file names are bytes, usually but not always UTF-8, while a QString holds text. A
// name that is not valid UTF-8 keeps each stray byte as a lone surrogate (U+DC80 to U+DCFF,
// which no valid UTF-8 can hold), so LocalPath(FromLocalPath(bytes)) gives back the same
// bytes and the file that was opened is the one saved. File dialogs list names through Qt,
// which turns a stray byte into U+FFFD; LocalPath finds such a name's bytes in its folder.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace quadrel {

std::string LocalPath(const QString& path);
QString FromLocalPath(const std::string& path);

// The program's arguments after QApplication took its own, each kept as FromLocalPath
// keeps a name, for QCommandLineParser::process.
QStringList LocalArguments(int argc, char** argv);

} // namespace quadrel
