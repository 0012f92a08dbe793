/*
 * Adapts the script layer's recorder to a Qt device: draws pass through lines_, and the text it
 * hands back arrives in write(). There the first failure sets failed_, after which further text is
 * dropped, so the failure callback runs at most once.
 */
#include "app/recorder.h"

#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>

namespace app {

Recorder::Recorder(QIODevice& out, scene::Random& source)
    : out_(out), lines_(
                     source, [this] { return sinceStart_.elapsed(); },
                     [this](const std::string& lines) { write(lines); })
{
}

void Recorder::record(game::TForm1& form)
{
    sinceStart_.start();
    const QString started = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    lines_.record(form, "# suslik " SUSLIK_VERSION ": a game recorded at " + started.toStdString() +
                            "\n# Replay it with suslik-script FILE, watch it with suslik --replay FILE.\n");
}

void Recorder::reseed() { lines_.reseed(); }

int Recorder::below(int n) { return lines_.below(n); }

void Recorder::finish() { lines_.finish(); }

void Recorder::write(const std::string& lines)
{
    if (failed_)
        return;
    auto* file = qobject_cast<QFileDevice*>(&out_);
    const auto size = qint64(lines.size());
    // A write that the system cuts short is tried on: the next one gives
    // its reason (the disk is full).
    qint64 done = 0;
    // With 100 bytes and a first write of 60, the next pass offers the remaining 40; a result of 0
    // or -1 ends the loop with done short of size.
    for (qint64 step = 0; done < size && (step = out_.write(lines.data() + done, size - done)) > 0;)
        done += step;
    if (done == size && (!file || file->flush())) {
        written_ += size;
        return;
    }
    failed_ = true;
    // Read before resize(), which could replace the device's error.
    const QString reason = out_.errorString();
    if (file)
        file->resize(written_); // no line cut in two
    if (tellFailure_)
        tellFailure_(reason);
}

} // namespace app
