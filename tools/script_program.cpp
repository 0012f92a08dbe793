#include "tools/script_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

namespace tools {
namespace {

constexpr std::string_view usage = "usage: suslik-script [FILE | -]\n";
constexpr std::string_view help = R"(
Runs the game headless on a virtual clock, one command a line, from FILE or
from standard input (FILE missing or -). Commands: press ITEM, key KEY,
advance MS, tick TIMER [N], random V..., seed N, print EXPR...,
expect EXPR=VALUE..., png FILE. A file named like an option: ./-name.

Exit codes: 0 the script ran to its end, 1 an expect failed, 2 a bad script,
file or option. See docs/script-driver.md.
)";

// A script file read whole, or why it could not be.
struct ScriptFile {
    std::string text;
    std::string error; // empty once read
};

ScriptFile readScript(const char* path)
{
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
        return {{}, "is a directory"};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {{}, std::strerror(errno)};
    std::ostringstream text;
    char buffer[1 << 16];
    errno = 0;
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0)
        text.write(buffer, file.gcount());
    if (file.bad())
        return {{}, errno != 0 ? std::strerror(errno) : "read error"};
    return {std::move(text).str(), {}};
}

} // namespace

int runScriptProgram(int argc, char* argv[], const std::function<ScriptHooks()>& prepare)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage << help.substr(1);
            return 0;
        }
        if (argument.size() > 1 && argument.starts_with('-')) {
            std::cerr << "suslik-script: unknown option " << quoteWord(argument) << " (see --help)\n";
            return 2;
        }
    }
    if (argc > 2) {
        std::cerr << "suslik-script: one script at most\n" << usage;
        return 2;
    }
    std::optional<ScriptFile> script;
    if (argc == 2 && std::strcmp(argv[1], "-") != 0) {
        script = readScript(argv[1]);
        if (!script->error.empty()) {
            std::cerr << "suslik-script: cannot read " << quoteWord(argv[1]) << ": " << script->error << '\n';
            return 2;
        }
    }
    const ScriptHooks hooks = prepare();
    if (!script) {
        const int code = runScript(std::cin, std::cout, std::cerr, hooks);
        // Standard input read as far as the run went; a failed read (a
        // folder given as input) ends it as a bad script would.
        if (code == 0 && std::ferror(stdin)) {
            std::cerr << "suslik-script: cannot read standard input\n";
            return 2;
        }
        return code;
    }
    std::istringstream in(std::move(script->text));
    return runScript(in, std::cout, std::cerr, hooks);
}

} // namespace tools
