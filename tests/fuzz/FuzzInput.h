#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

/** The fuzzer's bytes read front to back as the values of a sequence of calls. Once the bytes
    run out every value reads as zero, so any input decodes to some sequence. */
class FuzzInput
{
public:
    FuzzInput (const std::uint8_t* data, std::size_t size)
        : next (data)
        , end (data + size)
    {
    }

    bool isEmpty() const noexcept { return next == end; }

    /** The next sizeof (T) bytes as a T (zeros where the input ends). */
    template<typename T> T take() noexcept
    {
        unsigned char bytes[sizeof (T)] = {};
        const auto count = std::min (sizeof (T), static_cast<std::size_t> (end - next));
        std::memcpy (bytes, next, count);
        next += count;

        T value;
        std::memcpy (&value, bytes, sizeof (T));
        return value;
    }

    bool takeFlag() noexcept { return (take<std::uint8_t>() & 1) != 0; }

    /** A number below the limit (at least 1). */
    std::size_t takeBelow (std::size_t limit) noexcept { return take<std::uint8_t>() % limit; }

    /** One of the values. */
    template<typename T, std::size_t N> T takeFrom (const T (&values)[N]) noexcept
    {
        return values[takeBelow (N)];
    }

    /** One of the interesting values, or now and then any value of the type at all: the
        interesting ones (range ends, zero, NaN) are where faults hide, but a raw value finds
        what no list thought of. */
    template<typename T, std::size_t N> T takeOneOf (const T (&interesting)[N]) noexcept
    {
        const auto choice = takeBelow (N + 1);
        return choice < N ? interesting[choice] : take<T>();
    }

private:
    const std::uint8_t* next;
    const std::uint8_t* end;
};
