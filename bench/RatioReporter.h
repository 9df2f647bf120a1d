#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

/** The usual console output, then a table of ns per stereo frame for the three processors side
    by side, with the ratios that matter: how much faster ours is than the literal algorithm and
    how far it stays above the framework stages alone. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter (int frames)
        : framesPerIteration (frames)
    {
    }

    void ReportRuns (const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    int framesPerIteration;
    std::map<std::string, double> nanosecondsPerFrame; // by benchmark name
};
