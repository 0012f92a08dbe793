// suslik-soak: a long seeded random walk through the game, checking its
// invariants after every event. See README, "Robustness".

#include "tools/soak/soak.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string_view>

namespace {

// Takes the text only if the number reaches its very end, so "12x", an empty text, a sign in front
// or a number beyond 64 bits is refused.
bool parse(std::string_view text, std::uint64_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

int usage()
{
    std::cerr << "usage: suslik-soak [--events N] [--seed S] [--script-out FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    soak::Options options;
    options.events = 10'000'000;
    const char* scriptOut = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Each flag needs a value after it, so a last argument standing alone ends in the usage
        // text.
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        // A value that does not parse falls through the later tests to usage(), since none of them
        // matches this flag.
        if (flag == "--events" && parse(value, options.events))
            continue;
        if (flag == "--seed" && parse(value, options.seed))
            continue;
        if (flag == "--script-out") {
            scriptOut = value;
            continue;
        }
        return usage();
    }

    // A steady clock keeps the measured time right even if the system clock is set during a long
    // walk.
    const auto start = std::chrono::steady_clock::now();
    const soak::Report report = soak::run(options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << "seed " << options.seed << ": " << report.events << " events, " << report.games << " games, "
              << report.shots << " shots, " << report.kills << " kills, " << report.gameOvers
              << " games over, " << report.ticks << " ticks in " << took.count() << " s\n";
    if (report.failure.empty()) {
        std::cout << "every invariant held\n";
        return 0;
    }
    std::cerr << "broken: " << report.failure << '\n';
    if (scriptOut) {
        std::ofstream(scriptOut) << report.script;
        std::cerr << "the game so far, as a script for suslik-script: " << scriptOut << '\n';
    }
    // Exit code 1 means a broken invariant and 2 a bad command line, so a caller can tell them
    // apart.
    return 1;
}
