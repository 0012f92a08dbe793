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
    out_.write(lines.data(), qint64(lines.size()));
    if (auto* file = qobject_cast<QFileDevice*>(&out_))
        file->flush();
}

} // namespace app
