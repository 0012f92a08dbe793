#include "app/recorder.h"

#include "tools/script.h"

#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>

#include <utility>

namespace app {

Recorder::Recorder(QIODevice& out, scene::Random& source) : out_(out), source_(source) {}

void Recorder::record(game::TForm1& form)
{
    form_ = &form;
    form.setHandlerObserver(this);
    sinceStart_.start();
    const QString started = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    write("# suslik " SUSLIK_VERSION ": a game recorded at " + started.toStdString() +
          "\n# Replay it with suslik-script FILE, watch it with suslik --replay FILE.\n");
}

void Recorder::reseed() { source_.reseed(); }

int Recorder::below(int n)
{
    const int value = source_.below(n);
    if (form_ && !finished_)
        draws_.push_back(value);
    return value;
}

void Recorder::begin(std::string command)
{
    if (finished_)
        return;
    const std::int64_t now = sinceStart_.elapsed();
    moment_ = now == lastMoment_ ? std::string() : tools::recordedTimeComment(now) + '\n';
    lastMoment_ = now;
    command_ = std::move(command);
}

void Recorder::clicking(scene::MenuItem& item)
{
    exiting_ = &item == form_->exit1;
    begin("press " + item.Name());
}

void Recorder::ticking(scene::Timer& timer) { begin("fire " + timer.Name()); }

void Recorder::handled()
{
    if (finished_)
        return;
    std::string lines = std::exchange(moment_, {});
    if (!draws_.empty()) {
        lines += "random";
        for (const int value : draws_)
            lines += ' ' + std::to_string(value);
        lines += '\n';
        draws_.clear();
    }
    // exit1 ends the driver's run: the state it leaves goes before it.
    if (exiting_) {
        lines += tools::stateExpectations(*form_);
        finished_ = true;
    }
    lines += std::exchange(command_, {}) + '\n';
    write(lines);
}

void Recorder::finish()
{
    if (finished_ || !form_)
        return;
    finished_ = true;
    write(tools::stateExpectations(*form_));
}

void Recorder::write(const std::string& lines)
{
    if (failed_)
        return;
    auto* file = qobject_cast<QFileDevice*>(&out_);
    const auto size = qint64(lines.size());
    // A write that the system cuts short is tried on: the next one gives
    // its reason (the disk is full).
    qint64 done = 0;
    for (qint64 step = 0; done < size && (step = out_.write(lines.data() + done, size - done)) > 0;)
        done += step;
    if (done == size && (!file || file->flush())) {
        written_ += size;
        return;
    }
    failed_ = true;
    const QString reason = out_.errorString();
    if (file)
        file->resize(written_); // no line cut in two
    if (tellFailure_)
        tellFailure_(reason);
}

} // namespace app
