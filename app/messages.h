#pragma once

#include <QString>

#include <cstdio>

class QWidget;

namespace app {

// Where what the game says reaches the player. A program started from a
// terminal prints there; one started from a menu, a file manager or
// Explorer has no terminal (on Windows a GUI program has not even a console
// of its own), so what it would print is shown in a dialog as well.

// Connects standard output and error to the terminal the game was started
// from, where there is one: on Windows, the console of the program that
// started it, unless they are redirected already. Call it first in main().
void connectToTerminal();

// Whether standard error reaches someone: a terminal (on Windows a console,
// or a file or pipe it was redirected to). Valid after connectToTerminal().
bool hasTerminal();

// Prints `text` as it is, in the terminal's encoding (on a Windows console
// as UTF-16, so that any name shows; UTF-8 elsewhere).
void print(std::FILE* stream, const QString& text);

// Shows `text` in a message box over `parent` (none: on its own) and waits
// until the player closes it; a text of several lines (--help) keeps its
// columns. Does nothing on a platform that shows no window to a player
// (offscreen, minimal). Needs a QApplication.
// `problem` marks it as a warning rather than an answer.
void showDialog(QWidget* parent, const QString& text, bool problem);

// The same without waiting: the box stays open beside the window, which
// goes on (the player is playing).
void showNotice(QWidget* parent, const QString& text, bool problem);

// Prints a message on standard error and shows it over `window` too, where
// the player watches the window rather than a terminal: a recording that
// cannot be written, a replay that fails.
void report(QWidget* window, const QString& text);

// Why a file could not be read or written, as a line for the player without
// "suslik: ": "cannot write PATH: REASON.", the path with the system's own
// separators, the system's reason without the full stop Windows ends it with.
QString fileProblem(const QString& verb, const QString& path, QString reason);

// Whether the platform shows windows to a player. Needs a QApplication.
bool showsWindows();

} // namespace app
