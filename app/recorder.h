#pragma once

#include "game/suslik.h"
#include "scene/handler_observer.h"
#include "scene/random.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QIODevice;

namespace app {

// Writes a game down, while it is played, as a script for the driver: every
// menu command as `press ITEM` and every timer tick as `fire TIMER`, in the
// order in which their handlers ran, each preceded by the random draws it
// took (`random V …`) and by the moment it came (`# at MS ms`, from the start
// of the recording). A handler's lines go out whole and flushed once it has
// returned, so a game cut off anywhere is a script up to its last line. At
// exit1, or at finish(), the whole state follows as `expect` lines: the
// driver replays the script and checks that it ends the same.
//
// The recorder is the form's random source, drawing from `source`; it must
// outlive the form it records.
class Recorder final : public scene::Random, private scene::HandlerObserver {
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
    void clicking(scene::MenuItem& item) override;
    void ticking(scene::Timer& timer) override;
    void handled() override;
    void begin(std::string command);
    void write(const std::string& lines);

    QIODevice& out_;
    scene::Random& source_;
    game::TForm1* form_ = nullptr;
    QElapsedTimer sinceStart_;
    std::int64_t lastMoment_ = -1;
    std::string moment_;  // the `# at` line of the handler under way, if new
    std::string command_; // its line, written once it has returned
    std::vector<int> draws_;
    bool exiting_ = false;
    bool finished_ = false;
    bool failed_ = false;
    qint64 written_ = 0; // bytes of whole lines written so far
    std::function<void(const QString&)> tellFailure_;
};

} // namespace app
