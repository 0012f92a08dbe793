/*
 * Turns a game in play into script lines. As the form's random source it passes draws through and
 * keeps them; as its observer it notes the command when a handler starts and writes everything
 * once the handler has returned. Draws go before their command, since a replay must have them
 * queued when the command takes them.
 */
#include "script/recorder.h"

#include "script/lines.h"
#include "script/state.h"

#include <utility>

namespace script {

Recorder::Recorder(scene::Random& source, std::function<std::int64_t()> elapsedMs,
                   std::function<void(const std::string& lines)> write)
    : source_(source), elapsedMs_(std::move(elapsedMs)), write_(std::move(write))
{
}

void Recorder::record(game::TForm1& form, std::string_view header)
{
    form_ = &form;
    form.setHandlerObserver(this);
    write_(std::string(header));
}

void Recorder::reseed() { source_.reseed(); }

int Recorder::below(int n)
{
    const int value = source_.below(n);
    // Draws made before record() are passed on but not kept.
    if (form_ && !finished_)
        draws_.push_back(value);
    return value;
}

void Recorder::begin(std::string command)
{
    if (finished_)
        return;
    const std::int64_t now = elapsedMs_();
    // Handlers in the same millisecond share one time line. lastMoment_ starts at -1, so a first
    // handler at 0 ms still gets its own.
    moment_ = now == lastMoment_ ? std::string() : recordedTimeComment(now) + '\n';
    lastMoment_ = now;
    command_ = std::move(command);
}

void Recorder::clicking(scene::MenuItem& item)
{
    exiting_ = &item == form_->exit1;
    begin(commandLine(command::press, {item.Name()}));
}

void Recorder::ticking(scene::Timer& timer) { begin(commandLine(command::fire, {timer.Name()})); }

void Recorder::handled()
{
    if (finished_)
        return;
    std::string lines = std::exchange(moment_, {});
    if (!draws_.empty()) {
        lines += randomLine(draws_);
        draws_.clear();
    }
    // exit1 ends a replay's run: the state it leaves goes before it.
    if (exiting_) {
        lines += stateExpectations(*form_);
        finished_ = true;
    }
    lines += std::exchange(command_, {});
    write_(lines);
}

void Recorder::finish()
{
    if (finished_ || !form_)
        return;
    finished_ = true;
    write_(stateExpectations(*form_));
}

} // namespace script
