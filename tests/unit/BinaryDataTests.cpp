/*
 * Checks the embedded resources in the generated BinaryData against the files on disk and against
 * the expected rows in resources: list order and names, identical bytes, PNG headers, how JUCE
 * decodes each image, and the name look-ups. Each row gives a resource's size, edge length, colour
 * type and hash. nameWithHash and hashTwinOf build other names with that same hash; the tests
 * expect getNamedResource to find the data through them, while getNamedResourceOriginalFilename
 * answers only to the exact name.
 */
#include <gtest/gtest.h>

#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

namespace
{
// PNG colour types as the PNG standard numbers them: truecolour with alpha, and palette-indexed.
constexpr int pngColourTypeTruecolourAlpha = 6;
constexpr int pngColourTypeIndexed = 3;
constexpr int iconSize = 64;
constexpr int checkboxSize = 240;
constexpr int pngBitDepth = 8;
// Keeps the red, green and blue bytes of an ARGB word and drops alpha, so a pixel counts as black
// whatever its opacity.
constexpr juce::uint32 rgbMask = 0x00ffffff;
constexpr juce::uint8 opaque = 255;

// One expected resource; data points at the BinaryData pointer variable, so *data is the
// resource's bytes and can be compared as a pointer.
struct Resource
{
    const char* name;
    const char* fileName;
    const char* const* data;
    int size;
    // Edge length in pixels; every image is expected to be square.
    int pixels;
    int colourType;
    juce::uint32 hash;
};

// The order must match BinaryData::namedResourceList, since the first test compares the two by
// index.
const Resource resources[] = {
    {"checkbox_png", "checkbox.png", &BinaryData::checkbox_png, BinaryData::checkbox_pngSize,
     checkboxSize, pngColourTypeTruecolourAlpha, 0x9d7e63ad},
    {"control_png", "control.png", &BinaryData::control_png, BinaryData::control_pngSize, iconSize,
     pngColourTypeTruecolourAlpha, 0x99c85047},
    {"decreasingConcaveDown_png", "decreasingConcaveDown.png",
     &BinaryData::decreasingConcaveDown_png, BinaryData::decreasingConcaveDown_pngSize, iconSize,
     pngColourTypeTruecolourAlpha, 0x98f726e0},
    {"downArrow_png", "downArrow.png", &BinaryData::downArrow_png, BinaryData::downArrow_pngSize,
     iconSize, pngColourTypeTruecolourAlpha, 0xe9633a71},
    {"downDoubleArrow_png", "downDoubleArrow.png", &BinaryData::downDoubleArrow_png,
     BinaryData::downDoubleArrow_pngSize, iconSize, pngColourTypeTruecolourAlpha, 0x2a8e0320},
    {"filter_png", "filter.png", &BinaryData::filter_png, BinaryData::filter_pngSize, iconSize,
     pngColourTypeTruecolourAlpha, 0xa37330e2},
    {"increasingConcaveDown_png", "increasingConcaveDown.png",
     &BinaryData::increasingConcaveDown_png, BinaryData::increasingConcaveDown_pngSize, iconSize,
     pngColourTypeIndexed, 0x09f6adbc},
    {"information_png", "information.png", &BinaryData::information_png,
     BinaryData::information_pngSize, iconSize, pngColourTypeTruecolourAlpha, 0x4dace096},
    {"keyboard_png", "keyboard.png", &BinaryData::keyboard_png, BinaryData::keyboard_pngSize,
     iconSize, pngColourTypeTruecolourAlpha, 0x0c7909d1},
    {"leftArrow_png", "leftArrow.png", &BinaryData::leftArrow_png, BinaryData::leftArrow_pngSize,
     iconSize, pngColourTypeTruecolourAlpha, 0xe713c0ac},
    {"power_png", "power.png", &BinaryData::power_png, BinaryData::power_pngSize, iconSize,
     pngColourTypeTruecolourAlpha, 0x32655fef},
    {"quarternote_png", "quarternote.png", &BinaryData::quarternote_png,
     BinaryData::quarternote_pngSize, iconSize, pngColourTypeIndexed, 0xee4f7f08},
    {"reset_png", "reset.png", &BinaryData::reset_png, BinaryData::reset_pngSize, iconSize,
     pngColourTypeTruecolourAlpha, 0x78a5bf39},
    {"rightArrow_png", "rightArrow.png", &BinaryData::rightArrow_png,
     BinaryData::rightArrow_pngSize, iconSize, pngColourTypeTruecolourAlpha, 0xe97b2637},
    {"shape_png", "shape.png", &BinaryData::shape_png, BinaryData::shape_pngSize, iconSize,
     pngColourTypeTruecolourAlpha, 0x9e4f788b},
    {"upArrow_png", "upArrow.png", &BinaryData::upArrow_png, BinaryData::upArrow_pngSize, iconSize,
     pngColourTypeTruecolourAlpha, 0x26f77898},
};

constexpr int resourceCount = static_cast<int> (std::size (resources));

juce::MemoryBlock fileBytes (const Resource& resource)
{
    juce::MemoryBlock block;
    // The size assertion in the test compares against whatever this read returned, so an
    // unreadable file fails there rather than in the byte comparison.
    juce::File (ZORVEL_RESOURCES_DIR).getChildFile (resource.fileName).loadFileAsData (block);
    return block;
}

//==============================================================================
// The start of a PNG: signature, then the IHDR chunk (length, type, width, height, depth, type).
constexpr unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// After the eight-byte signature, IHDR's length sits at 8, its type at 12, then width at 16,
// height at 20, one byte of bit depth at 24 and one of colour type at 25.
constexpr size_t ihdrTypeOffset = 12;
constexpr size_t ihdrWidthOffset = 16;
constexpr size_t ihdrHeightOffset = 20;
constexpr size_t ihdrBitDepthOffset = 24;
constexpr size_t ihdrColourTypeOffset = 25;
constexpr size_t chunkHeaderSize = 8; // length and type
constexpr size_t chunkCrcSize = 4;

// PNG stores its integers most significant byte first.
juce::uint32 bigEndianAt (const unsigned char* bytes, size_t offset)
{
    return juce::ByteOrder::bigEndianInt (bytes + offset);
}

// Walks the chunk chain: at each offset the length is read, the next four bytes are compared with
// type, and the walk skips header, data and CRC; an IHDR of length 13 moves the offset from 8 to 8
// + 8 + 13 + 4 = 33. It stops once fewer than eight bytes remain.
bool hasChunk (const unsigned char* bytes, size_t size, const char* type)
{
    for (auto offset = sizeof (pngSignature); offset + chunkHeaderSize <= size;)
    {
        if (std::memcmp (bytes + offset + sizeof (juce::uint32), type, sizeof (juce::uint32)) == 0)
            return true;

        offset += chunkHeaderSize + bigEndianAt (bytes, offset) + chunkCrcSize;
    }

    return false;
}

//==============================================================================
constexpr juce::uint32 nameHashMultiplier = 31;

// A name of '0'..'N' characters with the given hash, found by writing the hash (less the part
// that the first character of each digit contributes) in base 31. It shares nothing with the
// resource's own name, so finding a resource by it shows that the look-up holds that hash.
std::string nameWithHash (juce::uint32 hash)
{
    constexpr int digits = 7; // 31^7 exceeds 2^32, so seven digits reach every hash
    constexpr char zeroDigit = '0';

    // The hash of seven '0' characters under the multiply-by-31-and-add rule; subtracting it
    // leaves the amount the digits above '0' must supply.
    juce::uint32 zeroHash = 0;
    for (int i = 0; i < digits; ++i)
        zeroHash = zeroHash * nameHashMultiplier + static_cast<juce::uint32> (zeroDigit);

    // The subtraction wraps modulo 2^32, so any hash gives a rest below 2^32; a hash equal to
    // zeroHash gives rest 0 and the name "0000000".
    auto rest = static_cast<juce::uint64> (static_cast<juce::uint32> (hash - zeroHash));
    std::string name (digits, zeroDigit);

    // Fills from the last character, the least significant base-31 digit; each character is '0'
    // plus 0..30.
    for (int i = digits - 1; i >= 0; --i, rest /= nameHashMultiplier)
        name[static_cast<size_t> (i)] = static_cast<char> (zeroDigit + rest % nameHashMultiplier);

    return name;
}

// The same hash from another name: one more in the first character, 31 less in the second
// ("power_png" becomes "qPwer_png").
std::string hashTwinOf (const char* name)
{
    // Needs at least two characters. Under that rule the first character weighs 31 times the
    // second, so +1 there and -31 here cancel and the hash is unchanged.
    std::string twin (name);
    twin[0] = static_cast<char> (twin[0] + 1);
    twin[1] = static_cast<char> (twin[1] - static_cast<char> (nameHashMultiplier));
    return twin;
}

void expectFinds (const char* name, const Resource& resource)
{
    // Starting at -1 shows that the look-up wrote the size.
    int size = -1;
    // Compares pointers: the look-up must hand back the embedded array itself, not an equal copy.
    EXPECT_EQ (BinaryData::getNamedResource (name, size), *resource.data) << name;
    EXPECT_EQ (size, resource.size) << name;
}

void expectFindsNothing (const char* name)
{
    int size = -1;
    EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
    // A failed look-up is expected to set the size to 0, not leave it.
    EXPECT_EQ (size, 0);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (name), nullptr);
}

const Resource& resourceNamed (const char* name)
{
    // Throws on an unknown name, so a mistyped name fails the test instead of picking a wrong row.
    for (const auto& resource : resources)
        if (std::strcmp (resource.name, name) == 0)
            return resource;

    throw std::invalid_argument (name);
}
} // namespace

//==============================================================================
TEST (BinaryData, ListsNameTheSixteenResourcesInFileNameOrder)
{
    // Asserted, not expected, so the index loop never reads past either list.
    ASSERT_EQ (BinaryData::namedResourceListSize, resourceCount);

    for (int i = 0; i < resourceCount; ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], resources[i].name);
        EXPECT_STREQ (BinaryData::originalFilenames[i], resources[i].fileName);
    }
}

TEST (BinaryData, EachResourceIsItsFileUnchangedAnEightBitPngOfItsSizeAndColourType)
{
    for (const auto& resource : resources)
    {
        SCOPED_TRACE (resource.fileName);
        const auto* bytes = reinterpret_cast<const unsigned char*> (*resource.data);
        const auto size = static_cast<size_t> (resource.size);
        const auto file = fileBytes (resource);

        // Asserted so that memcmp never reads past the end of a shorter file.
        ASSERT_EQ (file.getSize(), size);
        EXPECT_EQ (std::memcmp (bytes, file.getData(), size), 0);

        // Makes sure the header bytes up to the colour type exist before they are read.
        ASSERT_GT (size, ihdrColourTypeOffset);
        EXPECT_EQ (std::memcmp (bytes, pngSignature, sizeof (pngSignature)), 0);
        EXPECT_EQ (std::memcmp (bytes + ihdrTypeOffset, "IHDR", sizeof (juce::uint32)), 0);
        EXPECT_EQ (bigEndianAt (bytes, ihdrWidthOffset),
                   static_cast<juce::uint32> (resource.pixels));
        EXPECT_EQ (bigEndianAt (bytes, ihdrHeightOffset),
                   static_cast<juce::uint32> (resource.pixels));
        EXPECT_EQ (bytes[ihdrBitDepthOffset], pngBitDepth);
        EXPECT_EQ (bytes[ihdrColourTypeOffset], resource.colourType);

        // Indexed images keep their colours in PLTE and their transparency in tRNS; both must be
        // present.
        if (resource.colourType == pngColourTypeIndexed)
        {
            EXPECT_TRUE (hasChunk (bytes, size, "PLTE"));
            EXPECT_TRUE (hasChunk (bytes, size, "tRNS"));
        }
    }
}

TEST (BinaryData, JuceDecodesEachAsBlackShapesOnATransparentBackground)
{
    for (const auto& resource : resources)
    {
        SCOPED_TRACE (resource.fileName);

        // False: the stream reads the embedded bytes in place, without copying them.
        juce::MemoryInputStream stream (*resource.data, static_cast<size_t> (resource.size), false);
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.canUnderstand (stream));
        // canUnderstand reads the header, so the stream is rewound before decoding.
        stream.setPosition (0);
        EXPECT_TRUE (png.decodeImage (stream).isValid());

        const auto image = juce::ImageCache::getFromMemory (*resource.data, resource.size);
        ASSERT_TRUE (image.isValid());
        ASSERT_EQ (image.getWidth(), resource.pixels);
        ASSERT_EQ (image.getHeight(), resource.pixels);

        // borderAlpha takes the highest alpha on the one-pixel outer ring and must stay 0;
        // maxAlpha must reach 255, so each image has at least one fully opaque pixel.
        juce::uint8 borderAlpha = 0, maxAlpha = 0;
        bool allBlack = true;
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < pixels.height; ++y)
        {
            for (int x = 0; x < pixels.width; ++x)
            {
                const auto colour = pixels.getPixelColour (x, y);
                const auto onBorder =
                    x == 0 || y == 0 || x == pixels.width - 1 || y == pixels.height - 1;
                maxAlpha = std::max (maxAlpha, colour.getAlpha());
                borderAlpha = onBorder ? std::max (borderAlpha, colour.getAlpha()) : borderAlpha;
                allBlack = allBlack && (colour.getARGB() & rgbMask) == 0;
            }
        }

        EXPECT_TRUE (allBlack);
        EXPECT_EQ (borderAlpha, 0);
        EXPECT_EQ (maxAlpha, opaque);
    }
}

//==============================================================================
TEST (BinaryData, GetNamedResourceFindsEachResourceByItsNameAndTheTableHash)
{
    for (const auto& resource : resources)
    {
        expectFinds (resource.name, resource);
        // This name shares no characters with the resource's own, only its hash.
        expectFinds (nameWithHash (resource.hash).c_str(), resource);
    }
}

TEST (BinaryData, NamesSharingAResourcesHashGetItsDataButNoFileName)
{
    for (const auto& resource : resources)
    {
        // The twin is a different name with the same hash: the data look-up is expected to succeed
        // and the file name look-up to fail.
        const auto twin = hashTwinOf (resource.name);
        expectFinds (twin.c_str(), resource);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (twin.c_str()), nullptr) << twin;
    }

    // A byte above 0x7f counts as negative: 'p' + 6 and 'o' - 6 * 31 = -75, the byte 0xb5.
    expectFinds ("v\xb5wer_png", resourceNamed ("power_png"));

    // Pins hashTwinOf itself to the example in its comment.
    EXPECT_EQ (hashTwinOf ("power_png"), "qPwer_png");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("qPwer_png"), nullptr);
    expectFinds ("qPwer_png", resourceNamed ("power_png"));
}

TEST (BinaryData, OriginalFilenameFollowsTheExactResourceName)
{
    for (const auto& resource : resources)
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (resource.name),
                      resource.fileName);
}

TEST (BinaryData, UnknownWrongCaseEmptyAndNullNamesFindNothing)
{
    // File names in place of resource names, changed case, a trailing space, an empty name and a
    // null pointer.
    for (const auto* name : {"power.png", "information.png", "Power_png", "POWER_PNG", "power_png ",
                             "power", "", static_cast<const char*> (nullptr)})
    {
        SCOPED_TRACE (name == nullptr ? "(null)" : name);
        expectFindsNothing (name);
    }
}
