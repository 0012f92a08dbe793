#include "app/options.h"

#include "app/messages.h"
#include "script/interpreter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

namespace app {
namespace {

// Qt's own options, which QApplication takes from the command line itself.
struct QtOption {
    std::string_view name;
    std::string_view value; // empty: a flag
};

constexpr QtOption qtOptions[] = {
    {"platform", "platformName[:options]"},
    {"platformpluginpath", "path"},
    {"platformtheme", "theme"},
    {"plugin", "plugin"},
    {"qwindowgeometry", "geometry"},
    {"geometry", "geometry"},
    {"qwindowicon", "icon"},
    {"qwindowtitle", "title"},
    {"reverse", ""},
    {"session", "session"},
    {"display", "display"},
    {"name", "name"},
    {"style", "style"},
    {"stylesheet", "stylesheet"},
    {"widgetcount", ""},
    {"qmljsdebugger", "value"},
};

QString fromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A path as the player's system writes it: C:\Users\… on Windows.
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The answer to a mistake: its line, and the code 2.
Options mistake(const QString& message)
{
    return {.exitCode = 2, .message = QStringLiteral("suslik: %1\n").arg(message)};
}

// The line that refuses to write over an existing recording.
QString existsProblem(const QString& path)
{
    return QStringLiteral("%1 exists already; --overwrite lets the new recording replace it.")
        .arg(shown(path));
}

} // namespace

QStringList commandLine(int argc, const char* const argv[])
{
    QStringList arguments;
#ifdef _WIN32
    // main's argv is in the ANSI code page, which loses every name outside
    // it: read Windows' own Unicode command line, as Qt does.
    static_cast<void>(argv);
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

Options parseOptions(const QStringList& arguments)
{
    QString program =
        !arguments.isEmpty() ? QFileInfo(arguments.front()).fileName() : QStringLiteral("suslik");
    if (program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) // run as "suslik" on Windows too
        program.chop(4);

    QCommandLineParser parser;
    // Qt's options are words after one dash: -platform, -style.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Shoot the susliks before they reach the bottom of the field."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Play as usual and write the game to FILE as a script for "
                                                   "suslik-script, which replays it and checks it."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption replay(
        QStringLiteral("replay"),
        QStringLiteral("Play the script in FILE in the window at the speed it was "
                       "recorded; only Alt+X is taken from the keyboard."),
        QStringLiteral("FILE"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"),
                                       QStringLiteral("With --record: replace FILE if it exists already."));
    parser.addOption(record);
    parser.addOption(overwrite);
    parser.addOption(replay);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A recording to replay, as --replay FILE."),
                                 QStringLiteral("[FILE]"));
    QString qtHelp;
    for (const QtOption& qt : qtOptions) {
        QCommandLineOption option(fromView(qt.name));
        if (!qt.value.empty())
            option.setValueName(fromView(qt.value));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
        qtHelp += QStringLiteral("  -%1%2\n")
                      .arg(fromView(qt.name),
                           qt.value.empty() ? QString() : QStringLiteral(" <%1>").arg(fromView(qt.value)));
    }

    if (!parser.parse(arguments))
        return mistake(QStringLiteral("%1 See %2 --help.").arg(parser.errorText(), program));
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        QString text = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
        if (parser.isSet(QStringLiteral("help-all")))
            text += QStringLiteral("\nQt's options, passed on to Qt:\n") + qtHelp;
        return {.exitCode = 0, .message = text};
    }
    if (parser.isSet(version))
        return {.exitCode = 0, .message = QStringLiteral("suslik %1\n").arg(QStringLiteral(SUSLIK_VERSION))};
    const QStringList files = parser.positionalArguments();
    // A lone file is a recording handed to the game (Open with, a file
    // dropped on it): it is replayed.
    const bool loneFile = files.size() == 1 && !parser.isSet(record) && !parser.isSet(replay);
    if (!files.isEmpty() && !loneFile)
        return mistake(QStringLiteral("unexpected argument '%1'. See %2 --help.").arg(files.back(), program));
    if (parser.isSet(record) && parser.isSet(replay))
        return mistake(QStringLiteral("--record and --replay cannot be used together."));
    if (parser.isSet(overwrite) && !parser.isSet(record))
        return mistake(QStringLiteral("--overwrite goes with --record FILE. See %1 --help.").arg(program));
    Options options;
    if (parser.isSet(replay) || loneFile) {
        QFile file(loneFile ? files.front() : parser.value(replay));
        if (QFileInfo(file.fileName()).isDir())
            return mistake(
                fileProblem(QStringLiteral("read"), file.fileName(), QStringLiteral("it is a folder")));
        if (!file.open(QIODevice::ReadOnly))
            return mistake(fileProblem(QStringLiteral("read"), file.fileName(), file.errorString()));
        // Never more than a script may hold: /dev/zero is not read for ever.
        options.replay = file.read(qint64(script::maxScriptBytes) + 1);
        if (options.replay->size() > qsizetype(script::maxScriptBytes))
            return mistake(QStringLiteral("cannot read %1: it holds more than %2 bytes, the most a "
                                          "script may hold.")
                               .arg(shown(file.fileName()))
                               .arg(script::maxScriptBytes));
    }
    if (parser.isSet(record)) {
        // Looked at here, opened only once the window is up.
        const QString path = parser.value(record);
        const QFileInfo info(path);
        if (info.isDir())
            return mistake(fileProblem(QStringLiteral("write"), path, QStringLiteral("it is a folder")));
        if (info.isFile() && !parser.isSet(overwrite))
            return mistake(existsProblem(path));
        options.record = path;
        options.overwrite = parser.isSet(overwrite);
    }
    return options;
}

std::optional<QString> openRecording(QFile& file, bool overwrite)
{
    const QFileInfo info(file.fileName());
    if (info.isDir())
        return fileProblem(QStringLiteral("write"), file.fileName(), QStringLiteral("it is a folder"));
    // Unbuffered: a failed write is known at once, and what the file holds
    // is what was written. Not in text mode: "\n" alone, on Windows too.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (overwrite)
        mode |= QIODevice::Truncate;
    else if (!info.exists() || info.isSymLink() || info.isFile())
        mode |= QIODevice::NewOnly; // a file made meanwhile, or a link, is never followed over
    if (file.open(mode))
        return std::nullopt;
    if (!overwrite && QFileInfo::exists(file.fileName()) && QFileInfo(file.fileName()).isFile())
        return existsProblem(file.fileName());
    return fileProblem(QStringLiteral("write"), file.fileName(), file.errorString());
}

} // namespace app
