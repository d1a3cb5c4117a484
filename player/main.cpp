#include "PlayerWindow.h"
#include "Prompts.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrel"));
    // The file dialogs open where the program and its example layouts are.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    quadrel::QtPrompts prompts;
    quadrel::PlayerWindow form(prompts);
    form.showMaximized();
    return QApplication::exec();
}
