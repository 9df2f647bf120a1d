/*
 * Keeps a stream's bytes in a growable memory block with one read-write position. Read, write,
 * seek and setStreamSize all keep that position between zero and the block's size, so every copy
 * stays inside the block. References are counted by the object itself, starting at one for its
 * creator. The ISizeableStream view is offered only for Kind::sizeable.
 */
#include "Vst3MemoryStream.h"

Vst3MemoryStream::Vst3MemoryStream (Kind k)
    : kind (k)
{
}

Vst3MemoryStream::Vst3MemoryStream (const void* bytes, size_t numBytes, Kind k)
    : data (bytes, numBytes)
    , kind (k)
{
}

//==============================================================================
Steinberg::tresult PLUGIN_API Vst3MemoryStream::queryInterface (const Steinberg::TUID iid,
                                                                void** object)
{
    using Steinberg::FUnknownPrivate::iidEqual;

    if (iidEqual (iid, Steinberg::FUnknown::iid) || iidEqual (iid, Steinberg::IBStream::iid))
        *object = static_cast<Steinberg::IBStream*> (this);
    else if (kind == Kind::sizeable && iidEqual (iid, Steinberg::ISizeableStream::iid))
        *object = static_cast<Steinberg::ISizeableStream*> (this);
    else
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    // A successful query hands out a new reference, so the caller must release it.
    addRef();
    return Steinberg::kResultOk;
}

Steinberg::uint32 PLUGIN_API Vst3MemoryStream::addRef()
{
    return ++references;
}

Steinberg::uint32 PLUGIN_API Vst3MemoryStream::release()
{
    const auto remaining = --references;

    // The last release deletes the object, so nothing may touch it after a call that returned 0.
    if (remaining == 0)
        delete this;

    return remaining;
}

//==============================================================================
Steinberg::tresult PLUGIN_API Vst3MemoryStream::read (void* buffer, Steinberg::int32 numBytes,
                                                      Steinberg::int32* numBytesRead)
{
    // With 10 bytes, position 8 and 5 bytes asked for, available is 2 and count is 2; a negative
    // request counts as 0, and a read at the end succeeds with 0 bytes.
    const auto available = static_cast<Steinberg::int64> (data.getSize()) - position;
    const auto count = static_cast<Steinberg::int32> (juce::jlimit (
        Steinberg::int64 (0), available, Steinberg::int64 (juce::jmax (0, numBytes))));

    if (count > 0)
        std::memcpy (buffer, static_cast<const char*> (data.getData()) + position,
                     static_cast<size_t> (count));

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = count;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API Vst3MemoryStream::write (void* buffer, Steinberg::int32 numBytes,
                                                       Steinberg::int32* numBytesWritten)
{
    if (numBytes < 0 || (numBytes > 0 && buffer == nullptr))
        return Steinberg::kInvalidArgument;

    // Writing past the end grows the block to end before the copy: 4 bytes written at position 8
    // of 10 make the block 12 bytes long.
    const auto end = static_cast<size_t> (position) + static_cast<size_t> (numBytes);

    if (end > data.getSize())
        data.setSize (end, true);

    data.copyFrom (buffer, static_cast<int> (position), static_cast<size_t> (numBytes));
    position = static_cast<Steinberg::int64> (end);

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API Vst3MemoryStream::seek (Steinberg::int64 offset,
                                                      Steinberg::int32 mode,
                                                      Steinberg::int64* result)
{
    const auto size = static_cast<Steinberg::int64> (data.getSize());
    Steinberg::int64 origin = 0;

    if (mode == kIBSeekCur)
        origin = position;
    else if (mode == kIBSeekEnd)
        origin = size;
    else if (mode != kIBSeekSet)
        return Steinberg::kInvalidArgument;

    // origin + offset must lie between 0 and the size: at position 4 of 10, kIBSeekCur with -5 is
    // refused, and with 6 it lands at 10, the end.
    if (offset < -origin || offset > size - origin)
        return Steinberg::kInvalidArgument;

    position = origin + offset;

    if (result != nullptr)
        *result = position;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API Vst3MemoryStream::tell (Steinberg::int64* result)
{
    if (result == nullptr)
        return Steinberg::kInvalidArgument;

    *result = position;
    return Steinberg::kResultOk;
}

//==============================================================================
Steinberg::tresult PLUGIN_API Vst3MemoryStream::getStreamSize (Steinberg::int64& size)
{
    size = static_cast<Steinberg::int64> (data.getSize());
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API Vst3MemoryStream::setStreamSize (Steinberg::int64 size)
{
    if (size < 0)
        return Steinberg::kInvalidArgument;

    data.setSize (static_cast<size_t> (size), true);
    // A shrink pulls the position back to the new end; growth zero-fills the new bytes.
    position = juce::jmin (position, size);
    return Steinberg::kResultOk;
}
