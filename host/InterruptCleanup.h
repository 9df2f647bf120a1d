#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

/** Removes the tool's unfinished files when it is interrupted.

    SIGINT, SIGTERM and SIGHUP are blocked in every thread and taken by a thread of their own,
    which removes every file still registered and exits with 128 + the signal: an interrupted
    command leaves no temporary file behind and its target as it was. Being an ordinary thread,
    not a signal handler, it can wait for a file and its registration to change together. */
class InterruptCleanup
{
public:
    /** Call first thing in main, before any other thread starts: every thread started later
        inherits the blocked signals. */
    static void install();

    /** Holds the clean-up off for its lifetime, so that creating or moving a file and
        registering or forgetting it happen as one step. */
    class ScopedHold
    {
    public:
        ScopedHold();

    private:
        std::lock_guard<std::recursive_mutex> lock;

        JUCE_DECLARE_NON_COPYABLE (ScopedHold)
    };

    /** Registers a file for removal on interruption. */
    static void add (const juce::File& file);

    /** Forgets the file, which is then left alone. */
    static void remove (const juce::File& file);
};
