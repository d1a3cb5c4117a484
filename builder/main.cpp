#include "LayoutEditorWindow.h"
#include "Prompts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quadrel Layout Manager");
    QApplication::setApplicationDisplayName("Quadrel Layout Manager");
    // Every box carries the program's name; questions default to No.
    quadrel::QtPrompts prompts(quadrel::MessageBoxStyle{false, true});
    quadrel::builder::LayoutEditorWindow form(prompts);
    form.showMaximized();
    return QApplication::exec();
}
