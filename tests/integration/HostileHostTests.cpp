// The built bundle against a host that breaks the rules: non-finite and out-of-range automation,
// blocks longer than it set up, and damaged saved states.

#include <gtest/gtest.h>

#include "EditorWindow.h"
#include "Vst3State.h"
#include "support/HostedZorvel.h"
#include "support/StoredParameters.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace
{
constexpr int numParameters = StoredParameters::count;
constexpr int numChannels = 4; // the main input's two channels, then the sidechain's two

/** The plug-in's own values of the nine parameters, as its saved state holds them (the host's
    copy of a parameter keeps whatever the host last sent). Nothing when the state holds no
    finite number for one of them. */
std::optional<StoredParameters::Values> storedValues (juce::AudioPluginInstance& instance)
{
    return StoredParameters::read (Vst3State::getComponentState (instance));
}

::testing::AssertionResult finiteAndInRange (const std::optional<StoredParameters::Values>& values)
{
    const auto problem = StoredParameters::problemWith (values);

    if (problem.isNotEmpty())
        return ::testing::AssertionFailure() << problem;

    return ::testing::AssertionSuccess();
}

/** Runs blocks with a noisy main input and a sidechain loud enough to open the gate, and says
    whether every output sample was finite. */
::testing::AssertionResult processesFinitely (juce::AudioPluginInstance& instance, int numBlocks)
{
    juce::AudioBuffer<float> buffer (numChannels, HostedZorvel::blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);
    constexpr float sidechainLevel = 0.5f;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                buffer.setSample (c, n, c < 2 ? random.nextFloat() - 0.5f : sidechainLevel);

        instance.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                if (!std::isfinite (buffer.getSample (c, n)))
                    return ::testing::AssertionFailure()
                           << "block " << block << ", channel " << c << ", sample " << n;
    }

    return ::testing::AssertionSuccess();
}

struct Prepared : HostedZorvel
{
    Prepared() { instance->prepareToPlay (sampleRate, blockSize); }
    ~Prepared() { instance->releaseResources(); }
};

/** Ends the test program when the message thread does not come back in time: a message loop
    that spins for good would otherwise hang the test until ctest's timeout. */
class Watchdog
{
public:
    Watchdog (std::chrono::seconds limit, const char* what)
        : thread (
              [this, limit, what]
              {
                  std::unique_lock<std::mutex> lock (mutex);

                  if (!stopped.wait_for (lock, limit, [this] { return done; }))
                  {
                      std::cerr << "[ FATAL ] " << what << " did not return\n";
                      std::_Exit (EXIT_FAILURE);
                  }
              })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        stopped.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    std::thread thread;
};

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace

TEST (HostileHost, AutomationOutsideTheRulesKeepsEveryParameterFinite)
{
    // A host may send any float as a normalised value. NaN keeps a parameter at its last value;
    // infinities and values outside 0..1 are limited to the range, as always.
    struct Case
    {
        const char* name;
        float value;
        double expectedNormalised; // negative: the last value stays
    };

    constexpr double unchanged = -1.0;
    const Case cases[] = {
        {"NaN", notANumber, unchanged},
        {"+infinity", infinity, 1.0},
        {"-infinity", -infinity, 0.0},
        {"-1", -1.0f, 0.0},
        {"2", 2.0f, 1.0},
        {"1e30", 1.0e30f, 1.0},
        {"-1e30", -1.0e30f, 0.0},
    };
    constexpr float lastValue = 0.25f;

    for (int index = 0; index < numParameters; ++index)
    {
        Prepared hosted;
        auto& parameter = *hosted->getParameters()[index];
        const auto& range = StoredParameters::ranges[static_cast<size_t> (index)];

        parameter.setValue (lastValue);
        ASSERT_TRUE (processesFinitely (*hosted, 1));
        const auto before = storedValues (*hosted);
        ASSERT_TRUE (finiteAndInRange (before));

        for (const auto& c : cases)
        {
            SCOPED_TRACE ("parameter " + std::to_string (index) + " set to " + c.name);

            parameter.setValue (c.value);
            EXPECT_TRUE (processesFinitely (*hosted, 2));

            const auto after = storedValues (*hosted);
            ASSERT_TRUE (finiteAndInRange (after));

            const auto stored = (*after)[static_cast<size_t> (index)];

            if (c.expectedNormalised == unchanged)
                EXPECT_EQ (stored, (*before)[static_cast<size_t> (index)]);
            else
                EXPECT_EQ (stored, c.expectedNormalised == 0.0 ? range.start : range.end);

            // Back to the last ordinary value before the next case.
            parameter.setValue (lastValue);
            ASSERT_TRUE (processesFinitely (*hosted, 1));
            ASSERT_EQ (storedValues (*hosted), before);
        }
    }
}

TEST (HostileHost, BlocksLongerThanPreparedAreAnsweredWithSilence)
{
    Prepared hosted;
    ASSERT_TRUE (processesFinitely (*hosted, 2));

    constexpr int overlong = 4 * HostedZorvel::blockSize + 1;
    juce::AudioBuffer<float> buffer (numChannels, overlong);
    juce::MidiBuffer midi;

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, overlong);

    hosted->processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (buffer.getMagnitude (c, 0, overlong), 0.0f) << "channel " << c;

    // The next block of the prepared size sounds again.
    EXPECT_TRUE (processesFinitely (*hosted, 2));
}

TEST (HostileHostOnScreen, NonFiniteAutomationLeavesTheEditorResponsive)
{
    // The panels poll their parameters and move their knobs to them; a NaN there would never
    // settle and keep the message thread busy for good.
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
        << "run through scripts/with-display.sh";

    Prepared hosted;
    EditorWindow window (*hosted);
    ASSERT_NE (window.getEditor(), nullptr);

    constexpr int pollsToWait = 4;
    constexpr auto messageLoopLimit = std::chrono::seconds (20);

    for (const auto value : {notANumber, infinity, -infinity})
    {
        for (auto* parameter : hosted->getParameters())
            parameter->setValue (value);

        EXPECT_TRUE (processesFinitely (*hosted, 2));

        const Watchdog watchdog (messageLoopLimit, "the message loop");
        EditorWindow::pumpMessages (pollsToWait * 100);
    }

    EXPECT_TRUE (finiteAndInRange (storedValues (*hosted)));
}

TEST (HostileHost, DamagedStatesNeverCrashAndLeaveFiniteValues)
{
    // A fixed seed, so that a failure can be replayed.
    constexpr juce::int64 seed = 0x2e7a11;
    constexpr int randomBlobs = 400;
    constexpr int longestRandomBlob = 600;

    Prepared hosted;
    const float nonDefault[numParameters] = {0.3f, 0.4f, 0.2f, 0.0f, 1.0f, 0.6f, 0.25f, 0.5f, 0.1f};

    for (int index = 0; index < numParameters; ++index)
        hosted->getParameters()[index]->setValue (nonDefault[index]);

    ASSERT_TRUE (processesFinitely (*hosted, 1));
    const auto original = Vst3State::getComponentState (*hosted);
    const auto originalValues = storedValues (*hosted);
    ASSERT_TRUE (finiteAndInRange (originalValues));

    std::vector<std::pair<juce::String, juce::MemoryBlock>> states;
    const auto add = [&states] (const juce::String& name, const juce::MemoryBlock& block)
    {
        states.emplace_back (name, block);
    };

    for (size_t length = 0; length < original.getSize(); ++length)
        add ("cut to " + juce::String (length), juce::MemoryBlock (original.getData(), length));

    for (size_t bit = 0; bit < original.getSize() * 8; ++bit)
    {
        auto flipped = original;
        static_cast<juce::uint8*> (flipped.getData())[bit / 8] ^=
            static_cast<juce::uint8> (1u << (bit % 8));
        add ("bit " + juce::String (bit) + " flipped", flipped);
    }

    juce::Random random (seed);

    for (int index = 0; index < randomBlobs; ++index)
    {
        juce::MemoryBlock noise (static_cast<size_t> (random.nextInt (longestRandomBlob)));
        random.fillBitsRandomly (noise.getData(), noise.getSize());

        // Half of them keep the XML blob's header, so the parser sees their bytes.
        if (index % 2 == 0 && noise.getSize() >= 8)
            noise.copyFrom (original.getData(), 0, 8);

        add ("random " + juce::String (index), noise);
    }

    const auto withText = [&original] (const std::string& text)
    {
        // The processor's blob with another text, followed by the wrapper's original trailer.
        const auto length =
            juce::ByteOrder::littleEndianInt (static_cast<const char*> (original.getData()) + 4);
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (text.size()));
        out.write (text.data(), text.size());
        out.writeByte (0);
        const auto trailerStart = 8 + length + 1;
        out.write (static_cast<const char*> (original.getData()) + trailerStart,
                   original.getSize() - trailerStart);
        return out.getMemoryBlock();
    };

    for (const std::string invalid :
         {"\xf0", "\xe2\x82", "\x80", "\xc0\xaf", "\xed\xa0\x80", "\xff"})
        add ("invalid UTF-8 " + juce::String::toHexString (invalid.data(), (int)invalid.size()),
             withText ("<parameters 7=\"0.5\" name=\"" + invalid + "\"/>"));

    constexpr int deep = 100000;
    add ("nested " + juce::String (deep) + " deep",
         withText (("<parameters>" + juce::String::repeatedString ("<a>", deep) +
                    juce::String::repeatedString ("</a>", deep) + "</parameters>")
                       .toStdString()));

    for (const juce::uint64 size : {juce::uint64 (0x7fffffffffffffff), ~juce::uint64 (0),
                                    juce::uint64 (original.getSize()), juce::uint64 (1) << 32})
    {
        auto huge = original;
        const auto offset = original.getSize() - 15 - sizeof (juce::uint64);
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (size);
        huge.copyFrom (&littleEndian, static_cast<int> (offset), sizeof (littleEndian));
        add ("private data size " + juce::String (size), huge);
    }

    for (const auto& [name, state] : states)
    {
        SCOPED_TRACE (name);
        Vst3State::setComponentState (*hosted, state);
        ASSERT_TRUE (finiteAndInRange (storedValues (*hosted)));
    }

    RecordProperty ("states", static_cast<int> (states.size()));

    // The undamaged state still restores every value.
    Vst3State::setComponentState (*hosted, original);
    EXPECT_EQ (storedValues (*hosted), originalValues);
    EXPECT_TRUE (processesFinitely (*hosted, 2));
}

namespace
{
constexpr auto privateDataIdentifier = "JUCEPrivateData";

/** The processor's own part of a component state: its blob, up to its closing zero byte. */
juce::MemoryBlock processorBlobOf (const juce::MemoryBlock& componentState)
{
    constexpr int headerSize = 8, lengthOffset = 4;
    const auto* bytes = static_cast<const char*> (componentState.getData());
    const auto textLength = juce::ByteOrder::littleEndianInt (bytes + lengthOffset);
    return {bytes, headerSize + textLength + 1};
}

/** A component state as the wrapper lays it out: the processor's blob, a zero word, the private
    data, its size and the identifier. */
juce::MemoryBlock withPrivateData (const juce::MemoryBlock& processorBlob,
                                   const juce::MemoryBlock& privateData)
{
    juce::MemoryOutputStream out;
    out << processorBlob;
    out.writeInt64 (0);
    out << privateData;
    out.writeInt64 (static_cast<juce::int64> (privateData.getSize()));
    out << privateDataIdentifier;
    return out.getMemoryBlock();
}

// var's stream markers.
constexpr char intMarker = 1, arrayMarker = 7, binaryMarker = 8;

/** Private data in ValueTree's stream format: the wrapper's tree with one property, "Bypass",
    whose value's stream form follows as given. */
juce::MemoryBlock bypassWithValue (const std::function<void (juce::OutputStream&)>& writeValue)
{
    juce::MemoryOutputStream out;
    out.writeString (privateDataIdentifier);
    out.writeCompressedInt (1);
    out.writeString ("Bypass");
    writeValue (out);
    return out.getMemoryBlock();
}

/** The wrapper's tree declaring this many children, each declaring one child, and so on. */
juce::MemoryBlock nestedChildren (int depth, int childrenEach)
{
    juce::MemoryOutputStream out;

    for (int level = 0; level < depth; ++level)
    {
        out.writeString (privateDataIdentifier);
        out.writeCompressedInt (0); // properties
        out.writeCompressedInt (childrenEach);
    }

    return out.getMemoryBlock();
}

/** A bypass value that is an array declaring this many elements, each an array, and so on. */
juce::MemoryBlock nestedArrays (int depth, int elementsEach)
{
    return bypassWithValue (
        [=] (auto& out)
        {
            for (int level = 0; level < depth; ++level)
            {
                out.writeCompressedInt (1); // the value's size, unchecked for arrays
                out.writeByte (arrayMarker);
                out.writeCompressedInt (elementsEach);
            }
        });
}
} // namespace

TEST (HostileHost, PrivateDataIsReadOnlyInTheLayoutTheWrapperWrites)
{
    constexpr int deep = 50000;
    constexpr int maximumCount = std::numeric_limits<int>::max();
    constexpr int aBillion = 1000000000;

    Prepared saving;
    saving->getParameters()[7]->setValue (0.25f);
    saving->getBypassParameter()->setValue (1.0f);
    const auto saved = Vst3State::getComponentState (*saving);
    const auto savedValues = storedValues (*saving);

    // A state saved with the bypass on restores it, and one saved with it off restores that.
    {
        Prepared restoring;
        Vst3State::setComponentState (*restoring, saved);
        EXPECT_GE (restoring->getBypassParameter()->getValue(), 0.5f);
        EXPECT_EQ (storedValues (*restoring), savedValues);

        saving->getBypassParameter()->setValue (0.0f);
        Vst3State::setComponentState (*restoring, Vst3State::getComponentState (*saving));
        EXPECT_LT (restoring->getBypassParameter()->getValue(), 0.5f);
    }

    const std::pair<const char*, juce::MemoryBlock> damaged[] = {
        {"child trees nested 50 000 deep", nestedChildren (deep, 1)},
        {"arrays nested 50 000 deep", nestedArrays (deep, 1)},
        {"an array declaring 2^31 - 1 elements", nestedArrays (1, maximumCount)},
        {"a tree declaring a billion children", nestedChildren (1, aBillion)},
        {"a binary value declaring 2 GB", bypassWithValue (
                                              [] (auto& out)
                                              {
                                                  out.writeCompressedInt (maximumCount);
                                                  out.writeByte (binaryMarker);
                                              })},
        {"the bypass as an integer", bypassWithValue (
                                         [] (auto& out)
                                         {
                                             out.writeCompressedInt (1 + sizeof (int));
                                             out.writeByte (intMarker);
                                             out.writeInt (1);
                                             out.writeCompressedInt (0); // children
                                         })},
        {"a property beside the bypass",
         []
         {
             juce::ValueTree tree (privateDataIdentifier);
             tree.setProperty ("Bypass", true, nullptr);
             tree.setProperty ("Other", true, nullptr);
             juce::MemoryOutputStream out;
             tree.writeToStream (out);
             return out.getMemoryBlock();
         }()},
    };

    // Anything else in the private data is ignored: the bypass stays as it was, and the
    // processor's own state loads as usual.
    for (const auto& [name, data] : damaged)
    {
        SCOPED_TRACE (name);
        Prepared restoring;
        Vst3State::setComponentState (*restoring, withPrivateData (processorBlobOf (saved), data));
        EXPECT_LT (restoring->getBypassParameter()->getValue(), 0.5f);
        EXPECT_EQ (storedValues (*restoring), savedValues);
    }
}
