/*
 * Turns command-line arguments into one run of a script and hands back the process exit code.
 * Options are checked first and a named file is read whole, so a bad option or unreadable file
 * ends with code 2 before `prepare` is called or a game exists. The caller's hooks are then
 * completed with the tick and time limits, and a fresh headless game is bound to a `script::Run`.
 * A file goes to the run in one piece, while standard input is fed line by line, so commands take
 * effect as they arrive.
 */
#include "tools/script_program.h"

#include "game/headless_game.h"
#include "script/words.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tools {
namespace {

constexpr std::string_view usage =
    "usage: suslik-script [--pictures DIR] [--max-ticks N] [--max-seconds S] [FILE | -]\n";

// The text of --help after the usage line; the commands come from the
// interpreter's own table.
std::string help()
{
    std::string commands;
    for (const script::CommandUsage& command : script::commandUsages()) {
        commands += commands.empty() ? "" : ", ";
        commands += std::string(command.name) + ' ' + std::string(command.arguments);
    }
    std::string text = "\nRuns the game headless on a virtual clock, one command a line, from FILE or\n"
                       "from standard input (FILE missing or -). Commands:\n";
    // The list of commands, folded at 78 columns.
    std::size_t column = 0;
    for (std::size_t at = 0; at < commands.size();) {
        // When no separator is left, `find` returns npos and `min` turns it into the end of the
        // text. `next` then equals `end`, which finishes the loop.
        const std::size_t end = std::min(commands.find(", ", at), commands.size());
        const std::size_t next = end + (end < commands.size() ? 2 : 0);
        const std::string_view piece = std::string_view(commands).substr(at, next - at);
        // Counts the comma but not the space after it, since that space is written only if the
        // next piece stays on the same line.
        const std::size_t length = end - at + (end < commands.size() ? 1 : 0);
        // The 1 is the joining space. At column 70 a piece of 9 gives 80, so it starts a new line;
        // a piece of 7 gives 78 and still fits. A piece too long for any line is written whole,
        // because column 0 never folds.
        if (column > 0 && column + 1 + length > 78) {
            text += '\n';
            column = 0;
        }
        if (column > 0) {
            text += ' ';
            ++column;
        }
        text += piece.substr(0, length);
        column += length;
        at = next;
    }
    text += ".\n"
            "\n"
            "  --pictures DIR   png writes its pictures into DIR, by plain file names;\n"
            "                   without it, png is refused\n"
            "  --max-ticks N    ends the run as a bad script once it would deliver more\n"
            "                   than N timer ticks in all\n"
            "  --max-seconds S  ends the run as a bad script at the first line that ends\n"
            "                   once S seconds (a whole number) have passed\n"
            "\n"
            "A file named like an option: ./-name. Exit codes: 0 the script ran to its end,\n"
            "1 an expect failed, 2 a bad script, file or option. See docs/script-driver.md.\n";
    return text;
}

void put(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

// Standard output or error as a sink.
class FileSink final : public script::Sink {
public:
    // The stream is borrowed: the sink neither closes nor flushes it.
    explicit FileSink(std::FILE* stream) : stream_(stream) {}
    void write(std::string_view text) override { put(stream_, text); }

private:
    std::FILE* stream_;
};

// Returns the exit code for a bad script, file or option, so callers can report and leave in one
// statement.
int mistake(const std::string& message)
{
    put(stderr, "suslik-script: " + message + '\n');
    return 2;
}

// A script file read whole, or why it could not be.
struct ScriptFile {
    std::string text;
    std::string error; // empty once read
};

ScriptFile readScript(const char* path)
{
    std::error_code code;
    // Opening a folder for reading can succeed on some systems and fail only at the first read, so
    // it is refused here by name. With an error code passed in, a missing path gives false instead
    // of throwing, and `fopen` below then reports the reason.
    if (std::filesystem::is_directory(path, code))
        return {{}, "is a directory"};
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return {{}, std::strerror(errno)};
    ScriptFile script;
    char buffer[1 << 16];
    // Cleared so that a value left by an earlier call is not reported as the reason for a failed
    // read; if it is still 0 after a failure, the message falls back to "read error".
    errno = 0;
    // One byte past the most a script may hold tells that it holds more.
    while (script.text.size() <= script::maxScriptBytes) {
        const std::size_t read = std::fread(buffer, 1, sizeof buffer, file);
        script.text.append(buffer, read);
        // A short count means end of file or an error; `ferror` tells them apart after the loop.
        if (read < sizeof buffer)
            break;
    }
    if (std::ferror(file))
        script.error = errno != 0 ? std::strerror(errno) : "read error";
    else if (script.text.size() > script::maxScriptBytes)
        script.error = "it holds more than " + std::to_string(script::maxScriptBytes) +
                       " bytes, the most a script may hold";
    std::fclose(file);
    return script;
}

// Runs the lines of standard input as they come; a line is read only up to
// the longest a script may hold, which the run then refuses.
int runStandardInput(script::Run& run)
{
    std::string line;
    for (int c = 0; c != EOF;) {
        line.clear();
        // The length is tested before `getc`, so no character is taken and then dropped. The text
        // stops at one byte over the limit, enough for the run to see that the line is too long.
        while (line.size() <= script::maxLineBytes && (c = std::getc(stdin)) != EOF && c != '\n')
            line += static_cast<char>(c);
        // Input that ends in a newline has no further line, whereas a last line without one is
        // still run. A blank line in the middle ends with c as '\n' and is passed on too.
        if (c == EOF && line.empty())
            break;
        // A value means the run is over and is the exit code; nothing means that the next line may
        // be read.
        if (const std::optional<int> code = run.line(line))
            return *code;
    }
    // A failed read (a folder given as input) ends the run as a bad script.
    if (std::ferror(stdin))
        return mistake("cannot read standard input");
    return 0;
}

template <class Int>
bool parse(std::string_view text, Int& value)
{
    // The whole text must be one positive decimal number that fits: "12x" leaves `end` short of
    // the text's end, "-5" and "0" fail the last test, and an overflow sets `error`. Zero has to
    // be refused because the callers use 0 for "no limit". `value` may be changed even when the
    // result is false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value > 0;
}

} // namespace

int runScriptProgram(int argc, char* argv[], const std::function<script::Hooks(const DriverSetup&)>& prepare)
{
    DriverSetup setup;
    long long maxTicks = 0;
    long long maxSeconds = 0;
    const char* path = nullptr;
    // Help is looked for in a pass of its own, so it wins over mistakes elsewhere on the command
    // line.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            put(stdout, usage);
            // Drops the blank line that opens the help text, so the description follows the usage
            // line directly.
            put(stdout, help().substr(1));
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool valued =
            argument == "--pictures" || argument == "--max-ticks" || argument == "--max-seconds";
        if (valued && i + 1 == argc)
            return mistake(std::string(argument) + " needs a value (see --help)");
        if (valued) {
            const std::string_view value = argv[++i];
            if (argument == "--pictures") {
                std::error_code code;
                if (!std::filesystem::is_directory(std::string(value), code))
                    return mistake("--pictures " + script::quoteWord(value) + ": not a folder");
                setup.picturesFolder = value;
            } else if (!parse(value, argument == "--max-ticks" ? maxTicks : maxSeconds)) {
                return mistake(std::string(argument) + " needs a number above 0, not " +
                               script::quoteWord(value));
            }
            continue;
        }
        // A lone "-" is let through as a path, meaning standard input. It counts as the one script
        // allowed.
        if (argument.size() > 1 && argument.starts_with('-'))
            return mistake("unknown option " + script::quoteWord(argument) + " (see --help)");
        if (path) {
            put(stderr, "suslik-script: one script at most\n");
            put(stderr, usage);
            return 2;
        }
        path = argv[i];
    }
    // Stays empty for standard input, which later selects how the run is fed.
    std::optional<ScriptFile> file;
    if (path && std::strcmp(path, "-") != 0) {
        file = readScript(path);
        if (!file->error.empty())
            return mistake("cannot read " + script::quoteWord(path) + ": " + file->error);
    }
    script::Hooks hooks = prepare(setup);
    // Set after `prepare`, so the command line's limit replaces whatever the hooks came with, 0
    // included.
    hooks.tickBudget = maxTicks;
    if (maxSeconds > 0) {
        // The time starts here, after the script has been read, and uses the steady clock so that
        // changes to the system time do not move the deadline. The lambda keeps its own copy of
        // `end`.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds);
        hooks.outOfTime = [end] { return std::chrono::steady_clock::now() > end; };
        hooks.timeLimit = "the run's time of " + std::to_string(maxSeconds) + " s is spent";
    }
    FileSink out(stdout), err(stderr);
    // Declared before the run, which is given the game's clock, random draws, form and flag, so
    // the game is destroyed after it. The caption measure goes in here because a run against a
    // ready-made game does not use that hook.
    game::HeadlessGame game(1, hooks.textWidth);
    script::Run run({game.clock, game.random, game.form, game.terminated}, out, err, hooks);
    const int code = file ? run.lines(file->text) : runStandardInput(run);
    std::fflush(stdout);
    return code;
}

} // namespace tools
