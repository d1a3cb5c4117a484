// What both programs do with their command line before any window exists.
#pragma once

class QWidget;

namespace quadrel {

// True when the arguments ask only for text (--help, --version and their short forms), which
// a program answers without a display: such a run needs no window system at all.
bool AsksForTextOnly(int argc, char* argv[]);

// For measuring memory and start-up: with QUADREL_QUIT_AFTER_PAINT set in the environment,
// the program quits once the window, with the file of the command line open, has painted
// what is in view. A switch for scripts, not an option of the user's command line.
void QuitAfterFirstPaintWhenAsked(QWidget& window);

} // namespace quadrel
