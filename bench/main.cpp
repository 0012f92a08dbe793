// suslik_bench [--csv=FILE] [Google Benchmark flags]: runs every benchmark,
// then prints each figure as a ratio to its floor measured in the same run,
// and the cost per item at each size. With --csv, also writes the per-item
// figures for tools/plot_bench.py. See docs/performance.md.

#include "bench/scenes.h"
#include "bench/window_measures.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps the time of every run, and prints Google Benchmark's own table
// with a context of our own.
class Recorder final : public benchmark::ConsoleReporter {
public:
    // Keyed by the full name of a run, with its size and suffix, as in
    // NuclearStrike_rules/1000/iterations:5/manual_time; a later run of the same name replaces the
    // earlier time.
    std::map<std::string, double> seconds; // per iteration, wall clock

    bool ReportContext(const Context& context) override
    {
        // Google Benchmark's own context line about how the library was
        // built describes Debian's libbenchmark, not this program; this is
        // about the code measured.
        const benchmark::CPUInfo& cpu = context.cpu_info;
        std::fprintf(stdout, "Run on %d CPU(s) at %.0f MHz; load average", cpu.num_cpus,
                     cpu.cycles_per_second / 1e6);
        for (const double load : cpu.load_avg)
            std::fprintf(stdout, " %.2f", load);
#ifdef NDEBUG
        std::fprintf(stdout, "\nsuslik built with NDEBUG (%s)\n", SUSLIK_BUILD_TYPE);
#else
        std::fprintf(stdout,
                     "\n***WARNING*** suslik built without NDEBUG (%s): timings are not release "
                     "figures\n",
                     SUSLIK_BUILD_TYPE);
#endif
        // Returning false here would make Google Benchmark stop before running anything.
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The base class prints the table rows; without this call the times would be kept but not
        // shown.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                // The adjusted time is per iteration in the run's own unit, and the multiplier is
                // that unit's count in a second: 250 us / 1e6 gives 2.5e-4 s. Failed runs and
                // aggregates such as means are left out, so a lookup of a failed run finds
                // nothing.
                seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
    }

    // Null when no time was kept under that name. The pointer goes into the map, whose entries
    // stay in place when others are added.
    const double* find(const std::string& name) const
    {
        const auto found = seconds.find(name);
        return found == seconds.end() ? nullptr : &found->second;
    }
};

std::string text(const char* pattern, double value)
{
    // The pattern must take exactly one double. A result longer than 63 characters is cut short,
    // not overrun.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string duration(double seconds)
{
    // The unit is picked before rounding, so 2.5e-5 s prints as 25.0 us and 0.99999e-6 s as 1000.0
    // ns. Milliseconds are the largest unit: one second prints as 1000.00 ms.
    if (seconds < 1e-6)
        return text("%.1f ns", seconds * 1e9);
    if (seconds < 1e-3)
        return text("%.1f us", seconds * 1e6);
    return text("%.2f ms", seconds * 1e3);
}

// "/<size><tail>", as Google Benchmark names a run of one size. Built by
// appending: GCC 12 warns falsely (-Wrestrict) on "/" + std::string.
std::string sized(long size, const char* tail = "")
{
    std::string name(1, '/');
    name += std::to_string(size);
    name += tail;
    return name;
}

void printRow(const std::string& figure, const std::string& value, const std::string& floor,
              const std::string& ratio, const std::string& goal, bool met)
{
    // The widths are minimums: a longer text pushes its row out of line but is not cut.
    std::printf("| %-66s | %-18s | %-22s | %-7s | %-12s | %-4s |\n", figure.c_str(), value.c_str(),
                floor.c_str(), ratio.c_str(), goal.c_str(), met ? "yes" : "NO");
}

void printRule()
{
    // Each run of dashes is two longer than its column in printRow, for the space on either side
    // of the text (66 + 2 = 68). A width changed there must change here too.
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(68, '-').c_str(), std::string(20, '-').c_str(),
                std::string(24, '-').c_str(), std::string(9, '-').c_str(), std::string(14, '-').c_str(),
                std::string(6, '-').c_str());
}

// Drops the one warning Qt's offscreen platform gives for every top-level
// window with a minimum size: it keeps no window manager to tell.
QtMessageHandler qtHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The text must match exactly; other messages go on to the handler that was installed before.
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    std::string csvPath;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        // The flag is taken out here, so that neither Qt nor Google Benchmark sees it. With
        // --csv=out.csv the path is what follows the six compared characters; an empty path writes
        // no file, and the last of several flags wins.
        if (std::strncmp(argv[i], "--csv=", 6) == 0)
            csvPath = argv[i] + 6;
        else
            arguments.push_back(argv[i]);
    }
    // QApplication keeps referring to argc and argv for its whole life, so the vector behind them
    // must outlive it and not grow from here on.
    argc = int(arguments.size());
    argv = arguments.data();

    // Must come before the QApplication, which picks its platform when it is constructed. A value
    // already set in the environment is kept, so the benchmarks can still be run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application so that it is destroyed, and its directory removed, after
    // it.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Installed before the application exists, so that messages from its construction pass through
    // the filter as well.
    qtHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);

    // Memory first, before the benchmarks fill the heap.
    std::vector<bench::Measure> measures = bench::measureMemory();

    // Qt has already removed the flags it knows from argc and argv; this takes out Google
    // Benchmark's own.
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    // Fills the recorder's map, from which the tables below are looked up by name; nothing below
    // measures these figures again.
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    for (auto& measure : bench::measureStartup())
        measures.push_back(measure);
    for (auto& measure : bench::measureWindow())
        measures.push_back(measure);

    std::printf("\n| %-66s | %-18s | %-22s | %-7s | %-12s | %-4s |\n", "figure", "measured", "floor", "ratio",
                "goal", "met");
    printRule();
    std::ofstream csv;
    if (!csvPath.empty()) {
        csv.open(csvPath);
        csv << "figure,size,seconds,floor_seconds,per_item_ns,floor_per_item_ns\n";
    }
    // Each figure: a benchmark at every size against its floor from the
    // same run, one row (and one CSV line) per size.
    struct Figure {
        std::string label = {};  // "#" stands for the size
        std::string run = {};    // the benchmark's name without its size
        std::string tail = {};   // what follows the size in its name
        std::string floor = {};  // the floor's benchmark
        bool floorBySize = true; // whether the floor has a run per size
        // Whether the printed times are divided by the size. The ratio is the same either way, and
        // the CSV's per-item columns are divided regardless.
        bool perItem = true;
        // The largest ratio to the floor that still counts as met.
        double goal = 3.0;
        double goalAt100000 = 0; // if different
        std::string csvName = {};
    };
    std::vector<Figure> figures = {
        {.label = "Timer2 tick per suslik (floor: arithmetic + moved bounding box), # susliks",
         .run = "Timer2Timer_rules",
         .floor = "Timer2Timer_floor",
         .csvName = "Timer2 tick per suslik"},
    };
    // The names must match the registered ones letter for letter, as in
    // FlightScan_rocket_rules/1000/manual_time. Google Benchmark adds the last part because these
    // benchmarks use UseManualTime; on a mismatch the row is silently left out.
    for (const char* path : {"slingshot", "rocket", "electrogun"})
        figures.push_back({.label = std::string("flight scan per suslik, ") + path + ", # susliks",
                           .run = std::string("FlightScan_") + path + "_rules",
                           .tail = "/manual_time",
                           .floor = std::string("FlightScan_") + path + "_floor",
                           .csvName = std::string("flight scan (") + path + ")"});
    // The tail spells out the Iterations(5) set in strikeRuns. If that count changes, this tail
    // and the one given to growthRow must change with it, or the strike's figures disappear.
    figures.push_back({.label = "bomb's scan (nuclear strike) per suslik, # susliks",
                       .run = "NuclearStrike_rules",
                       .tail = "/iterations:5/manual_time",
                       .floor = "NuclearStrike_floor",
                       .csvName = "nuclear strike"});
    // "%" stands for whether play reaches the scene (bench::sceneKind).
    figures.push_back(
        {.label = "full repaint of a still scene, 1 000 susliks + # trophies (%; floor: memcpy)",
         .run = "FullRepaint_trophies",
         .floor = "WriteSurface_floor",
         .floorBySize = false,
         .perItem = false,
         .goal = 5.0,
         .csvName = "full repaint (per trophy)"});
    figures.push_back(
        {.label = "frame after a Timer2 tick, image, # susliks + 10 000 trophies (%; floor: write + read)",
         .run = "TickFrame_susliks",
         .tail = "/manual_time",
         .floor = "TickFrame_floor",
         .perItem = false,
         .goal = 5.0,
         .goalAt100000 = 10.0,
         .csvName = "frame after a tick"});
    figures.push_back(
        {.label = "the same at device scale 2, image, # susliks + 10 000 trophies (%; floor: write + read)",
         .run = "TickFrame_scale2",
         .tail = "/manual_time",
         .floor = "TickFrame_scale2_floor",
         .perItem = false,
         .goal = 5.0,
         .goalAt100000 = 10.0,
         .csvName = "frame after a tick at scale 2"});
    // Kept in ascending order with three entries: growthRow compares the first with the third, and
    // its headings name these sizes.
    const std::vector<long> all = {1'000, 10'000, 100'000};
    for (const Figure& figure : figures) {
        for (const long size : all) {
            const std::string name = figure.run + sized(size, figure.tail.c_str());
            const double* m = recorder.find(name);
            const double* f = recorder.find(
                figure.floorBySize ? figure.floor + sized(size, figure.tail.c_str()) : figure.floor);
            if (!m || !f)
                continue; // filtered out, or failed
            std::string label = figure.label;
            // Each label needs a '#': replace throws if find returns npos. The first one becomes
            // the plain number, such as 10000.
            label.replace(label.find('#'), 1, std::to_string(size));
            if (const std::size_t kind = label.find('%'); kind != std::string::npos) {
                const bool trophies = figure.run == "FullRepaint_trophies";
                label.replace(kind, 1,
                              bench::sceneKind(trophies ? 1'000 : std::size_t(size),
                                               trophies ? std::size_t(size) : 10'000));
            }
            // With 30 us against a floor of 15 us at 10 000 items, the row shows 3.0 ns/item, 1.5
            // ns/item and 2.00x. The ratio is taken from the undivided times, as the divisor would
            // cancel out.
            const double divisor = figure.perItem ? double(size) : 1.0;
            const char* unit = figure.perItem ? "/item" : "";
            const double goal =
                size == 100'000 && figure.goalAt100000 != 0.0 ? figure.goalAt100000 : figure.goal;
            printRow(label, duration(*m / divisor) + unit, duration(*f / divisor) + unit,
                     text("%.2fx", *m / *f), text("<= %.2gx", goal), *m / *f <= goal);
            // One iteration is one whole strike, so the undivided time is what the handler takes;
            // this goal is absolute, not a ratio.
            if (figure.run == "NuclearStrike_rules" && size == 10'000)
                printRow("nuclear strike on 10 000 susliks, handler time", duration(*m), "-", "", "<= 10 ms",
                         *m <= 10e-3);
            if (csv.is_open())
                csv << figure.csvName << ',' << size << ',' << *m << ',' << *f << ','
                    << *m * 1e9 / double(size) << ',' << *f * 1e9 / double(size) << '\n';
        }
        // Printed once, after the strike's sizes, even if the strike itself was filtered out.
        // Reseed has no size, so its name is looked up bare.
        if (figure.run == "NuclearStrike_rules")
            if (const double* reseed = recorder.find("Reseed"))
                printRow("a reseed of the random source", duration(*reseed), "-", "", "<= 50 ns",
                         *reseed <= 50e-9);
    }
    for (const bench::Measure& measure : measures)
        printRow(measure.figure, measure.value, measure.floor, measure.ratio, measure.goal, measure.met);

    // How each per-item cost grows: constant per item is linear in total.
    std::printf("\n| %-40s | %-12s | %-12s | %-12s | %-26s |\n", "cost per item", "1 000", "10 000",
                "100 000", "per item, 100 000 vs 1 000");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(42, '-').c_str(), std::string(14, '-').c_str(),
                std::string(14, '-').c_str(), std::string(14, '-').c_str(), std::string(28, '-').c_str());
    const auto growthRow = [&](const std::string& figure, const std::string& prefix,
                               const std::string& suffix) {
        std::vector<double> perItem;
        for (const long size : all) {
            const double* m = recorder.find(std::string(prefix).append(sized(size)).append(suffix));
            // A missing run counts as zero, which keeps the three positions fixed; its cell then
            // reads 0.0 ns.
            perItem.push_back(m ? *m / double(size) : 0.0);
        }
        // The middle size is shown but plays no part. 2 ns per item at 1 000 and 3 ns at 100 000
        // give 1.50x, linear; 5 ns would give 2.50x, worse. Zero marks a missing end and must be
        // tested first below, or it would pass for sublinear.
        const double growth = perItem[0] > 0 && perItem[2] > 0 ? perItem[2] / perItem[0] : 0.0;
        const char* shape = growth == 0.0   ? "-"
                            : growth < 0.2  ? "sublinear"
                            : growth <= 2.0 ? "linear"
                                            : "worse";
        std::printf("| %-40s | %-12s | %-12s | %-12s | %-26s |\n", figure.c_str(),
                    duration(perItem[0]).c_str(), duration(perItem[1]).c_str(), duration(perItem[2]).c_str(),
                    (text("%.2fx", growth) + " (" + shape + ")").c_str());
    };
    growthRow("Timer2 tick, per suslik", "Timer2Timer_rules", "");
    growthRow("flight scan, slingshot, per suslik", "FlightScan_slingshot_rules", "/manual_time");
    growthRow("flight scan, rocket, per suslik", "FlightScan_rocket_rules", "/manual_time");
    growthRow("flight scan, Electrogun, per suslik", "FlightScan_electrogun_rules", "/manual_time");
    growthRow("nuclear strike, per suslik", "NuclearStrike_rules", "/iterations:5/manual_time");
    growthRow("full repaint, per trophy", "FullRepaint_trophies", "");
    // The whole frame is divided by the susliks, though by its label it also holds 10 000
    // trophies; a fixed cost spreads thinner as the susliks grow, which lowers the growth shown.
    growthRow("frame after a tick, per suslik", "TickFrame_susliks", "/manual_time");
    // A missed goal shows as NO in the table and does not change the exit code.
    return 0;
}
