#pragma once

#include <string>
#include <string_view>

namespace script {

// Where a run's output and messages go: standard output or error for the
// driver, a string for a test, a replay or the page.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void write(std::string_view text) = 0;
};

// Keeps what is written.
class StringSink final : public Sink {
public:
    void write(std::string_view text) override { text_ += text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace script
