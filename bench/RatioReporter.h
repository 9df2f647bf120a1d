#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

/** Google Benchmark's own display, chosen by its flags as it would choose it (format, and colour
    only where it would use colour), followed, for the console format, by a table of ns per
    stereo frame for the three processors side by side, with the ratios that matter: how much
    faster ours is than the literal algorithm and how far it stays above the framework stages
    alone. Both tables use CPU time, the time base of the benchmarks' own per-frame counter. */
class RatioReporter : public benchmark::BenchmarkReporter
{
public:
    RatioReporter (benchmark::BenchmarkReporter& displayToUse, int frames);

    bool ReportContext (const Context& context) override;
    void ReportRuns (const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    benchmark::BenchmarkReporter& display;
    int framesPerIteration;
    std::map<std::string, double> nanosecondsPerFrame; // by benchmark name
    std::map<std::string, bool> fromMean;              // a repeated run's mean replaces its runs
};
