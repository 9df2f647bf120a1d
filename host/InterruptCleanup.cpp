#include "InterruptCleanup.h"

#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int signalExitBase = 128; // the shell's convention: 128 + the signal's number

// Never destroyed: the clean-up thread may still take them while the process exits.
std::recursive_mutex& registryLock()
{
    static auto* const lock = new std::recursive_mutex;
    return *lock;
}

juce::StringArray& registeredPaths()
{
    static auto* const paths = new juce::StringArray;
    return *paths;
}

sigset_t handledSignals()
{
    sigset_t set;
    sigemptyset (&set);

    for (const auto signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset (&set, signal);

    return set;
}

[[noreturn]] void removeRegisteredFilesOnSignal (sigset_t signals)
{
    int signal = 0;

    while (::sigwait (&signals, &signal) != 0)
    {
    }

    const std::lock_guard<std::recursive_mutex> lock (registryLock());

    for (const auto& path : registeredPaths())
        ::unlink (path.toRawUTF8());

    // At once: no destructor or exit handler may run on behalf of the interrupted command.
    ::_exit (signalExitBase + signal);
}
} // namespace

void InterruptCleanup::install()
{
    const auto signals = handledSignals();
    ::pthread_sigmask (SIG_BLOCK, &signals, nullptr);
    std::thread (removeRegisteredFilesOnSignal, signals).detach();
}

InterruptCleanup::ScopedHold::ScopedHold()
    : lock (registryLock())
{
}

void InterruptCleanup::add (const juce::File& file)
{
    const ScopedHold hold;
    registeredPaths().add (file.getFullPathName());
}

void InterruptCleanup::remove (const juce::File& file)
{
    const ScopedHold hold;
    registeredPaths().removeString (file.getFullPathName());
}
