#pragma once

/** Counts the heap allocations, frees and lock acquisitions that the calling thread makes while
    a scope is open. Linking AllocationCounter.cpp into a test program replaces the C allocator
    entry points and pthread's lock calls for the whole program with counting wrappers around
    glibc's own; other threads are never counted. */
class AllocationCounter
{
public:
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
