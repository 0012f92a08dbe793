/*
 * Carries text to the player by two routes, the standard streams and message boxes.
 * connectToTerminal() sets the flag that hasTerminal() returns, so it has to run first. The dialog
 * functions share one box builder and do nothing where the platform shows no windows; report()
 * uses both routes, printing before the dialog blocks.
 */
#include "app/messages.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>

#include <memory>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace app {
namespace {

bool terminal = false;

std::unique_ptr<QMessageBox> messageBox(QWidget* parent, const QString& text, bool problem)
{
    auto box = std::make_unique<QMessageBox>(problem ? QMessageBox::Warning : QMessageBox::Information,
                                             QStringLiteral("suslik"), QString(), QMessageBox::Ok, parent);
    // Trimming comes first: a lone line ending in a newline would otherwise count as several. Text
    // that does span lines is escaped, since a name in angle brackets would be taken for a tag.
    const QString shown = text.trimmed();
    if (shown.contains(QLatin1Char('\n'))) {
        box->setTextFormat(Qt::RichText);
        box->setText(QStringLiteral("<pre>%1</pre>").arg(shown.toHtmlEscaped()));
    } else {
        box->setTextFormat(Qt::PlainText);
        box->setText(shown);
    }
    return box;
}

#ifdef _WIN32
// Whether the stream's handle leads somewhere: a console, a file, a pipe.
bool leadsSomewhere(DWORD stream)
{
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}
#endif

} // namespace

void connectToTerminal()
{
#ifdef _WIN32
    // Asked before attaching, so that a stream already redirected keeps its target and only the
    // other one is reopened.
    const bool outLeads = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool errLeads = leadsSomewhere(STD_ERROR_HANDLE);
    bool console = false;
    if ((!outLeads || !errLeads) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        console = true;
        if (!outLeads)
            static_cast<void>(std::freopen("CONOUT$", "w", stdout));
        if (!errLeads)
            static_cast<void>(std::freopen("CONOUT$", "w", stderr));
    }
    terminal = errLeads || console;
    // What it prints ends its lines as everywhere else: no CR LF for "\n".
    for (std::FILE* stream : {stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
#else
    terminal = isatty(STDERR_FILENO) != 0;
#endif
}

bool hasTerminal() { return terminal; }

void print(std::FILE* stream, const QString& text)
{
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console; a file or pipe gets the UTF-8 bytes further
    // down.
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        // Text still buffered goes out first, as WriteConsoleW bypasses the stream's buffer and
        // would overtake it.
        std::fflush(stream);
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
        return;
    }
    std::fputs(text.toUtf8().constData(), stream);
#else
    std::fputs(text.toLocal8Bit().constData(), stream);
#endif
    std::fflush(stream);
}

bool showsWindows()
{
    // The name is empty while no QGuiApplication exists.
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") &&
           !platform.startsWith(QLatin1String("minimal"));
}

void showDialog(QWidget* parent, const QString& text, bool problem)
{
    if (!showsWindows())
        return;
    messageBox(parent, text, problem)->exec();
}

void showNotice(QWidget* parent, const QString& text, bool problem)
{
    if (!showsWindows())
        return;
    QMessageBox* box = messageBox(parent, text, problem).release(); // deleted once closed
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

QString fileProblem(const QString& verb, const QString& path, QString reason)
{
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    // One arg() call takes all three values, so a "%3" inside a path stays as it is; chained calls
    // would put the reason there.
    return QStringLiteral("cannot %1 %2: %3.").arg(verb, QDir::toNativeSeparators(path), reason);
}

void report(QWidget* window, const QString& text)
{
    print(stderr, text);
    showDialog(window, text, true);
}

} // namespace app
