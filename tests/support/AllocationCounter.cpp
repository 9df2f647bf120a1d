/*
 * Replaces the C allocator entry points and four pthread lock calls with wrappers that bump a
 * per-thread tally and then hand off to glibc. Allocation wrappers call glibc's __libc_ functions
 * directly, while lock wrappers find the next definition through dlsym once and cache it. A Scope
 * zeroes the tally and turns counting on for its thread until it is destroyed, and counts() copies
 * the tally. Under AddressSanitizer only Scope is compiled, so every count stays zero.
 */
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib> // the C allocator's declarations, replaced below
#include <malloc.h>

// glibc's internal allocator functions, reached by name so that the wrappers below never call
// their own replaced entry points and recurse.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
// Plain thread-local integers: reading them needs no allocation, so they are safe to touch from
// inside the allocator.
thread_local bool counting = false;
thread_local AllocationCounter::Counts tally;
} // namespace

AllocationCounter::Scope::Scope()
{
    // Zeroing before switching on makes counts() report only this scope; an inner Scope shares the
    // tally, so it resets the outer one's counts too.
    tally = {};
    counting = true;
}

AllocationCounter::Scope::~Scope()
{
    counting = false;
}

AllocationCounter::Counts AllocationCounter::Scope::counts() const
{
    return tally;
}

#if !ZORVEL_ADDRESS_SANITIZER
namespace
{
void countAllocation()
{
    if (counting)
        ++tally.allocations;
}

void countFree (void* pointer)
{
    // free(nullptr) releases nothing, so it is not counted.
    if (counting && pointer != nullptr)
        ++tally.frees;
}

void countLock()
{
    if (counting)
        ++tally.locks;
}

/** glibc's own function behind one of ours, looked up once. The cache is a plain pointer: a
    guarded static could itself take a lock while we are inside one. */
template<typename Function> Function next (Function& cache, const char* name)
{
    // RTLD_NEXT finds the definition after this library's in lookup order, that is, pthread's own.
    if (cache == nullptr)
        cache = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));

    return cache;
}

int (*nextMutexLock) (pthread_mutex_t*) = nullptr;
int (*nextMutexTryLock) (pthread_mutex_t*) = nullptr;
int (*nextReadLock) (pthread_rwlock_t*) = nullptr;
int (*nextWriteLock) (pthread_rwlock_t*) = nullptr;
} // namespace

extern "C"
{
    void* malloc (size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        countAllocation();
        // Counted as one allocation, never as a free, even when the block moves.
        return __libc_realloc (pointer, size);
    }

    void free (void* pointer)
    {
        countFree (pointer);
        __libc_free (pointer);
    }

    void* memalign (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        countAllocation();
        *result = __libc_memalign (alignment, size);
        // A null result counts as success only for a zero size; otherwise ENOMEM is returned.
        return *result != nullptr || size == 0 ? 0 : ENOMEM;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        countLock();
        return next (nextMutexLock, "pthread_mutex_lock") (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        // Counted before the attempt, so a trylock that fails still adds one.
        countLock();
        return next (nextMutexTryLock, "pthread_mutex_trylock") (mutex);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
    {
        countLock();
        return next (nextReadLock, "pthread_rwlock_rdlock") (lock);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
    {
        countLock();
        return next (nextWriteLock, "pthread_rwlock_wrlock") (lock);
    }
}
#endif
