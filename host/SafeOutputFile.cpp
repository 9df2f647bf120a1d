#include "SafeOutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int creationAttempts = 16;
constexpr mode_t newFileMode = 0644; // as JUCE creates files, less the umask

juce::String describeErrno()
{
    return std::strerror (errno);
}

/** The full path with every symbolic link resolved, or nothing when the file is missing. */
juce::File resolvedPath (const juce::File& file)
{
    char* const resolved = ::realpath (file.getFullPathName().toRawUTF8(), nullptr);

    if (resolved == nullptr)
        return {};

    const juce::File result (juce::String::fromUTF8 (resolved));
    std::free (resolved);
    return result;
}
} // namespace

SafeOutputFile::SafeOutputFile (const juce::File& targetToUse)
    : target (targetToUse)
{
}

SafeOutputFile::~SafeOutputFile()
{
    if (!committed && temporary != juce::File())
        temporary.deleteFile();
}

juce::Result SafeOutputFile::checkTarget()
{
    const auto path = target.getFullPathName();
    struct stat status;

    if (::stat (path.toRawUTF8(), &status) == 0)
    {
        if (!S_ISREG (status.st_mode))
            return juce::Result::fail (path +
                                       " exists and is not a regular file; not replacing it");

        destination = resolvedPath (target);
        return juce::Result::ok();
    }

    if (errno != ENOENT)
        return juce::Result::fail ("Cannot write " + path + ": " + describeErrno());

    if (::lstat (path.toRawUTF8(), &status) == 0)
        return juce::Result::fail (path + " is a symbolic link to nothing; not replacing it");

    destination = target;
    return juce::Result::ok();
}

juce::Result SafeOutputFile::open()
{
    if (const auto checked = checkTarget(); checked.failed())
        return checked;

    const auto directory = destination.getParentDirectory();

    if (const auto created = directory.createDirectory(); created.failed())
        return juce::Result::fail ("Cannot create " + directory.getFullPathName() + ": " +
                                   created.getErrorMessage());

    for (int attempt = 0; attempt < creationAttempts; ++attempt)
    {
        const auto candidate = directory.getChildFile (
            "." + destination.getFileName() + "." +
            juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".part");
        const auto handle = ::open (candidate.getFullPathName().toRawUTF8(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);

        if (handle >= 0)
        {
            ::close (handle);
            temporary = candidate;
            return juce::Result::ok();
        }

        if (errno != EEXIST)
            break;
    }

    return juce::Result::fail ("Cannot write in " + directory.getFullPathName() + ": " +
                               describeErrno());
}

juce::Result SafeOutputFile::commit()
{
    jassert (temporary != juce::File());

    // The target may have changed while the result was being made.
    if (const auto checked = checkTarget(); checked.failed())
        return checked;

    if (::rename (temporary.getFullPathName().toRawUTF8(),
                  destination.getFullPathName().toRawUTF8()) != 0)
        return juce::Result::fail ("Cannot move the result to " + destination.getFullPathName() +
                                   ": " + describeErrno());

    committed = true;
    return juce::Result::ok();
}
