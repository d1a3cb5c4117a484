// File names cross from Qt's strings to the model's byte paths here, in the encoding the
// file system uses, so names with any characters reach the same file.
#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace quadrel {

inline std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

inline QString FromLocalPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace quadrel
