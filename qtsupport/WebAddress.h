// Captions of website links come from layout files, so they are only ever opened as web
// addresses.
#pragma once

#include <QString>
#include <QUrl>

namespace quadrel {

// The http or https address a link caption names; a bare host name ("example.org/x") gets
// https://. Anything else (another scheme, a path, a program, an empty caption) gives an
// invalid QUrl and must not be opened.
QUrl WebAddressUrl(const QString& caption);

} // namespace quadrel
