#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// What the command line asks of the game. Every member has an initializer,
// so that `{.exitCode = 2, .message = …}` needs to name no other.
struct Options {
    // Set when the process is to end at once with this code: 0 after
    // --help or --version, 2 after a mistake.
    std::optional<int> exitCode{};
    // What it then tells the player: the help or the version (code 0, for
    // standard output), or the mistake's line (code 2, for standard error).
    QString message{};
    // --record FILE: the path, opened only once the window is up.
    std::optional<QString> record{};
    // --overwrite: the recording may replace an existing file.
    bool overwrite = false;
    // --replay FILE, or a lone FILE: the script it holds.
    std::optional<QByteArray> replay{};
};

// The program's arguments as the player typed them: on Windows read from
// its Unicode command line (`argv` holds them in the ANSI code page).
QStringList commandLine(int argc, const char* const argv[]);

// Reads the command line before Qt starts, so that --help, --version and a
// mistake are answered without a display and before any window opens. Qt's
// own options (-platform, -style, …) are let through for QApplication.
// The file to replay is read whole here; the one to record is only looked
// at: a folder, or an existing file without --overwrite, is refused.
Options parseOptions(const QStringList& arguments);

// Opens the file of a recording for writing, unbuffered: created new, or,
// with `overwrite`, emptied. Without it a file that exists (made since the
// command line was read) is refused, and a link is never followed. Returns
// why it cannot, as a line for the player without "suslik: ".
std::optional<QString> openRecording(QFile& file, bool overwrite);

} // namespace app
