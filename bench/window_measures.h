#pragma once

#include <string>
#include <vector>

namespace bench {

// A figure measured outside Google Benchmark's loops: in the real window,
// across processes, or of memory.
struct Measure {
    std::string figure;
    std::string value;
    std::string floor;
    std::string ratio;
    std::string goal;
    bool met;
};

std::vector<Measure> measureMemory();
std::vector<Measure> measureStartup();
std::vector<Measure> measureWindow();

} // namespace bench
