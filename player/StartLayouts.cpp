/*
 * Lists the layouts a new game may start from and turns a chosen one back into a layout. Each
 * choice is a key string, a prefix plus a template name or an example's path, built by
 * StartLayoutChoices and taken apart by StartLayout, so both rely on the same two prefixes. An
 * example's title comes from the table of shipped file names, else from the file's information
 * panel, else from its base name.
 */
#include "player/StartLayouts.h"

#include "gamerules/GameRules.h"
#include "model/LayoutStore.h"
#include "model/Windows1252.h"
#include "puzzles/Templates.h"
#include "qtsupport/LocalPath.h"
#include "qtsupport/RecentFiles.h"

#include <QFileInfo>

#include <algorithm>

namespace quadrel {

namespace {

const QString TemplatePrefix = QStringLiteral("template:");
const QString ExamplePrefix = QStringLiteral("example:");

struct KnownExample
{
    const char* baseName;
    const char* title;
};

// The examples the program ships (tools/make_examples writes them).
constexpr KnownExample KnownExamples[] = {
    {"6x6-tall", "6x6, tall boxes"}, {"6x6-wide", "6x6, wide boxes"},
    {"classic", "Classic"},          {"corner-region", "Twin with a corner region"},
    {"decorated", "Coloured cells"}, {"jigsaw", "Jigsaw"},
    {"letters", "Letters"},          {"samurai", "Samurai"},
};

// Linear search by complete base name, everything before the last dot; nullptr for a name not in
// the table.
const KnownExample* FindKnownExample(const QString& baseName)
{
    for (const KnownExample& known : KnownExamples)
        if (baseName == QLatin1String(known.baseName))
            return &known;
    return nullptr;
}

} // namespace

QString TitleByFileName(const QString& path)
{
    const QString base = QFileInfo(path).completeBaseName();
    const KnownExample* known = FindKnownExample(base);
    return known ? QString::fromLatin1(known->title) : base;
}

QString ExampleTitle(const QString& path)
{
    const QString base = QFileInfo(path).completeBaseName();
    if (const KnownExample* known = FindKnownExample(base))
        return QString::fromLatin1(known->title);
    Layout layout;
    // Only unknown names cost a read of the file. Its title counts only when the panel is included
    // and not empty, and it is converted from Windows-1252 to UTF-8.
    if (ReadLayoutFile(LocalPath(path), layout).ok() && layout.InfoPanelIncluded && !layout.InfoTitle.empty())
        return QString::fromStdString(Windows1252ToUtf8(layout.InfoTitle));
    return base;
}

QList<ChoiceItem> StartLayoutChoices()
{
    QList<ChoiceItem> items;
    QStringList titles;
    for (const puzzles::TemplateInfo& t : puzzles::Templates()) {
        items.append({TemplatePrefix + QString::fromLatin1(t.name), QString::fromLatin1(t.title)});
        titles << QString::fromLatin1(t.title);
    }
    QList<ChoiceItem> examples;
    for (const QString& path : ExampleFiles()) {
        const QString title = ExampleTitle(path);
        // An example whose title equals a template's is left out, so no example repeats a
        // template's title.
        if (!titles.contains(title))
            examples.append({ExamplePrefix + path, title});
    }
    std::sort(examples.begin(), examples.end(),
              [](const ChoiceItem& a, const ChoiceItem& b) { return a.title < b.title; });
    // Templates keep their own order and come first; only the examples are sorted by title.
    return items + examples;
}

std::optional<Layout> StartLayout(const QString& choice)
{
    if (choice.startsWith(TemplatePrefix))
        return puzzles::MakeTemplate(choice.mid(TemplatePrefix.size()).toStdString());
    // A key with neither prefix stands for no layout.
    if (!choice.startsWith(ExamplePrefix))
        return std::nullopt;
    Layout layout;
    // An example that cannot be read or has no boards gives nothing.
    if (!ReadLayoutFile(LocalPath(choice.mid(ExamplePrefix.size())), layout).ok() || layout.Boards.empty())
        return std::nullopt;
    // Only the shape counts: regions, symbols and colours stay, the puzzle goes.
    for (Board& board : layout.Boards)
        for (auto& column : board.Values)
            std::fill(column.begin(), column.end(), 0);
    UnlockNumbers(layout);
    ClearAllMarks(layout);
    return layout;
}

} // namespace quadrel
