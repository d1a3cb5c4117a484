#include "qtsupport/CommandLine.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <initializer_list>

namespace quadrel {

bool AsksForTextOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

void QuitAfterFirstPaintWhenAsked(QWidget& window)
{
    if (qEnvironmentVariableIsEmpty("QUADREL_QUIT_AFTER_PAINT"))
        return;
    // Runs once the event loop starts: what showing and opening posted is handled first.
    QTimer::singleShot(0, &window, [&window] {
        QCoreApplication::processEvents();
        window.repaint();
        QCoreApplication::quit();
    });
}

} // namespace quadrel
