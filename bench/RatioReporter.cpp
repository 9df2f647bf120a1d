#include "RatioReporter.h"

#include <cstdio>

namespace
{
constexpr double nanosecondsPerSecond = 1.0e9;
const char* const filterStates[] = {"filter off", "filter on"};
} // namespace

void RatioReporter::ReportRuns (const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns (reports);

    for (const auto& run : reports)
        if (run.run_type == Run::RT_Iteration && run.iterations > 0)
            nanosecondsPerFrame[run.benchmark_name()] =
                run.real_accumulated_time * nanosecondsPerSecond /
                (static_cast<double> (run.iterations) * framesPerIteration);
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();

    std::printf (
        "\nns per stereo frame        ours    literal    floor   literal/ours   ours/floor\n");

    for (const auto* state : filterStates)
    {
        const auto find = [&] (const char* processor)
        {
            const auto found = nanosecondsPerFrame.find (std::string (processor) + "/" + state);
            return found != nanosecondsPerFrame.end() ? found->second : 0.0;
        };

        const auto ours = find ("ours"), literal = find ("literal"), floor = find ("floor");

        if (ours <= 0.0 || literal <= 0.0 || floor <= 0.0)
            continue;

        std::printf ("%-22s %8.2f %10.2f %8.2f %12.1fx %11.2fx\n", state, ours, literal, floor,
                     literal / ours, ours / floor);
    }
}
