#include "app/options.h"

#include "script/interpreter.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string_view>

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

void print(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

// One line on standard error, and the code of a mistake.
int mistake(const QString& message)
{
    print(stderr, QStringLiteral("suslik: %1\n").arg(message));
    return 2;
}

// Opens the file; if it cannot, the mistake's message: "cannot read FILE:
// it is a folder.", or the system's reason without the full stop Windows
// ends it with.
std::optional<QString> openProblem(QFile& file, QIODevice::OpenMode mode)
{
    const bool folder = QFileInfo(file.fileName()).isDir();
    if (!folder && file.open(mode))
        return std::nullopt;
    QString reason = folder ? QStringLiteral("it is a folder") : file.errorString();
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    const QString verb =
        mode.testFlag(QIODevice::WriteOnly) ? QStringLiteral("write") : QStringLiteral("read");
    return QStringLiteral("cannot %1 %2: %3.").arg(verb, file.fileName(), reason);
}

} // namespace

Options parseOptions(int argc, const char* const argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString program = argc > 0 ? QFileInfo(arguments.front()).fileName() : QStringLiteral("suslik");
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
    parser.addOption(record);
    parser.addOption(replay);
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
        return {.exitCode = mistake(QStringLiteral("%1 See %2 --help.").arg(parser.errorText(), program))};
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        QString text = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
        if (parser.isSet(QStringLiteral("help-all")))
            text += QStringLiteral("\nQt's options, passed on to Qt:\n") + qtHelp;
        print(stdout, text);
        return {.exitCode = 0};
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("suslik %1\n").arg(QStringLiteral(SUSLIK_VERSION)));
        return {.exitCode = 0};
    }
    if (!parser.positionalArguments().isEmpty())
        return {.exitCode = mistake(QStringLiteral("unexpected argument '%1'. See %2 --help.")
                                        .arg(parser.positionalArguments().front(), program))};
    if (parser.isSet(record) && parser.isSet(replay))
        return {.exitCode = mistake(QStringLiteral("--record and --replay cannot be used together."))};
    Options options;
    if (parser.isSet(replay)) {
        QFile file(parser.value(replay));
        if (const auto problem = openProblem(file, QIODevice::ReadOnly))
            return {.exitCode = mistake(*problem)};
        // Never more than a script may hold: /dev/zero is not read for ever.
        options.replay = file.read(qint64(script::maxScriptBytes) + 1);
        if (options.replay->size() > qsizetype(script::maxScriptBytes))
            return {.exitCode =
                        mistake(QStringLiteral("cannot read %1: it holds more than %2 bytes, the most a "
                                               "script may hold.")
                                    .arg(file.fileName())
                                    .arg(script::maxScriptBytes))};
    }
    if (parser.isSet(record)) {
        auto file = std::make_unique<QFile>(parser.value(record));
        // Not in text mode: "\n" alone, on Windows too.
        if (const auto problem = openProblem(*file, QIODevice::WriteOnly | QIODevice::Truncate))
            return {.exitCode = mistake(*problem)};
        options.record = std::move(file);
    }
    return options;
}

} // namespace app
