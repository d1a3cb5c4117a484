// The files a program opened last and the folder its file dialogs start in, kept in the
// settings between runs.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

namespace quadrel {

class RecentFiles
{
public:
    RecentFiles(QString listKey, QString folderKey, int maxFiles);

    QStringList files() const;
    // Puts the file first in the list and makes its folder the one dialogs start in, unless
    // it is one of the program's own folders.
    void remember(const QString& path);
    void forget(const QString& path);
    // Where a file dialog starts: the folder of the file in hand, else the folder used
    // last, else Documents (the home folder when there is none). Never one of the program's
    // own folders: for a bundled example in hand it is Documents.
    QString startFolder(const QString& currentFile = {}) const;
    // Fills the menu with the files, numbered for the keyboard. Choosing one calls open,
    // which says whether the file was opened; a file that was not and is gone leaves the
    // list.
    void fillMenu(QMenu& menu, const std::function<bool(const QString&)>& open);

private:
    static QString documents();

    QString m_listKey;
    QString m_folderKey;
    int m_maxFiles;
};

// The folders the bundled examples are looked for in: beside the program, then the
// installed data folder. They belong to the program, not to the user.
QStringList ExampleFolders();
bool IsProgramFolder(const QString& folder);

// The example files of ExampleFolders, each file name once (the first folder's wins), in
// name order.
QStringList ExampleFiles();

// Fills the menu with the examples, by the titles title gives them (without one, by file
// name), in the order of the titles; choosing one calls open.
void FillExampleMenu(QMenu& menu, const std::function<void(const QString&)>& open,
                     const std::function<QString(const QString& path)>& title = {});

} // namespace quadrel
