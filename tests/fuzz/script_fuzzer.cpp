// libFuzzer target for the script driver: any bytes must end in a normal run
// or in a clear "line N: ..." message, never in a crash, a hang or a leak.

#include "script_outcome.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzing::ScriptOutcome outcome = fuzzing::runBytes({reinterpret_cast<const char*>(data), size});
    if (const std::string problem = fuzzing::problemWith(outcome); !problem.empty()) {
        std::fprintf(stderr, "script_fuzzer: %s\n--- stderr ---\n%s\n", problem.c_str(), outcome.err.c_str());
        std::abort();
    }
    return 0;
}
