#include "qtsupport/RecentFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace quadrel {

RecentFiles::RecentFiles(QString listKey, QString folderKey, int maxFiles)
    : m_listKey(std::move(listKey)), m_folderKey(std::move(folderKey)), m_maxFiles(maxFiles)
{}

QStringList RecentFiles::files() const
{
    return QSettings().value(m_listKey).toStringList();
}

void RecentFiles::remember(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = this->files();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > m_maxFiles)
        files.removeLast();
    QSettings settings;
    settings.setValue(m_listKey, files);
    // A save there would write among the program's files (as root it even succeeds).
    if (!IsProgramFolder(QFileInfo(absolute).absolutePath()))
        settings.setValue(m_folderKey, QFileInfo(absolute).absolutePath());
}

void RecentFiles::forget(const QString& path)
{
    QStringList files = this->files();
    files.removeAll(path);
    QSettings().setValue(m_listKey, files);
}

QString RecentFiles::startFolder(const QString& currentFile) const
{
    if (!currentFile.isEmpty()) {
        const QString folder = QFileInfo(currentFile).absolutePath();
        return IsProgramFolder(folder) ? documents() : folder;
    }
    const QString last = QSettings().value(m_folderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir() && !IsProgramFolder(last))
        return last;
    return documents();
}

// A folder that does not exist would reach the dialog as a file name.
QString RecentFiles::documents()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void RecentFiles::fillMenu(QMenu& menu, const std::function<bool(const QString&)>& open)
{
    menu.clear();
    const QStringList files = this->files();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* item =
            menu.addAction(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(QFileInfo(path).fileName()));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setData(path);
        QObject::connect(item, &QAction::triggered, &menu, [this, path, open] {
            if (!open(path) && !QFileInfo::exists(path))
                forget(path);
        });
    }
    if (files.isEmpty())
        menu.addAction(QStringLiteral("(none)"))->setEnabled(false);
}

QStringList ExampleFolders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.absolutePath(),
            QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/quadrel/examples")))};
}

bool IsProgramFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QStringList own = ExampleFolders();
    return std::any_of(own.begin(), own.end(), [&](const QString& f) {
        return QDir::cleanPath(f) == QDir::cleanPath(folder) ||
               (!canonical.isEmpty() && QFileInfo(f).canonicalFilePath() == canonical);
    });
}

QStringList ExampleFiles()
{
    QStringList names, paths;
    for (const QString& folder : ExampleFolders()) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.qd2")}, QDir::Files, QDir::Name)) {
            if (names.contains(name))
                continue;
            names << name;
            paths << dir.absoluteFilePath(name);
        }
    }
    return paths;
}

void FillExampleMenu(QMenu& menu, const std::function<void(const QString&)>& open,
                     const std::function<QString(const QString& path)>& title)
{
    menu.clear();
    QList<std::pair<QString, QString>> examples; // title, path
    for (const QString& path : ExampleFiles())
        examples.append({title ? title(path) : QFileInfo(path).completeBaseName(), path});
    std::sort(examples.begin(), examples.end());
    for (const auto& [text, path] : examples) {
        QAction* item = menu.addAction(text);
        item->setData(path);
        QObject::connect(item, &QAction::triggered, &menu, [open, path = path] { open(path); });
    }
    if (examples.isEmpty())
        menu.addAction(QStringLiteral("(none found)"))->setEnabled(false);
}

} // namespace quadrel
