#include "builder/LayoutEditorWindow.h"
#include "qtsupport/CommandLine.h"
#include "qtsupport/LocalPath.h"
#include "qtsupport/Prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

namespace {

void NameTheProgram()
{
    // Only the name: a display name would be appended to every window's caption.
    QCoreApplication::setApplicationName("Quadrel Layout Manager");
    QCoreApplication::setOrganizationName("Quadrel");
    QCoreApplication::setApplicationVersion(QStringLiteral(QUADREL_VERSION));
}

void DescribeTheCommandLine(QCommandLineParser& parser)
{
    parser.setApplicationDescription("Arranges Sudoku boards into multi-board layouts for Quadrel.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("FILE", "A layout (.qd2) to open.", "[FILE]");
}

} // namespace

int main(int argc, char* argv[])
{
    NameTheProgram();
    QCommandLineParser parser;
    DescribeTheCommandLine(parser);
    if (quadrel::AsksForTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        parser.process(app); // prints and ends the program
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.quadrel.LayoutManager.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quadrel.QuadrelLayoutManager"));
    parser.process(quadrel::LocalArguments(argc, argv)); // file names as bytes, not as text
    // Every box carries the program's name; questions default to No.
    quadrel::QtPrompts prompts(quadrel::MessageBoxStyle{false, true});
    quadrel::builder::LayoutEditorWindow form(prompts);
    form.showMaximized();
    if (!parser.positionalArguments().isEmpty())
        form.openFile(parser.positionalArguments().constFirst());
    quadrel::QuitAfterFirstPaintWhenAsked(form);
    return QApplication::exec();
}
