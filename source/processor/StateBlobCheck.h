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

/** False when the framework would parse the blob's text but cannot do so safely or faithfully:
    a null pointer, a text cut off before the length its header gives, invalid UTF-8 (stray or
    missing continuation bytes, overlong forms, surrogates, code points above U+10FFFF), more
    markup than maximumMarkupOpenings, or a document type declaration (whose entities the parser
    expands recursively). True otherwise, also for blobs that the framework does not parse. */
bool isSafeToParse (const void* data, int sizeInBytes);
} // namespace StateBlobCheck
