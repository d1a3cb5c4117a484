#include "LayoutEditorWindow.h"
#include "Prompts.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Only the name: a display name would be appended to every window's caption.
    QApplication::setApplicationName("Quadrel Layout Manager");
    QApplication::setOrganizationName("Quadrel");
    QApplication::setApplicationVersion(QStringLiteral(QUADREL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription("Arranges Sudoku boards into multi-board layouts for Quadrel.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("FILE", "A layout (.qd2) to open.", "[FILE]");
    parser.process(app);

    // Every box carries the program's name; questions default to No.
    quadrel::QtPrompts prompts(quadrel::MessageBoxStyle{false, true});
    quadrel::builder::LayoutEditorWindow form(prompts);
    form.showMaximized();
    if (!parser.positionalArguments().isEmpty())
        form.openFile(parser.positionalArguments().constFirst());
    return QApplication::exec();
}
