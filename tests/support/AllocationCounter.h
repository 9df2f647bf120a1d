#pragma once

// AddressSanitizer brings its own allocator and intercepts malloc and free itself; wrappers that
// hand out glibc's blocks in its place would break every free it checks.
#if defined(__SANITIZE_ADDRESS__)
#define ZORVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVEL_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef ZORVEL_ADDRESS_SANITIZER
#define ZORVEL_ADDRESS_SANITIZER 0
#endif

/** Counts the heap allocations, frees and lock acquisitions that the calling thread makes while
    a scope is open. Linking AllocationCounter.cpp into a test program replaces the C allocator
    entry points and pthread's lock calls for the whole program with counting wrappers around
    glibc's own; other threads are never counted.

    Under AddressSanitizer the wrappers are left out and nothing is counted: a test that relies
    on the counts must skip itself there, with unavailableReason. */
class AllocationCounter
{
public:
    static constexpr bool available = !ZORVEL_ADDRESS_SANITIZER;
    static constexpr const char* unavailableReason =
        "AddressSanitizer replaces the C allocator, so allocations cannot be counted in this "
        "build; the build without sanitizers runs this test";

    struct Counts
    {
        long allocations = 0;
        long frees = 0;
        long locks = 0;
    };

    /** Counts from construction until destruction; counts() reads the tally so far. */
    class Scope
    {
    public:
        Scope();
        ~Scope();

        Counts counts() const;

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };
};
