// libFuzzer target for the script language: any bytes, run as the driver
// runs them, as the page sets a game up with them and as a watched replay
// paces them, must end in a normal run or in a clear "line N: ..." message,
// never in a crash, a hang or a leak.

#include "script_outcome.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const fuzzing::RunMode mode : fuzzing::runModes) {
        const fuzzing::ScriptOutcome outcome =
            fuzzing::runBytes({reinterpret_cast<const char*>(data), size}, mode);
        if (const std::string problem = fuzzing::problemWith(outcome); !problem.empty()) {
            std::fprintf(stderr, "script_fuzzer: %s (run mode %d)\n--- stderr ---\n%s\n", problem.c_str(),
                         static_cast<int>(mode), outcome.err.c_str());
            std::abort();
        }
    }
    return 0;
}
