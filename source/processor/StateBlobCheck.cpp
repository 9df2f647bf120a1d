#include "StateBlobCheck.h"

#include <algorithm>

namespace
{
// The framework's binary wrapping of XML: a magic word, the text's byte count, then the text.
constexpr juce::uint32 xmlBlobMagic = 0x21324356;
constexpr int headerSize = 8;
constexpr int lengthOffset = 4;

constexpr char documentTypeDeclaration[] = "<!DOCTYPE";
constexpr char processingInstruction[] = "<?";
constexpr char hexReferenceOpening[] = "&#";
constexpr ptrdiff_t maximumHexReferenceDigits = 8; // the parser reads no more

struct Utf8Sequence
{
    juce::uint8 leadMask, leadBits; // how the lead byte announces the sequence's length
    size_t continuationBytes;
    juce::uint32 smallestCodePoint; // anything below is an overlong form
};

constexpr Utf8Sequence multiByteSequences[] = {
    {0xe0, 0xc0, 1, 0x80},
    {0xf0, 0xe0, 2, 0x800},
    {0xf8, 0xf0, 3, 0x10000},
};

constexpr juce::uint8 asciiLimit = 0x80;
constexpr juce::uint8 continuationMask = 0xc0;
constexpr juce::uint8 continuationBits = 0x80;
constexpr juce::uint8 continuationPayload = 0x3f;
constexpr int continuationShift = 6;

constexpr juce::uint32 highestCodePoint = 0x10ffff;
constexpr juce::uint32 firstSurrogate = 0xd800;
constexpr juce::uint32 lastSurrogate = 0xdfff;

bool isValidUtf8 (const juce::uint8* bytes, size_t numBytes)
{
    for (size_t index = 0; index < numBytes;)
    {
        const auto lead = bytes[index];

        if (lead < asciiLimit)
        {
            ++index;
            continue;
        }

        const auto* sequence =
            std::find_if (std::begin (multiByteSequences), std::end (multiByteSequences),
                          [lead] (const auto& s) { return (lead & s.leadMask) == s.leadBits; });

        if (sequence == std::end (multiByteSequences) ||
            numBytes - index <= sequence->continuationBytes)
            return false;

        auto codePoint = static_cast<juce::uint32> (lead & ~sequence->leadMask);

        for (size_t k = 1; k <= sequence->continuationBytes; ++k)
        {
            const auto next = bytes[index + k];

            if ((next & continuationMask) != continuationBits)
                return false;

            codePoint = (codePoint << continuationShift) | (next & continuationPayload);
        }

        if (codePoint < sequence->smallestCodePoint || codePoint > highestCodePoint ||
            (codePoint >= firstSurrogate && codePoint <= lastSurrogate))
            return false;

        index += sequence->continuationBytes + 1;
    }

    return true;
}

template<size_t length>
const char* find (const char* begin, const char* end, const char (&pattern)[length])
{
    return std::search (begin, end, pattern, pattern + length - 1);
}

/** Whether the only processing instruction, if any, opens the text (after white space): the
    XML declaration. */
bool hasNoInnerProcessingInstruction (const char* text, const char* end)
{
    const auto* first = find (text, end, processingInstruction);

    if (first == end)
        return true;

    const auto opensText = std::all_of (
        text, first, [] (char c) { return juce::CharacterFunctions::isWhitespace (c); });
    return opensText && find (first + 1, end, processingInstruction) == end;
}

/** Whether every hexadecimal character reference ("&#x") ends in ';' after at most eight hex
    digits. The parser steps over the character after any other one unseen, even the text's
    terminating zero, and reads on past the end of the text. */
bool hasOnlyClosedHexReferences (const char* text, const char* end)
{
    for (auto* reference = find (text, end, hexReferenceOpening); reference != end;
         reference = find (reference + 1, end, hexReferenceOpening))
    {
        const auto* digits = reference + std::size (hexReferenceOpening) - 1;

        if (digits != end && (*digits == 'x' || *digits == 'X'))
            ++digits;
        else
            continue; // a decimal reference, which the parser stops at the terminator

        const auto* afterDigits =
            std::find_if_not (digits, std::min (end, digits + maximumHexReferenceDigits),
                              [] (char c) {
                                  return juce::CharacterFunctions::getHexDigitValue (
                                             static_cast<juce::juce_wchar> (c)) >= 0;
                              });

        if (afterDigits == end || *afterDigits != ';')
            return false;
    }

    return true;
}

bool hasSafeMarkup (const char* text, size_t numBytes)
{
    const auto* end = text + numBytes;

    return find (text, end, documentTypeDeclaration) == end &&
           hasNoInnerProcessingInstruction (text, end) && hasOnlyClosedHexReferences (text, end) &&
           std::count (text, end, '<') <= StateBlobCheck::maximumMarkupOpenings &&
           std::count (text, end, '=') <= StateBlobCheck::maximumAttributes;
}
} // namespace

bool StateBlobCheck::isSafeToParse (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return false;

    // The framework itself refuses these without reading any text.
    if (sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != xmlBlobMagic)
        return true;

    const auto* bytes = static_cast<const char*> (data);
    const auto textLength =
        static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + lengthOffset));

    if (textLength <= 0)
        return true;

    // Cut short: the lenient parser would accept a cut-off element, and the lost attributes
    // would silently take their fallbacks. Too long: see maximumTextBytes.
    if (textLength > sizeInBytes - headerSize || textLength > maximumTextBytes)
        return false;

    // The framework's text ends at its first zero byte, if one comes before the length.
    const auto* text = bytes + headerSize;
    const auto* end = text + textLength;
    const auto numBytes = static_cast<size_t> (std::find (text, end, '\0') - text);

    return isValidUtf8 (reinterpret_cast<const juce::uint8*> (text), numBytes) &&
           hasSafeMarkup (text, numBytes);
}
