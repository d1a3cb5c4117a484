// Where the "Color" and "Regions" tool windows open: where the user last left them, else
// beside the main window, so they cover neither its tool bar nor the boards.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace quadrel::builder {

// The top-left corner for a tool window of size beside owner (frame geometry, the central
// area's top in global coordinates), kept on screen; when there is no room right of the
// owner, it goes to the right edge of the screen, below the owner's tool bar.
QPoint BesideOwner(const QRect& ownerFrame, int contentTop, QSize size, const QRect& screen);

// Moves tool to its remembered place (settings key) or beside its owner.
void PlaceToolWindow(QWidget& tool, const QWidget& owner, const QString& key);
// Remembers where the user left tool.
void RememberToolWindow(const QWidget& tool, const QString& key);

} // namespace quadrel::builder
