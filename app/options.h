#pragma once

#include <QByteArray>
#include <QFile>

#include <memory>
#include <optional>

namespace app {

// What the command line asks of the game. Every member has an initializer,
// so that `{.exitCode = 2}` needs to name no other.
struct Options {
    // Set when the process is to end at once with this code: 0 after
    // --help or --version, 2 after an error, which has been printed.
    std::optional<int> exitCode{};
    // --record FILE: the file, open for writing.
    std::unique_ptr<QFile> record{};
    // --replay FILE: the script it holds.
    std::optional<QByteArray> replay{};
};

// Reads the command line before Qt starts, so that --help, --version and a
// mistake are answered without a display and before any window opens. Qt's
// own options (-platform, -style, …) are let through for QApplication.
// A file named by --record is created (or emptied) here, the one named by
// --replay read whole.
Options parseOptions(int argc, const char* const argv[]);

} // namespace app
