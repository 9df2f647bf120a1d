/*
 * Wraps the display reporter Google Benchmark would have used: context, runs and finalization pass
 * straight to it, while the runs also fill a map of CPU nanoseconds per stereo frame keyed by
 * benchmark name. After the display finishes, and for the console format only, a table appends one
 * row per filter state comparing ours, literal and floor, with their two ratios. When a benchmark
 * is repeated, its mean aggregate replaces its single runs, and later single runs cannot overwrite
 * it.
 */
#include "RatioReporter.h"

#include <cstdio>
#include <ostream>

namespace
{
constexpr double nanosecondsPerSecond = 1.0e9;
const char* const filterStates[] = {"filter off", "filter on"};
constexpr size_t lineLength = 128;

// A line longer than 127 characters is cut off by snprintf, which always writes the terminator.
template<typename... Values> std::string formatted (const char* format, Values... values)
{
    char line[lineLength];
    std::snprintf (line, sizeof (line), format, values...);
    return line;
}
} // namespace

RatioReporter::RatioReporter (benchmark::BenchmarkReporter& displayToUse, int frames)
    : display (displayToUse)
    , framesPerIteration (frames)
{
}

bool RatioReporter::ReportContext (const Context& context)
{
    return display.ReportContext (context);
}

void RatioReporter::ReportRuns (const std::vector<Run>& reports)
{
    display.ReportRuns (reports);

    for (const auto& run : reports)
    {
        const auto name = run.run_name.str();
        const auto isMean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";

        // Skips empty runs and aggregates other than the mean, such as median or stddev, and skips
        // single runs once that name's mean has been stored.
        if (run.iterations <= 0 || (run.run_type != Run::RT_Iteration && !isMean) ||
            (fromMean[name] && !isMean))
            continue;

        fromMean[name] = isMean;
        // For example, 0.5 s of CPU over 1000 iterations of 512 frames gives 0.5e9 / 512000, about
        // 976.6 ns per frame.
        nanosecondsPerFrame[name] = run.cpu_accumulated_time * nanosecondsPerSecond /
                                    (static_cast<double> (run.iterations) * framesPerIteration);
    }
}

void RatioReporter::Finalize()
{
    display.Finalize();

    // JSON and CSV stay machine-readable: the summary belongs to the console format only.
    if (dynamic_cast<benchmark::ConsoleReporter*> (&display) == nullptr)
        return;

    auto& out = display.GetOutputStream();
    out << "\nCPU ns per stereo frame   ours    literal    floor   literal/ours   ours/floor\n";

    for (const auto* state : filterStates)
    {
        const auto find = [&] (const char* processor)
        {
            const auto found = nanosecondsPerFrame.find (std::string (processor) + "/" + state);
            return found != nanosecondsPerFrame.end() ? found->second : 0.0;
        };

        const auto ours = find ("ours"), literal = find ("literal"), floor = find ("floor");

        // A row is printed only when all three processors have a time for that filter state, so a
        // run that leaves out one of them prints no row for it.
        if (ours <= 0.0 || literal <= 0.0 || floor <= 0.0)
            continue;

        out << formatted ("%-22s %8.2f %10.2f %8.2f %12.1fx %11.2fx\n", state, ours, literal, floor,
                          literal / ours, ours / floor);
    }

    out.flush();
}
