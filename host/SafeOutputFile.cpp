/*
 * Writes a result into a temporary file beside the target and moves it into place only on commit.
 * open checks that the target is a regular file or is missing, not a link to nothing. It resolves
 * symbolic links so that the real file is replaced rather than the link, creates the parent
 * directory, and exclusively creates a hidden temporary file registered with InterruptCleanup.
 * commit checks the target again, gives the temporary file the replaced file's permission bits,
 * syncs it, renames it over the destination in the same directory and syncs that directory.
 * Without a commit the destructor deletes the temporary file.
 */
#include "SafeOutputFile.h"

#include "InterruptCleanup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Only collisions with an existing name (EEXIST) use up another attempt; any other error stops at
// once.
constexpr int creationAttempts = 16;
constexpr mode_t newFileMode = 0644;    // as JUCE creates files, less the umask
constexpr mode_t ownerOnlyMode = 0600;  // until a replacement gets the replaced file's bits
constexpr mode_t permissionBits = 0777; // read, write and execute for owner, group and others

// It must run right after the failing call, before another call can change errno.
juce::String describeErrno()
{
    return std::strerror (errno);
}

/** The full path with every symbolic link resolved, or nothing when the file is missing. */
juce::File resolvedPath (const juce::File& file)
{
    // With a null buffer realpath allocates the result with malloc, which is why it is released
    // with std::free.
    char* const resolved = ::realpath (file.getFullPathName().toRawUTF8(), nullptr);

    if (resolved == nullptr)
        return {};

    const juce::File result (juce::String::fromUTF8 (resolved));
    std::free (resolved);
    return result;
}

/** A descriptor closed when it goes. */
class Descriptor
{
public:
    explicit Descriptor (int descriptorToUse)
        : descriptor (descriptorToUse)
    {
    }

    ~Descriptor()
    {
        // A negative value from a failed open is never closed.
        if (descriptor >= 0)
            ::close (descriptor);
    }

    int get() const noexcept { return descriptor; }

private:
    const int descriptor;

    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};
} // namespace

SafeOutputFile::SafeOutputFile (const juce::File& targetToUse)
    : target (targetToUse)
{
}

SafeOutputFile::~SafeOutputFile()
{
    // Nothing is deleted after a successful move, or when open never created a temporary file.
    if (committed || temporary == juce::File())
        return;

    const InterruptCleanup::ScopedHold hold;
    temporary.deleteFile();
    InterruptCleanup::remove (temporary);
}

juce::Result SafeOutputFile::checkTarget()
{
    const auto path = target.getFullPathName();
    struct stat status;

    // stat follows links, so a link to a regular file passes this check and its resolved path
    // becomes the destination.
    if (::stat (path.toRawUTF8(), &status) == 0)
    {
        if (!S_ISREG (status.st_mode))
            return juce::Result::fail (path +
                                       " exists and is not a regular file; not replacing it");

        destination = resolvedPath (target);
        destinationExists = true;
        // Only the 0777 bits are kept; the file type and any other mode bits are dropped.
        destinationPermissions = status.st_mode & permissionBits;
        return juce::Result::ok();
    }

    // Errors other than a missing file, such as a denied search permission on the path, refuse the
    // target.
    if (errno != ENOENT)
        return juce::Result::fail ("Cannot write " + path + ": " + describeErrno());

    // stat reported the name as missing, yet lstat finds it, so the name is a link whose target
    // does not exist.
    if (::lstat (path.toRawUTF8(), &status) == 0)
        return juce::Result::fail (path + " is a symbolic link to nothing; not replacing it");

    // A missing target is created under the path exactly as given.
    destination = target;
    destinationExists = false;
    return juce::Result::ok();
}

juce::Result SafeOutputFile::open()
{
    if (const auto checked = checkTarget(); checked.failed())
        return checked;

    const auto directory = destination.getParentDirectory();

    // JUCE's createDirectory also succeeds when the directory already exists.
    if (const auto created = directory.createDirectory(); created.failed())
        return juce::Result::fail ("Cannot create " + directory.getFullPathName() + ": " +
                                   created.getErrorMessage());

    return createTemporary();
}

juce::Result SafeOutputFile::createTemporary()
{
    const auto directory = destination.getParentDirectory();
    // Only its owner may read a replacement before it gets the replaced file's bits.
    const auto mode = destinationExists ? ownerOnlyMode : newFileMode;

    for (int attempt = 0; attempt < creationAttempts; ++attempt)
    {
        // The name is hidden and random, for example ".out.wav.1a2b3c4d.part", and sits in the
        // destination's own directory so that the later rename stays within one file system.
        const auto candidate = directory.getChildFile (
            "." + destination.getFileName() + "." +
            juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".part");
        const InterruptCleanup::ScopedHold hold;
        // O_EXCL fails with EEXIST when the name already exists, so an existing file is never
        // taken over; the umask further reduces the mode.
        const auto handle = ::open (candidate.getFullPathName().toRawUTF8(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);

        if (handle >= 0)
        {
            ::close (handle);
            temporary = candidate;
            InterruptCleanup::add (temporary);
            return juce::Result::ok();
        }

        // errno still holds this error for the message below.
        if (errno != EEXIST)
            break;
    }

    return juce::Result::fail ("Cannot write in " + directory.getFullPathName() + ": " +
                               describeErrno());
}

/** The replaced file's permission bits, and every byte on the disk, before the move. */
juce::Result SafeOutputFile::syncTemporary() const
{
    // A read-only descriptor is enough for both fchmod and fsync.
    const Descriptor file (::open (temporary.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC));

    // Only a replacement gets new permission bits; a new file keeps 0644 less the umask.
    if (file.get() < 0 ||
        (destinationExists && ::fchmod (file.get(), destinationPermissions) != 0) ||
        ::fsync (file.get()) != 0)
        return juce::Result::fail ("Cannot write " + destination.getFullPathName() + ": " +
                                   describeErrno());

    return juce::Result::ok();
}

/** The move itself on the disk: the directory's entry now names the new file. */
juce::Result SafeOutputFile::syncDirectory() const
{
    const auto directory = destination.getParentDirectory().getFullPathName();
    const Descriptor entries (::open (directory.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

    if (entries.get() < 0 || ::fsync (entries.get()) != 0)
        return juce::Result::fail (
            destination.getFullPathName() +
            " was replaced, but its directory could not be synced: " + describeErrno());

    return juce::Result::ok();
}

juce::Result SafeOutputFile::commit()
{
    // open must have succeeded first.
    jassert (temporary != juce::File());

    // The target may have changed while the result was being made.
    if (const auto checked = checkTarget(); checked.failed())
        return checked;

    // Syncing before the rename means the destination never names a file whose data has not yet
    // reached the disk.
    if (const auto synced = syncTemporary(); synced.failed())
        return synced;

    {
        const InterruptCleanup::ScopedHold hold;

        // rename replaces the destination in one step, so readers see either the old file or the
        // whole new one.
        if (::rename (temporary.getFullPathName().toRawUTF8(),
                      destination.getFullPathName().toRawUTF8()) != 0)
            return juce::Result::fail ("Cannot move the result to " +
                                       destination.getFullPathName() + ": " + describeErrno());

        // committed is set right after the move, so the destructor does not touch the file even if
        // the directory sync fails.
        committed = true;
        InterruptCleanup::remove (temporary);
    }

    // A failure here is reported although the destination has already been replaced.
    return syncDirectory();
}
