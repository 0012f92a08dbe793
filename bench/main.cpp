// suslik_bench: runs every benchmark, then prints each figure as a ratio to
// its floor measured in the same run. See docs/performance.md.

#include "bench/window_measures.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Keeps the time of every run, and prints Google Benchmark's own table too.
class Recorder final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds; // per iteration, wall clock

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
};

std::string duration(double seconds)
{
    char text[32];
    if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    return text;
}

std::string perSuslik(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ns/suslik", seconds * 1e9 / 10'000);
    return text;
}

void printRow(const std::string& figure, const std::string& value, const std::string& floor,
              const std::string& ratio, const std::string& goal, bool met)
{
    std::printf("| %-55s | %-18s | %-18s | %-7s | %-14s | %-4s |\n", figure.c_str(), value.c_str(),
                floor.c_str(), ratio.c_str(), goal.c_str(), met ? "yes" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // Memory first, before the benchmarks fill the heap.
    std::vector<bench::Measure> measures = bench::measureMemory();

    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    for (auto& measure : bench::measureStartup())
        measures.push_back(measure);
    for (auto& measure : bench::measureWindow())
        measures.push_back(measure);

    std::printf("\n| %-55s | %-18s | %-18s | %-7s | %-14s | %-4s |\n", "figure", "measured", "floor", "ratio",
                "goal", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(57, '-').c_str(), std::string(20, '-').c_str(),
                std::string(20, '-').c_str(), std::string(9, '-').c_str(), std::string(16, '-').c_str(),
                std::string(6, '-').c_str());
    // A goal below 1 is a share of the floor, shown in per cent.
    const auto ratioRow = [&](const std::string& figure, const char* measured, const char* floor, double goal,
                              auto show) {
        const auto m = recorder.seconds.find(measured), f = recorder.seconds.find(floor);
        if (m == recorder.seconds.end() || f == recorder.seconds.end())
            return; // filtered out, or failed
        const double ratio = m->second / f->second;
        char text[16], goalText[16];
        if (goal < 1) {
            std::snprintf(text, sizeof text, "%.1f %%", 100 * ratio);
            std::snprintf(goalText, sizeof goalText, "<= %.0f %%", 100 * goal);
        } else {
            std::snprintf(text, sizeof text, "%.2fx", ratio);
            std::snprintf(goalText, sizeof goalText, "<= %.2fx", goal);
        }
        printRow(figure, show(m->second), show(f->second), text, goalText, ratio <= goal);
    };
    ratioRow("Timer2 tick, 10 000 susliks, change notices on", "Timer2Timer_rules", "Timer2Timer_floor", 3.0,
             perSuslik);
    ratioRow("flight tick's scan, 10 000 susliks", "FlightScan_rules", "FlightScan_floor", 3.0, perSuslik);
    ratioRow("full repaint, 1 000 susliks + 10 000 trophies", "FullRepaint_scene", "FullRepaint_floor", 1.3,
             duration);
    ratioRow("repaint after one suslik's step (floor: full repaint)", "StepRepaint_scene",
             "FullRepaint_scene", 0.05, duration);
    for (const bench::Measure& measure : measures)
        printRow(measure.figure, measure.value, measure.floor, measure.ratio, measure.goal, measure.met);
    return 0;
}
