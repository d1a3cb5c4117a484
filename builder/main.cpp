#include "Prompts.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quadrel Layout Manager");
    QApplication::setApplicationDisplayName("Quadrel Layout Manager");
    quadrel::builder::QtPrompts prompts;
    quadrel::builder::TForm1 form(prompts);
    form.showMaximized();
    return QApplication::exec();
}
