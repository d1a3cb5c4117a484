#include "player/ManualWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quadrel {

ManualWindow::ManualWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ManualWindow"));
    setWindowTitle(QStringLiteral("Quadrel Manual"));
    resize(720, 760);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("ManualText"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    const QStringList folders = manualFolders();
    for (const QString& folder : folders) {
        const QString page = QDir(folder).filePath(QStringLiteral("manual.html"));
        if (QFileInfo::exists(page)) {
            m_browser->setSource(QUrl::fromLocalFile(page));
            return;
        }
    }
    m_browser->setPlainText(QStringLiteral("The manual is not installed. It was looked for in:\n") +
                            folders.join(QLatin1Char('\n')));
}

QStringList ManualWindow::manualFolders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.absoluteFilePath(QStringLiteral("manual")),
            QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/doc/quadrel/manual")))};
}

} // namespace quadrel
