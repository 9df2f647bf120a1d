#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

/** The nine parameter values in a component state that the plug-in has written, read the way a
    tester reads them: each attribute's text must be a finite number. */
namespace StoredParameters
{
constexpr int count = 9;

struct Range
{
    double start, end;
};

/** The plain ranges of the nine parameters, by ID. */
constexpr std::array<Range, count> ranges{{{-96.0, 0.0},
                                           {0.0, 1.0},
                                           {1.0, 1024.0},
                                           {0.0, 1.0},
                                           {0.0, 1.0},
                                           {20.0, 20000.0},
                                           {-1.0, 1.0},
                                           {0.0, 1.0},
                                           {-100.0, 12.0}}};

using Values = std::array<double, count>;

/** The values, or nothing when the state holds no "parameters" element or no finite number for
    one of them. */
std::optional<Values> read (const juce::MemoryBlock& componentState);

/** Empty when there are values and each is finite and within its range; otherwise what is
    wrong, in one line. */
juce::String problemWith (const std::optional<Values>& values);
} // namespace StoredParameters
