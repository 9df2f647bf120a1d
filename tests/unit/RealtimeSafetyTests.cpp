// processBlock on the audio thread: no heap allocation, no free and no lock after prepareToPlay,
// while another thread moves every parameter. Runs in its own program, since the counting
// allocator replaces the C allocator for the whole process.

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using juce::AudioChannelSet;

void* volatile escaped = nullptr; // keeps allocations from being optimised away

/** Sets every parameter to random values from its own thread for as long as it lives. */
class ParameterStorm
{
public:
    explicit ParameterStorm (juce::AudioProcessor& processorToShake)
        : thread ([this, &processorToShake] { run (processorToShake); })
    {
    }

    ~ParameterStorm()
    {
        stop = true;
        thread.join();
    }

private:
    void run (juce::AudioProcessor& processor)
    {
        juce::Random random (7);

        while (!stop)
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (random.nextFloat());
    }

    std::atomic<bool> stop{false};
    std::thread thread;
};
} // namespace

TEST (RealtimeSafety, ProcessBlockNeitherAllocatesNorLocks)
{
    if (!AllocationCounter::available)
        GTEST_SKIP() << AllocationCounter::unavailableReason;

    struct Layout
    {
        const char* name;
        AudioChannelSet main, sidechain;
    };

    const Layout layouts[] = {
        {"stereo, stereo sidechain", AudioChannelSet::stereo(), AudioChannelSet::stereo()},
        {"stereo, mono sidechain", AudioChannelSet::stereo(), AudioChannelSet::mono()},
        {"stereo, no sidechain", AudioChannelSet::stereo(), AudioChannelSet::disabled()},
        {"stereo, 5.1 sidechain", AudioChannelSet::stereo(), AudioChannelSet::create5point1()},
        {"mono, stereo sidechain", AudioChannelSet::mono(), AudioChannelSet::stereo()},
    };

    constexpr int preparedBlockSize = 256;
    constexpr int blocksPerLayout = 400;
    // Full, short, empty and longer than prepared (processed in pieces).
    const int blockSizes[] = {preparedBlockSize, 17, 0, 4 * preparedBlockSize + 3};

    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        ProcessorHarness harness (layout.main, layout.sidechain, 48000.0, preparedBlockSize);
        const auto numChannels = layout.main.size() + layout.sidechain.size();

        std::vector<juce::AudioBuffer<float>> buffers;
        juce::Random random (3);

        for (const auto size : blockSizes)
        {
            auto& buffer = buffers.emplace_back (numChannels, size);

            for (int c = 0; c < numChannels; ++c)
                for (int n = 0; n < size; ++n)
                    buffer.setSample (c, n, 2.0f * random.nextFloat() - 1.0f);
        }

        juce::MidiBuffer midi;
        AllocationCounter::Counts counts;
        const ParameterStorm storm (harness.processor);

        for (int block = 0; block < blocksPerLayout; ++block)
        {
            // Every block also starts with a new design, threshold and averaging length, so
            // that those paths run whatever the storm thread manages to do meanwhile.
            harness.apply ({-90.0f + static_cast<float> (block % 90), 0.5f, 1 + block % 7,
                            block % 3 != 0, block % 2,
                            100.0f + 150.0f * static_cast<float> (block)});

            const AllocationCounter::Scope scope;
            harness.processor.processBlock (buffers[static_cast<size_t> (block) % buffers.size()],
                                            midi);
            const auto blockCounts = scope.counts();

            counts.allocations += blockCounts.allocations;
            counts.frees += blockCounts.frees;
            counts.locks += blockCounts.locks;
        }

        EXPECT_EQ (counts.allocations, 0);
        EXPECT_EQ (counts.frees, 0);
        EXPECT_EQ (counts.locks, 0);
    }
}

TEST (RealtimeSafety, CounterSeesAllocationsFreesAndLocks)
{
    if (!AllocationCounter::available)
        GTEST_SKIP() << AllocationCounter::unavailableReason;

    // Without this the test above could pass with a counter that sees nothing.
    AllocationCounter::Scope scope;

    {
        juce::HeapBlock<float> block (64); // malloc and free
        escaped = block.get();

        const auto values = std::make_unique<int[]> (16); // operator new and delete
        escaped = values.get();

        std::mutex mutex;
        const std::lock_guard<std::mutex> lock (mutex);
    }

    const auto counts = scope.counts();
    EXPECT_GE (counts.allocations, 2);
    EXPECT_GE (counts.frees, 2);
    EXPECT_GE (counts.locks, 1);
}
