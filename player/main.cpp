/*
 * Starts the player. It names the application and answers --help and --version without opening a
 * window; otherwise it shows the main window and opens any files named on the command line.
 */
#include "player/PlayerWindow.h"
#include "qtsupport/CommandLine.h"
#include "qtsupport/LocalPath.h"
#include "qtsupport/Prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Quadrel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quadrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUADREL_VERSION));
    QCommandLineParser parser;
    quadrel::PlayerWindow::configureCommandLine(parser);
    // --help and --version answer without a display.
    if (quadrel::AsksForTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        parser.process(app); // prints and ends the program
        return 0;
    }

    // The widget application is made only on this path; the text-only path above uses a core
    // application.
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/org.quadrel.Quadrel.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quadrel.Quadrel"));
    parser.process(quadrel::LocalArguments(argc, argv)); // file names as bytes, not as text
    quadrel::QtPrompts prompts;
    quadrel::PlayerWindow form(prompts);
    form.showRestored();
    // Files open only after the window is shown.
    form.openArguments(parser.positionalArguments());
    quadrel::QuitAfterFirstPaintWhenAsked(form);
    return QApplication::exec();
}
