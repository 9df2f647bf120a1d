/*
 * Covers the processor's saved state. The blob is a four-byte magic number, a four-byte text
 * length, UTF-8 XML text and a trailing zero byte, and its parameters element holds each
 * parameter's value under the parameter's index. SavedState attaches a NotificationCounter for the
 * fixture's lifetime and routes save and load through getStateInformation and setStateInformation,
 * so each load can be checked against the host notifications it caused. The blob builders write
 * text, attribute maps or raw bytes into that format, and Values snapshots all nine parameters for
 * comparison. Exact bytes, round trips, attribute texts, the number readers and malformed or
 * oversized blobs are all covered.
 */
#include <gtest/gtest.h>

#include "processor/StateBlobCheck.h"
#include "processor/StateNumber.h"
#include "processor/ZorvelAudioProcessor.h"

#include <map>

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;

// A fresh processor's state: nine attributes by index, with floats written with a decimal point
// and power and type as integers. Its UTF-8 text is 129 bytes.
const juce::String defaultStateText =
    R"(<?xml version="1.0" encoding="UTF-8"?> <parameters 0="-96.0" 1="1.0" 2="1024.0" 3="1" 4="0" 5="20000.0" 6="0.0" 7="1.0" 8="0.0"/>)";

// Writes the magic, the length field, the text and a zero byte, e.g. 4 + 4 + 129 + 1 = 138 bytes
// for the default text. lengthField replaces the true length so a blob can claim a wrong one.
juce::MemoryBlock blobWith (const juce::String& text, juce::uint32 magic = stateMagic,
                            std::optional<juce::int32> lengthField = {})
{
    const auto utf8Length = text.getNumBytesAsUTF8();
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (magic));
    out.writeInt (lengthField.value_or (static_cast<juce::int32> (utf8Length)));
    out.write (text.toRawUTF8(), utf8Length);
    out.writeByte (0);
    return out.getMemoryBlock();
}

// std::map orders attributes by name, so the text does not depend on the order the caller lists
// them in.
juce::MemoryBlock blobWithAttributes (const std::map<juce::String, juce::String>& attributes,
                                      const juce::String& tag = "parameters")
{
    juce::String text ("<" + tag);

    for (const auto& [name, value] : attributes)
        text << " " << name << "=\"" << value << "\"";

    return blobWith (text + "/>");
}

/** A blob around any bytes, with the length field counting all of them. */
juce::MemoryBlock blobAround (const std::string& bytes)
{
    // Unlike blobWith, this writes raw bytes, so invalid UTF-8 and embedded zero bytes reach the
    // processor unchanged.
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (stateMagic));
    out.writeInt (static_cast<int> (bytes.size()));
    out.write (bytes.data(), bytes.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

/** The opening of an element closed after spaces, so that the text is exactly this long. */
std::string paddedTo (const juce::String& opening, int length)
{
    const auto text = opening.toStdString();
    // Subtracts the two bytes of the closing /> so the result is exactly length bytes; length must
    // be at least the opening's size plus 2.
    return text + std::string (static_cast<size_t> (length) - text.size() - 2, ' ') + "/>";
}

/** The opening of an element with this many more attributes, then closed. */
std::string withAttributes (const juce::String& opening, int count)
{
    auto text = opening.toStdString();

    // Attribute names a0, a1 and so on, all distinct, each with the value 0.
    for (int index = 0; index < count; ++index)
        text += " a" + std::to_string (index) + "=\"0\"";

    return text + "/>";
}

// Plain values of all nine parameters; moving average and type as integers and power as a bool.
struct Values
{
    float threshold, sensitivity;
    int movingAverage;
    bool power;
    int type;
    float cutoff, pan, mix, level;
};

Values valuesOf (ZorvelAudioProcessor& p)
{
    return {p.detectorParameters.threshold->get(),
            p.detectorParameters.sensitivity->get(),
            p.detectorParameters.movingAverage->get(),
            p.filterParameters.power->get(),
            p.filterParameters.type->getIndex(),
            p.filterParameters.cutoff->get(),
            p.mixerParameters.pan->get(),
            p.mixerParameters.mix->get(),
            p.mixerParameters.level->get()};
}

void expectValues (ZorvelAudioProcessor& processor, const Values& expected)
{
    const auto actual = valuesOf (processor);
    EXPECT_FLOAT_EQ (actual.threshold, expected.threshold);
    EXPECT_FLOAT_EQ (actual.sensitivity, expected.sensitivity);
    EXPECT_EQ (actual.movingAverage, expected.movingAverage);
    EXPECT_EQ (actual.power, expected.power);
    EXPECT_EQ (actual.type, expected.type);
    EXPECT_FLOAT_EQ (actual.cutoff, expected.cutoff);
    EXPECT_FLOAT_EQ (actual.pan, expected.pan);
    EXPECT_FLOAT_EQ (actual.mix, expected.mix);
    EXPECT_FLOAT_EQ (actual.level, expected.level);
}

// Each parameter's range default, as a fresh processor holds them.
const Values defaults{-96.0f, 1.0f, 1024, true, 0, 20000.0f, 0.0f, 1.0f, 0.0f};
// What a load gives to parameters missing from the state: threshold, sensitivity, moving average
// and power differ from their defaults, and the rest match.
const Values fallbacks{-20.0f, 0.5f, 1, false, 0, 20000.0f, 0.0f, 1.0f, 0.0f};

struct NotificationCounter : juce::AudioProcessorListener
{
    // Counts every parameter change reported to listeners; processor-level changes are ignored.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++count; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int count = 0;
};

class SavedState : public ::testing::Test
{
protected:
    // The destructor body runs before either member is destroyed, so the processor never holds a
    // pointer to a destroyed counter.
    SavedState() { processor.addListener (&notifications); }
    ~SavedState() override { processor.removeListener (&notifications); }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void load (const juce::MemoryBlock& block)
    {
        // setStateInformation takes the size as an int.
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    // Moves every parameter off its default, so a load that left values alone and a load that
    // reset them can be told apart.
    void setNonDefaultValues()
    {
        *processor.detectorParameters.threshold = -12.5f;
        *processor.detectorParameters.sensitivity = 0.3f;
        *processor.detectorParameters.movingAverage = 64;
        *processor.filterParameters.power = false;
        *processor.filterParameters.type = 1;
        *processor.filterParameters.cutoff = 440.0f;
        *processor.mixerParameters.pan = -0.5f;
        *processor.mixerParameters.mix = 0.25f;
        *processor.mixerParameters.level = -6.0f;
    }

    ZorvelAudioProcessor processor;
    NotificationCounter notifications;
};
} // namespace

TEST_F (SavedState, DefaultsGiveTheExpectedBlobByteForByte)
{
    const auto block = save();

    // 138 is the 4-byte magic, the 4-byte length, 129 bytes of text and 1 zero byte.
    ASSERT_EQ (block.getSize(), 138u);
    EXPECT_EQ (block, blobWith (defaultStateText));
    EXPECT_EQ (defaultStateText.getNumBytesAsUTF8(), 129u);

    // false makes the stream read the block in place rather than copy it.
    juce::MemoryInputStream in (block, false);
    EXPECT_EQ (static_cast<juce::uint32> (in.readInt()), stateMagic);
    // The length field counts only the text's bytes, not the trailing zero.
    EXPECT_EQ (in.readInt(), 129);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);
}

TEST_F (SavedState, FloatsAreWrittenAsTheirExactWideningToDouble)
{
    *processor.mixerParameters.level = 0.3f;
    const auto block = save();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(),
                                                             static_cast<int> (block.getSize()));
    ASSERT_NE (xml, nullptr);

    // 0.3f widened to double is not exactly 0.3, so its text runs past ten characters, and the
    // attribute must read back as that exact double.
    const auto stored = static_cast<double> (processor.mixerParameters.level->get());
    EXPECT_EQ (xml->getDoubleAttribute ("8"), stored);
    EXPECT_GT (xml->getStringAttribute ("8").length(), 10);
}

TEST_F (SavedState, RestoresEveryValueAndReloadingNotifiesNoOne)
{
    setNonDefaultValues();
    const auto saved = save();
    const auto expected = valuesOf (processor);

    // Loading the default text in between proves the second load restores the values rather than
    // just leaving them.
    load (blobWith (defaultStateText));
    expectValues (processor, defaults);

    load (saved);
    expectValues (processor, expected);

    // Reloading exactly what was just saved changes no value, so no listener may hear of a change.
    notifications.count = 0;
    load (save());
    EXPECT_EQ (notifications.count, 0);
}

TEST_F (SavedState, WhateverTheHostSetsRestoresToTheSameState)
{
    // The skewed ranges do not invert exactly in single precision: a value the host sets, once
    // saved, used to come back a float step or so away for some values (one in thirty of the
    // cutoff's), and to move again at every save and load.
    constexpr int rounds = 3000;
    juce::Random random (0x5a7ed);

    for (int round = 0; round < rounds; ++round)
    {
        // Random normalised values, so the skewed parameters receive plain values that no typed
        // number produced.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        const auto saved = save();
        ZorvelAudioProcessor restored;
        restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

        juce::MemoryBlock resaved;
        restored.getStateInformation (resaved);
        // Save, load into a new processor and save again must give the same bytes, so values hold
        // still across the round trip.
        ASSERT_EQ (resaved, saved) << "round " << round << ": " << saved.toString();
    }
}

TEST_F (SavedState, MissingAttributesTakeTheirFallbacks)
{
    setNonDefaultValues();
    // An empty parameters element: every parameter takes its fallback, not its default.
    load (blobWithAttributes ({}));
    expectValues (processor, fallbacks);
}

TEST_F (SavedState, AttributeTextsAreConvertedLikeTheFrameworkReadsThem)
{
    struct Case
    {
        const char* attribute;
        const char* text;
        std::function<void (ZorvelAudioProcessor&)> check;
    };

    const auto& d = processor.detectorParameters;
    const auto& f = processor.filterParameters;
    const auto& m = processor.mixerParameters;

    // Moving average (index 2) truncates 512.9 to 512, clamps huge values to 1024 and reads "0",
    // huge negatives and nan as 1. Power (3) is on for "2" and "-1" but off for "0.9", and type
    // (4) turns "5" into index 1. The float parameters end at their range limits for "-200" and
    // "1e9", at 0 for the threshold's "nan" and the mix's empty text, and at 20 Hz for the
    // cutoff's "abc".
    const Case cases[] = {
        {"2", "512.9",
         [&] (auto&)
         {
             EXPECT_EQ (d.movingAverage->get(), 512);
         }},
        {"2", "0",
         [&] (auto&)
         {
             EXPECT_EQ (d.movingAverage->get(), 1);
         }},
        {"2", "1e30",
         [&] (auto&)
         {
             EXPECT_EQ (d.movingAverage->get(), 1024);
         }},
        {"2", "-1e30",
         [&] (auto&)
         {
             EXPECT_EQ (d.movingAverage->get(), 1);
         }},
        {"2", "3000000000",
         [&] (auto&)
         {
             EXPECT_EQ (d.movingAverage->get(), 1024);
         }},
        {"2", "nan",
         [&] (auto&)
         {
             EXPECT_EQ (d.movingAverage->get(), 1);
         }},
        {"3", "2",
         [&] (auto&)
         {
             EXPECT_TRUE (f.power->get());
         }},
        {"3", "-1",
         [&] (auto&)
         {
             EXPECT_TRUE (f.power->get());
         }},
        {"3", "0.9",
         [&] (auto&)
         {
             EXPECT_FALSE (f.power->get());
         }},
        {"4", "5",
         [&] (auto&)
         {
             EXPECT_EQ (f.type->getIndex(), 1);
         }},
        {"4", "1.0",
         [&] (auto&)
         {
             EXPECT_EQ (f.type->getIndex(), 1);
         }},
        {"0", "-200",
         [&] (auto&)
         {
             EXPECT_FLOAT_EQ (d.threshold->get(), -96.0f);
         }},
        {"0", "nan",
         [&] (auto&)
         {
             EXPECT_FLOAT_EQ (d.threshold->get(), 0.0f);
         }},
        {"7", "",
         [&] (auto&)
         {
             EXPECT_FLOAT_EQ (m.mix->get(), 0.0f);
         }},
        {"5", "abc",
         [&] (auto&)
         {
             EXPECT_FLOAT_EQ (f.cutoff->get(), 20.0f);
         }},
        {"8", "1e9",
         [&] (auto&)
         {
             EXPECT_FLOAT_EQ (m.level->get(), 12.0f);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.attribute) + "=\"" + c.text + "\"");
        load (blobWithAttributes ({{c.attribute, c.text}}));
        c.check (processor);

        // Whatever the text, no parameter's normalised value may end up NaN or infinite.
        for (auto* parameter : processor.getParameters())
            EXPECT_TRUE (std::isfinite (parameter->getValue()));
    }
}

TEST_F (SavedState, NumbersOfAnySizeAreReadWithoutOverflow)
{
    // Beyond a double's range a number counts as an infinity of its sign, which the parameter
    // clamps to its range's end, as "1e400" always did; below it, as a zero. An integer beyond
    // int's range is held at its nearest end instead of wrapping around. The framework's reader
    // overflowed its exponent on the first two texts (undefined behaviour; 1 dB for the level).
    struct Case
    {
        const char* attribute;
        const char* text;
        double expected;
    };

    // 4294967296 is 2^32, which wraps to 0 in 32 bits; held at int's maximum it stays nonzero, so
    // power stays on. A sign may follow leading whitespace but not another sign, so "+-0.25" reads
    // as 0, and an exponent with no digits is dropped, so "0.25e+" reads as 0.25.
    const Case cases[] = {
        {"8", "1e4294967296", 12.0},
        {"8", "-5e4294967297", -100.0},
        {"0", "1e400", 0.0},
        {"2", "1e4294967296", 1024.0},
        {"5", "1e-4294967296", 20.0},
        {"6", "-1e-400", 0.0},
        {"3", "4294967296", 1.0}, // wrapped around to 0, power off
        {"3", "-99999999999999999999", 1.0},
        {"4", "-4294967297", 0.0},
        {"7", " \t+0.25", 0.25},
        {"7", "+-0.25", 0.0},
        {"7", "0.25e+", 0.25},
        {"4", " +1", 1.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.attribute) + "=\"" + c.text + "\"");
        load (blobWithAttributes ({{c.attribute, c.text}}));

        const auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (
            *processor.getParameters()[juce::String (c.attribute).getIntValue()]);
        // Compared in plain units, after the parameter's own clamping and snapping.
        EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getValue()),
                         static_cast<float> (c.expected));
    }
}

TEST (StateNumbers, ReadEveryTextZorvelWritesToTheSameFloat)
{
    // Every float of the parameters' ranges, written as the state writes it (widened to double,
    // in the framework's text), comes back as the same float, as it did through the framework's
    // reader.
    constexpr int numValues = 200000;
    constexpr float largestMagnitude = 20000.0f;
    juce::Random random (0x57a7e);

    for (int index = 0; index < numValues; ++index)
    {
        // Uniform in the exponent as well as in the mantissa, down to the smallest floats.
        const auto scale = std::ldexp (1.0f, -random.nextInt (150));
        const auto value = (random.nextFloat() * 2.0f - 1.0f) * largestMagnitude * scale;
        juce::XmlElement state ("parameters");
        // Stored as the widened double, as the state writer does, then read back as the
        // attribute's text.
        state.setAttribute ("0", static_cast<double> (value));
        const auto text = state.getStringAttribute ("0");

        // Both the state's reader and the framework's must turn that text back into the identical
        // float.
        ASSERT_EQ (static_cast<float> (StateNumber::toDouble (text)), value) << text;
        ASSERT_EQ (static_cast<float> (text.getDoubleValue()), value) << text;
    }
}

TEST (StateNumbers, ReadShortTextsAsTheFrameworkDoes)
{
    // Short texts over the characters a number is made of, with exponents too short to overflow
    // the framework's reader: both readers must agree on every one, but where the framework's
    // is plainly wrong.
    constexpr int numTexts = 200000;
    constexpr int longestText = 9;
    // Digits, point, exponent letters, signs, whitespace and the letters that spell inf and nan.
    const juce::String alphabet ("0123456789.eE+- \tinfaN");
    juce::Random random (0x7e575);

    for (int index = 0; index < numTexts; ++index)
    {
        juce::String text;

        // Lengths 0 to 9, so the empty text is among them.
        for (int length = random.nextInt (longestText + 1); --length >= 0;)
            text += alphabet[random.nextInt (alphabet.length())];

        const auto ours = StateNumber::toDouble (text);
        const auto framework = text.getDoubleValue();

        // The framework reads a zero with a large exponent ("0e400") as an infinity, and flushes
        // a number below a double's normal range ("2e-316") to zero.
        if ((std::isinf (framework) && ours == 0.0) ||
            (framework == 0.0 && std::abs (ours) < std::numeric_limits<double>::min()))
            continue;

        // NaN never equals itself, so a NaN result is checked by kind.
        if (std::isnan (framework))
            ASSERT_TRUE (std::isnan (ours)) << text;
        else
            ASSERT_EQ (ours, framework) << "\"" << text << "\"";

        // The integer reader must match getIntValue on every text, with no exception for either
        // case skipped above.
        ASSERT_EQ (StateNumber::toInt (text), text.getIntValue()) << "\"" << text << "\"";
    }
}

TEST_F (SavedState, TagIsComparedIgnoringCase)
{
    // An upper-case tag still loads.
    load (blobWithAttributes ({{"7", "0.5"}}, "PARAMETERS"));
    EXPECT_FLOAT_EQ (processor.mixerParameters.mix->get(), 0.5f);
}

TEST_F (SavedState, BadBlobsChangeNothing)
{
    setNonDefaultValues();
    const auto before = valuesOf (processor);
    notifications.count = 0;

    const auto valid = blobWith (defaultStateText);
    // In order: empty, the header alone, a wrong magic, length 0, a negative length, text cut
    // short, text that is not XML, and a well-formed element with the wrong tag.
    const juce::MemoryBlock bad[] = {
        {},
        juce::MemoryBlock (valid.getData(), 8),
        blobWith (defaultStateText, 0x12345678),
        blobWith (defaultStateText, stateMagic, 0),
        blobWith (defaultStateText, stateMagic, -5),
        juce::MemoryBlock (valid.getData(), valid.getSize() - 40), // cut short in its text
        blobWith ("not xml at all"),
        blobWithAttributes ({{"0", "-50"}}, "settings"),
    };

    for (size_t index = 0; index < std::size (bad); ++index)
    {
        SCOPED_TRACE ("bad blob " + std::to_string (index));
        load (bad[index]);
        expectValues (processor, before);
    }

    // A null pointer with size 0 is also ignored.
    processor.setStateInformation (nullptr, 0);

    expectValues (processor, before);
    // None of these loads may have notified a listener.
    EXPECT_EQ (notifications.count, 0);
}

TEST_F (SavedState, LengthFieldLimitsWhatIsRead)
{
    const juce::String first (R"(<parameters 7="0.5"/>)");
    const auto text = first + R"(<parameters 7="0.75"/>)";

    // The length field covers only the first element, so the second one, with mix 0.75, is never
    // read.
    load (blobWith (text, stateMagic, static_cast<juce::int32> (first.getNumBytesAsUTF8())));
    EXPECT_FLOAT_EQ (processor.mixerParameters.mix->get(), 0.5f);
}

TEST_F (SavedState, TextsTheParserCannotReadSafelyChangeNothing)
{
    // The framework's parser reads past the end of invalid UTF-8 and recurses once per nested
    // element, so such texts must never reach it.
    const juce::String state (R"(<parameters 7="0.5")");
    // depth openings followed by as many closings, all inside a well-formed parameters element.
    const auto nested = [&state] (int depth)
    {
        return state + ">" + juce::String::repeatedString ("<a>", depth) +
               juce::String::repeatedString ("</a>", depth) + "</parameters>";
    };
    const auto withBytes = [&state] (const char* bytes)
    {
        // Built as a std::string so invalid UTF-8 bytes pass through unchanged.
        return (state + R"( name=")").toStdString() + bytes + "\"/>";
    };

    struct Case
    {
        const char* name;
        std::string text;
    };

    // Each text must leave every value and the notification count as they were.
    const Case cases[] = {
        {"a lead byte at the end", withBytes ("\xf0")},
        {"a lead byte before the closing quote", withBytes ("\xe2\x82")},
        {"a stray continuation byte", withBytes ("\x80")},
        {"an overlong form", withBytes ("\xc0\xaf")},
        {"a surrogate", withBytes ("\xed\xa0\x80")},
        {"above U+10FFFF", withBytes ("\xf4\x90\x80\x80")},
        {"a five-byte lead", withBytes ("\xf8\x88\x80\x80\x80")},
        {"nested 100 000 deep", nested (100000).toStdString()},
        {"more markup than the bound",
         nested (StateBlobCheck::maximumMarkupOpenings).toStdString()},
        {"a recursive entity",
         R"(<!DOCTYPE parameters [<!ENTITY a "&a;">]><parameters 7="0.5">&a;</parameters>)"},
        {"a processing instruction followed by text inside the element",
         R"(<parameters 7="0.5"><?pi?> text</parameters>)"},
        {"a second XML declaration",
         R"(<?xml version="1.0"?> <parameters 7="0.5"/><?xml version="1.0"?>)"},
        {"a hexadecimal reference at the end of the text", R"(<parameters 7="0.5" a="&#x)"},
        {"a hexadecimal reference without its semicolon", R"(<parameters 7="0.5" a="&#x41"/>)"},
        {"longer than the bound", paddedTo (state, StateBlobCheck::maximumTextBytes + 1)},
        {"more attributes than the bound",
         withAttributes (state, StateBlobCheck::maximumAttributes)},
    };

    setNonDefaultValues();
    const auto before = valuesOf (processor);
    notifications.count = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // blobAround sets the length field to the full byte count, so every byte of each case is
        // offered to the processor.
        load (blobAround (c.text));
        expectValues (processor, before);
    }

    // No data, whatever size the caller claims.
    processor.setStateInformation (nullptr,
                                   static_cast<int> (blobWith (defaultStateText).getSize()));
    expectValues (processor, before);
    EXPECT_EQ (notifications.count, 0);
}

TEST_F (SavedState, ValidTextsLoadAsBefore)
{
    // Texts at the bounds of length and attributes, multi-byte characters, markup within the
    // bound, and bytes after a zero byte (where the framework's text ends) are all read as they
    // always were.
    const juce::String state (R"(<parameters 7="0.5")");
    // Counting each '<', the text below holds 2 × depth + 2 of them (the parameters element's two
    // tags plus each <a> and </a>), which at this depth equals maximumMarkupOpenings when the
    // bound is even.
    const auto depth = StateBlobCheck::maximumMarkupOpenings / 2 - 1;

    // In order: exactly maximumTextBytes long, leading whitespace and an XML declaration,
    // character references, the attribute "7" plus maximumAttributes - 1 others, multi-byte
    // characters, nesting within the markup bound, and bytes after a zero byte. The attribute case
    // stays one below the refused one, which adds maximumAttributes attributes to "7".
    const juce::MemoryBlock blobs[] = {
        blobAround (paddedTo (state, StateBlobCheck::maximumTextBytes)),
        blobWith (" \n<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + state + "/>"),
        blobWith (state + R"( a="&#x41;&#65;&#x1F600;&amp;"/>)"),
        blobAround (withAttributes (state, StateBlobCheck::maximumAttributes - 1)),
        blobWith (state + juce::String::fromUTF8 (u8" name=\"\u00e9\u20ac\U0001F600\"/>")),
        blobWith (state + ">" + juce::String::repeatedString ("<a>", depth) +
                  juce::String::repeatedString ("</a>", depth) + "</parameters>"),
        blobAround ((state + "/>").toStdString() + std::string ("\0\xf0<\x80", 4)),
    };

    for (size_t index = 0; index < std::size (blobs); ++index)
    {
        SCOPED_TRACE ("blob " + std::to_string (index));
        *processor.mixerParameters.mix = 1.0f;
        load (blobs[index]);
        EXPECT_FLOAT_EQ (processor.mixerParameters.mix->get(), 0.5f);
    }
}

TEST_F (SavedState, FloatsOneStepAwayNotifyNoOneAndRealChangesNotifyOnce)
{
    setNonDefaultValues();
    const auto saved = save();

    // Finds a float parameter by its attribute name, which is its registration index.
    const auto floatParameter = [this](const juce::String& attribute) -> auto&
    {
        return dynamic_cast<juce::AudioParameterFloat&> (
            *processor.getParameters()[attribute.getIntValue()]);
    };

    std::map<juce::String, float> current; // the float parameters' values by attribute

    // The six float parameters; moving average, power and type are integer, boolean or choice, and
    // left out.
    for (const auto* attribute : {"0", "1", "5", "6", "7", "8"})
        current[attribute] = floatParameter (attribute).get();

    const auto stateWith = [&saved] (const std::map<juce::String, float>& values)
    {
        // Starts from the saved XML, so every attribute not overridden keeps its saved value.
        auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(),
                                                           static_cast<int> (saved.getSize()));

        for (const auto& [attribute, value] : values)
            xml->setAttribute (attribute, static_cast<double> (value));

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    };

    for (const auto towards :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
    {
        auto nudged = current;

        // Each float moves by one representable step, upwards in the first round and downwards in
        // the second.
        for (auto& entry : nudged)
            entry.second = std::nextafter (entry.second, towards);

        notifications.count = 0;
        load (stateWith (nudged));
        // A one-step difference counts as no change: no notification, and the stored value stays
        // as it was.
        EXPECT_EQ (notifications.count, 0);

        for (const auto& [attribute, value] : current)
            EXPECT_EQ (floatParameter (attribute).get(), value) << attribute;
    }

    // One real change, to the mix alone, gives exactly one notification, since every other
    // attribute still holds its saved value.
    load (stateWith ({{"7", 0.75f}}));
    EXPECT_EQ (notifications.count, 1);
    EXPECT_EQ (floatParameter ("7").get(), 0.75f);
}
