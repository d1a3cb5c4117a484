// The layouts a new game starts from: the built-in templates and the bundled examples,
// each shown by its title ("Samurai", "6x6, tall boxes") rather than by its file name.
#pragma once

#include "model/LayoutModel.h"
#include "qtsupport/ChoiceDialog.h"

#include <QList>
#include <QString>

#include <optional>

namespace quadrel {

// The title of a bundled example file; a file the program does not know by name goes by
// the title of its information panel, else by its file name.
QString ExampleTitle(const QString& path);
// The title of a bundled example by its file name alone, else the file name: for a game
// whose own information panel has already been looked at.
QString TitleByFileName(const QString& path);

// Every template, then every example whose title no template has, for a ChoiceDialog.
QList<ChoiceItem> StartLayoutChoices();

// The empty layout a choice of StartLayoutChoices stands for: a template as built, an
// example without its values, locks and marks. Nothing when the example cannot be read.
std::optional<Layout> StartLayout(const QString& choice);

} // namespace quadrel
