#pragma once

#include <juce_core/juce_core.h>

/** Screens a state blob before the framework unwraps and parses it.

    The framework's XML parser trusts its text: it reads past the end of invalid UTF-8 and
    recurses once per nested element without a limit. A blob from a damaged project or a hostile
    host must not reach it unless it is safe to parse; an unsafe blob is treated like any other
    unreadable one. */
namespace StateBlobCheck
{
/** At most this many '<' in the text. Every element that the parser descends into opens at one
    of them, so this bounds its nesting whatever else the text holds; a state is one element. */
constexpr int maximumMarkupOpenings = 256;

/** At most this many bytes of text, and at most this many '=' in it (each attribute has one, so
    this bounds the attributes). The parser's time grows faster than linearly with the number of
    attributes: 200 000 of them in a 3 MB text keep it busy for half a minute. The states Zorvel
    writes hold under 250 bytes and 11 '=' (nine attributes and the XML declaration's two), so
    both bounds stand far above anything it writes. */
constexpr int maximumTextBytes = 65536;
constexpr int maximumAttributes = 256;

/** False when the framework would parse the blob's text but cannot do so safely, faithfully or
    in bounded time: a null pointer, a text cut off before the length its header gives, a text
    longer than maximumTextBytes, invalid UTF-8 (stray or missing continuation bytes, overlong
    forms, surrogates, code points above U+10FFFF), more markup than maximumMarkupOpenings, more
    attributes than maximumAttributes, a document type declaration (whose entities the parser
    expands recursively), a processing instruction anywhere but at the text's start, where the
    XML declaration stands (inside an element and followed by text, the parser steps back over it
    for good), or a hexadecimal character reference that does not end in ';' after at most eight
    digits (the parser steps over whatever follows it, the text's end included). True otherwise,
    also for blobs that the framework does not parse. */
bool isSafeToParse (const void* data, int sizeInBytes);
} // namespace StateBlobCheck
