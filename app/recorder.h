#pragma once

#include "game/suslik.h"
#include "scene/random.h"
#include "script/recorder.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <string>
#include <utility>

class QIODevice;

namespace app {

// Writes a game down, while it is played, as a script for the driver (the
// script layer's recorder: `press` and `fire` lines, the draws each took,
// the moments, the final state as `expect` lines), into a file. A handler's
// lines go out whole and flushed once it has returned, so a game cut off
// anywhere is a script up to its last line.
//
// The recorder is the form's random source, drawing from `source`; it must
// outlive the form it records.
class Recorder final : public scene::Random {
public:
    // Writes to `out`, which stays open as long as the recorder.
    Recorder(QIODevice& out, scene::Random& source);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts recording the handlers of `form`, whose random source this is.
    void record(game::TForm1& form);
    // Writes the final state, unless exit1 has already; records nothing more.
    void finish();
    // Called once, with the system's reason, when a write fails (a full
    // disk): the recording then stops, and a file is cut back to the last
    // whole line written.
    void onWriteFailure(std::function<void(const QString& reason)> tell) { tellFailure_ = std::move(tell); }
    // Whether a write has failed: the recording is incomplete.
    bool failed() const { return failed_; }

    void reseed() override;
    int below(int n) override;

private:
    void write(const std::string& lines);

    QIODevice& out_;
    QElapsedTimer sinceStart_;
    bool failed_ = false;
    qint64 written_ = 0; // bytes of whole lines written so far
    std::function<void(const QString&)> tellFailure_;
    script::Recorder lines_;
};

} // namespace app
