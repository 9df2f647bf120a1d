/*
 * Runs a plug-in instance offline, block by block, from a Streams source into its sink. render()
 * checks the format, lays out main and sidechain inputs and a main output to match the channel
 * counts, prepares the plug-in, processes every block and releases it. The buffer overload wraps
 * in-memory buffers in BufferStreams, which pads reads with silence. Parameters are found by a
 * short name and set from text through ParameterText.
 */
#include "OfflineRenderer.h"

#include "ParameterText.h"

namespace
{
constexpr int maximumMainChannels = 2;
constexpr int maximumSidechainChannels = 2;

juce::String shortNameOf (juce::AudioProcessorParameter& parameter)
{
    constexpr int longEnough = 256;
    // The short name is the part after the first " | " with spaces removed, so "Main | Detect
    // Threshold" becomes "DetectThreshold"; a name without " | " gives an empty string, which
    // getParameterNames leaves out.
    const auto name = parameter.getName (longEnough);
    return name.fromFirstOccurrenceOf (" | ", false, false).removeCharacters (" ");
}

juce::AudioChannelSet layoutFor (int numChannels)
{
    // Zero channels disables the bus, as when there is no sidechain; any count above one is taken
    // as stereo, and checkFormat and the sidechain limit keep counts at two or fewer.
    switch (numChannels)
    {
    case 0:
        return juce::AudioChannelSet::disabled();
    case 1:
        return juce::AudioChannelSet::mono();
    default:
        return juce::AudioChannelSet::stereo();
    }
}

/** Copies frames of one buffer, silence past its end, into channel pointers. */
void copyFrames (const juce::AudioBuffer<float>& source, float* const* channels, int numChannels,
                 juce::int64 start, int numFrames)
{
    // These are the frames left in the source from start, clamped to 0..numFrames. With 1000
    // source frames, start 900 and numFrames 512, available is 100 and the other 412 frames stay
    // zero.
    const auto available =
        static_cast<int> (juce::jlimit<juce::int64> (0, numFrames, source.getNumSamples() - start));

    for (int c = 0; c < numChannels; ++c)
    {
        juce::FloatVectorOperations::clear (channels[c], numFrames);

        // Destination channels that the source lacks stay silent.
        if (c < source.getNumChannels() && available > 0)
            juce::FloatVectorOperations::copy (
                channels[c], source.getReadPointer (c, static_cast<int> (start)), available);
    }
}

/** The whole signal in memory, for the buffer form of render(). */
class BufferStreams : public OfflineRenderer::Streams
{
public:
    BufferStreams (const juce::AudioBuffer<float>& mainToUse,
                   const juce::AudioBuffer<float>& sidechainToUse,
                   juce::AudioBuffer<float>& outputToUse)
        : main (mainToUse)
        , sidechain (sidechainToUse)
        , output (outputToUse)
    {
        // The output takes the main input's channel count and length, and write() fills it from
        // the front, advancing by the written counter.
        output.setSize (main.getNumChannels(), main.getNumSamples());
    }

    juce::Result readMain (float* const* channels, int numChannels, juce::int64 start,
                           int numFrames) override
    {
        copyFrames (main, channels, numChannels, start, numFrames);
        return juce::Result::ok();
    }

    juce::Result readSidechain (float* const* channels, int numChannels, juce::int64 start,
                                int numFrames) override
    {
        copyFrames (sidechain, channels, numChannels, start, numFrames);
        return juce::Result::ok();
    }

    juce::Result write (const juce::AudioBuffer<float>& buffer, int numChannels,
                        int numFrames) override
    {
        for (int c = 0; c < numChannels; ++c)
            output.copyFrom (c, written, buffer, c, 0, numFrames);

        written += numFrames;
        return juce::Result::ok();
    }

private:
    const juce::AudioBuffer<float>& main;
    const juce::AudioBuffer<float>& sidechain;
    juce::AudioBuffer<float>& output;
    int written = 0;
};

juce::Result checkFormat (const OfflineRenderer::Format& format)
{
    if (format.mainChannels < 1 || format.mainChannels > maximumMainChannels)
        return juce::Result::fail ("The main input needs one or two channels, not " +
                                   juce::String (format.mainChannels));

    // numFrames may be zero, which renders no block and leaves the output empty.
    if (format.blockSize < 1 || format.sampleRate <= 0.0 || format.numFrames < 0)
        return juce::Result::fail ("Invalid sample rate, length or block size");

    return juce::Result::ok();
}

juce::Result layOutBuses (juce::AudioPluginInstance& instance, int mainChannels,
                          int sidechainChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    // The first input bus is the main input and the second is the sidechain, which matches where
    // processAll places their channels in the one buffer.
    layout.inputBuses.add (layoutFor (mainChannels));
    layout.inputBuses.add (layoutFor (sidechainChannels));
    layout.outputBuses.add (layoutFor (mainChannels));

    if (!instance.setBusesLayout (layout))
        return juce::Result::fail ("The plug-in refuses a " + juce::String (mainChannels) +
                                   "-channel main bus with a " + juce::String (sidechainChannels) +
                                   "-channel sidechain");

    return juce::Result::ok();
}

/** Every block through the prepared plug-in: read, process, write. */
juce::Result processAll (juce::AudioPluginInstance& instance, const OfflineRenderer::Format& format,
                         int sidechainChannels, OfflineRenderer::Streams& streams)
{
    // One buffer carries the inputs in and the output back in place, so it needs the larger of the
    // two channel totals.
    juce::AudioBuffer<float> buffer (
        juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()),
        format.blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 start = 0; start < format.numFrames; start += format.blockSize)
    {
        const auto length =
            static_cast<int> (juce::jmin<juce::int64> (format.blockSize, format.numFrames - start));
        // The last block may be shorter: 1000 frames at block size 512 give blocks of 512 and 488.
        // Resizing with avoidReallocating keeps the full-size allocation.
        buffer.setSize (buffer.getNumChannels(), length, false, false, true);
        buffer.clear();
        // The main input fills channels from 0 and the sidechain the channels right after it, for
        // example 2 and 3 after a stereo main input.
        auto* const* channels = buffer.getArrayOfWritePointers();

        if (const auto read = streams.readMain (channels, format.mainChannels, start, length);
            read.failed())
            return read;

        if (sidechainChannels > 0)
            if (const auto read = streams.readSidechain (channels + format.mainChannels,
                                                         sidechainChannels, start, length);
                read.failed())
                return read;

        instance.processBlock (buffer, midi);
        // Any MIDI the plug-in leaves in the buffer is dropped, so each block starts with no
        // events.
        midi.clear();

        // Only the first mainChannels channels, the main output bus, are written out.
        if (const auto written = streams.write (buffer, format.mainChannels, length);
            written.failed())
            return written;
    }

    return juce::Result::ok();
}
} // namespace

juce::StringArray OfflineRenderer::getParameterNames (juce::AudioPluginInstance& instance)
{
    juce::StringArray names;

    for (auto* parameter : instance.getParameters())
        if (const auto name = shortNameOf (*parameter); name.isNotEmpty())
            names.add (name);

    return names;
}

juce::Result OfflineRenderer::setParameter (juce::AudioPluginInstance& instance,
                                            const juce::String& name, const juce::String& text)
{
    for (auto* parameter : instance.getParameters())
    {
        if (!shortNameOf (*parameter).equalsIgnoreCase (name))
            continue;

        float value = 0.0f;

        if (const auto read = ParameterText::read (*parameter, name, text, value); read.failed())
            return read;

        // Only the first parameter whose short name matches, ignoring case, is set, through
        // setValueNotifyingHost with the value read from the text.
        parameter->setValueNotifyingHost (value);
        return juce::Result::ok();
    }

    return juce::Result::fail ("No parameter \"" + name + "\"; the names are " +
                               getParameterNames (instance).joinIntoString (", "));
}

juce::Result OfflineRenderer::render (juce::AudioPluginInstance& instance, const Format& format,
                                      Streams& streams)
{
    if (const auto checked = checkFormat (format); checked.failed())
        return checked;

    // A sidechain with more than two channels is cut to its first two, whereas checkFormat refuses
    // a main input with more than two.
    const auto sidechainChannels = juce::jmin (format.sidechainChannels, maximumSidechainChannels);

    if (const auto laidOut = layOutBuses (instance, format.mainChannels, sidechainChannels);
        laidOut.failed())
        return laidOut;

    // Preparation follows the bus layout, and releaseResources runs whether or not processing
    // failed, before the result is returned.
    instance.prepareToPlay (format.sampleRate, format.blockSize);
    const auto result = processAll (instance, format, sidechainChannels, streams);
    instance.releaseResources();
    return result;
}

juce::Result OfflineRenderer::render (juce::AudioPluginInstance& instance,
                                      const juce::AudioBuffer<float>& main,
                                      const juce::AudioBuffer<float>& sidechain, double sampleRate,
                                      int blockSize, juce::AudioBuffer<float>& output)
{
    BufferStreams streams (main, sidechain, output);
    // The channel counts and length come from the buffers; the length is the main input's, so
    // sidechain frames past its own end read as silence.
    return render (instance,
                   {main.getNumChannels(), sidechain.getNumChannels(), main.getNumSamples(),
                    sampleRate, blockSize},
                   streams);
}
