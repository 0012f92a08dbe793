#pragma once

#include "game/suslik.h"
#include "scene/handler_observer.h"
#include "scene/random.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace script {

// Writes a game down, while it is played, as a script: every menu command as
// `press ITEM` and every timer tick as `fire TIMER`, in the order in which
// their handlers ran, each preceded by the random draws it took (`random V
// …`) and by the moment it came (`# at MS ms`, from the start of the
// recording). A handler's lines go out whole once it has returned, so a
// game cut off anywhere is a script up to its last line. At exit1, or at
// finish(), the whole state follows as `expect` lines: a replay of the
// script checks that it ends the same.
//
// The recorder is the form's random source, drawing from `source`; it must
// outlive the form it records.
class Recorder final : public scene::Random, private scene::HandlerObserver {
public:
    // `elapsedMs` reads the milliseconds since the recording began; `write`
    // takes the lines of each handler, whole.
    Recorder(scene::Random& source, std::function<std::int64_t()> elapsedMs,
             std::function<void(const std::string& lines)> write);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts recording the handlers of `form`, whose random source this is,
    // after `header` (comment lines, each ending in a newline).
    void record(game::TForm1& form, std::string_view header);
    // Writes the final state, unless exit1 has already; records nothing more.
    void finish();
    bool finished() const { return finished_; }

    void reseed() override;
    int below(int n) override;

private:
    void clicking(scene::MenuItem& item) override;
    void ticking(scene::Timer& timer) override;
    void handled() override;
    void begin(std::string command);

    scene::Random& source_;
    std::function<std::int64_t()> elapsedMs_;
    std::function<void(const std::string&)> write_;
    game::TForm1* form_ = nullptr;
    std::int64_t lastMoment_ = -1;
    std::string moment_;  // the `# at` line of the handler under way, if new
    std::string command_; // its line, written once it has returned
    std::vector<int> draws_;
    bool exiting_ = false;
    bool finished_ = false;
};

} // namespace script
