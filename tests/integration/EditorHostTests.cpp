/*
 * Opens the plug-in's editor in a native window on an X display and checks it from the outside:
 * the view's fixed size, found among the nested X windows, and its painted background, read back
 * from a screen capture. A second test opens and closes the editor many times while an AudioThread
 * feeds the instance random blocks. It then compares heap use and parameter values from before and
 * after the measured cycles. The fixture's SetUp fails each test at once when no display is named.
 */
#include <gtest/gtest.h>

#include "EditorWindow.h"
#include "X11Capture.h"
#include "support/HostedZorvel.h"

#include <atomic>
#include <malloc.h>
#include <thread>

namespace
{
// The expected size of the plug-in's view in pixels; the background is probed at (width - 2,
// height - 2), just inside its bottom-right corner.
constexpr int editorWidth = 736;
constexpr int editorHeight = 136;
constexpr int settleMilliseconds = 300;
const juce::Colour editorBackground{0xff272727};

// Only checks that DISPLAY is set and non-empty, not that a server answers on it.
bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

// True if any window nested under the given one has exactly the editor's size, so a host window
// resized around the view still passes while the view keeps its own size.
bool containsPluginWindowOfEditorSize (unsigned long window)
{
    for (const auto& bounds : X11Capture::nestedWindowBounds (window))
        if (bounds.getWidth() == editorWidth && bounds.getHeight() == editorHeight)
            return true;

    return false;
}

/** The window as the screen shows it, once the plug-in's view has painted its background. */
juce::Image grabOncePainted (EditorWindow& window)
{
    // Up to 40 grabs with 50 ms of message pumping between them, about two seconds in all; if the
    // pixel never matches, the last image is returned and the caller's checks fail on it.
    constexpr int attempts = 40;
    constexpr int pauseMilliseconds = 50;
    juce::Image image;

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        image = X11Capture::grab (window.getNativeWindow());

        if (image.isValid() &&
            image.getPixelAt (editorWidth - 2, editorHeight - 2) == editorBackground)
            break;

        EditorWindow::pumpMessages (pauseMilliseconds);
    }

    return image;
}

std::vector<float> parameterValues (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;

    for (auto* parameter : instance.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

/** Runs blocks through the plug-in on a thread of its own, as a host's audio thread does. */
class AudioThread
{
public:
    // The instance is prepared before the thread starts, so the first processBlock already sees a
    // prepared instance.
    explicit AudioThread (juce::AudioPluginInstance& instanceToUse)
        : instance (instanceToUse)
    {
        instance.prepareToPlay (HostedZorvel::sampleRate, HostedZorvel::blockSize);
        thread = std::thread ([this] { run(); });
    }

    // Order matters: clear the flag, join so that no processBlock is still running, and only then
    // release the instance's resources.
    ~AudioThread()
    {
        running = false;
        thread.join();
        instance.releaseResources();
    }

    int blocksProcessed() const { return blocks; }

private:
    void run()
    {
        // Sized for every input channel, so the sidechain gets noise as well as the main bus.
        juce::AudioBuffer<float> buffer (instance.getTotalNumInputChannels(),
                                         HostedZorvel::blockSize);
        juce::MidiBuffer midi;
        juce::Random random;

        while (running)
        {
            // Fresh noise in [-1, 1) for each block.
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int sample = 0; sample < buffer.getNumSamples(); ++sample)
                    buffer.setSample (channel, sample, random.nextFloat() * 2.0f - 1.0f);

            instance.processBlock (buffer, midi);
            ++blocks;
        }
    }

    juce::AudioPluginInstance& instance;
    // Both are atomics because the test thread reads the block count and clears the flag while run
    // loops.
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread thread;
};

class EditorHosting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (hasDisplay()) << "the editor tests need an X display: run them through "
                                      "scripts/with-display.sh";
    }

    HostedZorvel hosted;
};
} // namespace

TEST_F (EditorHosting, OpensAFixedSizeViewShowingTheEditorBackground)
{
    EditorWindow window (*hosted);
    ASSERT_NE (window.getEditor(), nullptr);
    EditorWindow::pumpMessages (settleMilliseconds);

    EXPECT_EQ (window.getEditor()->getWidth(), editorWidth);
    EXPECT_EQ (window.getEditor()->getHeight(), editorHeight);
    EXPECT_TRUE (containsPluginWindowOfEditorSize (window.getNativeWindow()));

    const auto image = grabOncePainted (window);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), editorWidth);
    EXPECT_EQ (image.getPixelAt (editorWidth - 2, editorHeight - 2), editorBackground);

    // The host offers a larger size; the plug-in's view keeps its own.
    window.setSize (editorWidth + 200, editorHeight + 100);
    EditorWindow::pumpMessages (settleMilliseconds);
    EXPECT_TRUE (containsPluginWindowOfEditorSize (window.getNativeWindow()));
}

TEST_F (EditorHosting, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    // Warm-up cycles keep allocations made once, on the first openings, out of the measured heap
    // growth.
    constexpr int warmUpCycles = 3;
    constexpr int measuredCycles = 25;
    constexpr int cycleMilliseconds = 50;
    // A leaked editor holds its panels, controls, images and look-and-feels: far more than this.
    constexpr size_t allowedGrowthBytes = 256 * 1024;

    const auto valuesBefore = parameterValues (*hosted);
    AudioThread audio (*hosted);

    // Each call builds and destroys one EditorWindow. A failed ASSERT_NE here returns only from
    // the lambda, so the loop goes on.
    const auto cycle = [this]
    {
        EditorWindow window (*hosted);
        ASSERT_NE (window.getEditor(), nullptr);
        EditorWindow::pumpMessages (cycleMilliseconds);
    };

    for (int index = 0; index < warmUpCycles; ++index)
        cycle();

    // glibc's count of bytes currently allocated by malloc, read just before and just after the
    // measured cycles.
    const auto heapBefore = mallinfo2().uordblks;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (int index = 0; index < measuredCycles; ++index)
        cycle();

    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;
    const auto heapAfter = mallinfo2().uordblks;

    RecordProperty ("cycles", measuredCycles);
    RecordProperty ("msPerCycleIncludingSettle",
                    juce::String (elapsed / measuredCycles, 1).toStdString());
    std::cout << "[ info ] " << measuredCycles << " open/close cycles, "
              << juce::String (elapsed / measuredCycles, 1) << " ms each (" << cycleMilliseconds
              << " ms of it showing the view), " << audio.blocksProcessed()
              << " blocks processed\n";

    EXPECT_GT (audio.blocksProcessed(), 0);
    // 25 cycles may add less than 256 KiB in all.
    EXPECT_LT (heapAfter, heapBefore + allowedGrowthBytes);
    // Opening and closing the editor must leave every parameter, bypass included, exactly where it
    // was.
    EXPECT_EQ (parameterValues (*hosted), valuesBefore);
}
