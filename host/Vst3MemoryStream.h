#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ibstream.h>

#include <atomic>

/** A stream over memory, as hosts hand a plug-in its state and take it back. A host's stream
    may or may not tell its size (ISizeableStream); JUCE's wrapper reads the two kinds along
    different paths, so both are offered. Reference-counted: create it with new, and release it. */
class Vst3MemoryStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    enum class Kind
    {
        sizeable,
        plain
    };

    explicit Vst3MemoryStream (Kind kind = Kind::sizeable);
    Vst3MemoryStream (const void* data, size_t numBytes, Kind kind = Kind::sizeable);
    virtual ~Vst3MemoryStream() = default;

    const juce::MemoryBlock& getData() const noexcept { return data; }

    //==============================================================================
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid,
                                                  void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    //==============================================================================
    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes,
                                         Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 position, Steinberg::int32 mode,
                                        Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* position) override;

    //==============================================================================
    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

private:
    juce::MemoryBlock data;
    Steinberg::int64 position = 0;
    const Kind kind;
    std::atomic<Steinberg::uint32> references{1};

    JUCE_DECLARE_NON_COPYABLE (Vst3MemoryStream)
};
