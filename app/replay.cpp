#include "app/replay.h"

#include "app/messages.h"
#include "script/interpreter.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <sstream>

namespace app {
namespace {

// Keeps the player's input from the game during a replay: every key but the
// one of exit1 and every mouse click. Closing the window stops the replay.
class InputGuard final : public QObject {
public:
    InputGuard(QWidget& window, const QKeySequence& exitKey, std::function<void()> onClose)
        : window_(window), exitKey_(exitKey), onClose_(std::move(onClose))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputGuard() override { QCoreApplication::instance()->removeEventFilter(this); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut: return static_cast<QShortcutEvent*>(event)->key() != exitKey_;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) != exitKey_;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return true;
        case QEvent::Close:
            if (watched == &window_)
                onClose_();
            return false;
        default: return false;
        }
    }

    QWidget& window_;
    QKeySequence exitKey_;
    std::function<void()> onClose_;
};

// A stream as the script's output or messages.
class StreamSink final : public script::Sink {
public:
    explicit StreamSink(std::ostream& stream) : stream_(stream) {}
    void write(std::string_view text) override { stream_ << text; }

private:
    std::ostream& stream_;
};

} // namespace

WindowReplay::WindowReplay()
    : random_([this] { return clock_.nowMs(); }), game_(clock_, random_, [this] { stop(); })
{
}

void WindowReplay::stop()
{
    stopped_ = true;
    if (waiting_)
        waiting_->quit();
}

void WindowReplay::waitUntil(std::int64_t ms)
{
    std::int64_t wait = ms - sinceStart_.elapsed();
    if (wait <= 0) {
        // Behind the script: still paint and listen for Alt+X on the way.
        QCoreApplication::processEvents();
        return;
    }
    // A Qt timer counts in int milliseconds: a longer wait (a moment 25 days
    // or more away) is waited a day at a time, on the 64-bit clock.
    constexpr std::int64_t longestTimer = 24LL * 60 * 60 * 1000;
    while (wait > 0 && !stopped_) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(std::min(wait, longestTimer)), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        waiting_ = &loop;
        loop.exec();
        waiting_ = nullptr;
        wait = ms - sinceStart_.elapsed();
    }
}

int WindowReplay::run(std::istream& in, std::ostream& out, std::ostream& err)
{
    desktop::FormWindow& window = game_.window();
    const QAction* exit = window.actionFor(*game_.form().exit1);
    const InputGuard guard(window, exit->shortcut(), [this] { stop(); });
    window.show();

    // A replay writes no file: a recording opened to be watched cannot touch
    // the player's files.
    script::Hooks hooks;
    hooks.noPng = "png writes a file, which a replay never does";
    hooks.pace = [this](std::int64_t ms) { waitUntil(ms); };
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    StreamSink output(out), messages(err);
    sinceStart_.start();
    const int code =
        script::runScript(text, output, messages, hooks, {clock_, random_, game_.form(), stopped_});
    // Let the last moment reach the screen.
    QCoreApplication::processEvents();
    return code;
}

int replayInWindow(const QByteArray& script)
{
    WindowReplay replay;
    std::istringstream in(script.toStdString());
    std::ostringstream err;
    const int code = replay.run(in, std::cout, err);
    // The player watches the window: a replay that fails says why there
    // before the window closes.
    if (!err.str().empty())
        report(&replay.game().window(), QString::fromStdString(err.str()));
    return code;
}

} // namespace app
