#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** The target of a command's output, replaced only by a finished result.

    The result is written to a temporary file beside the target and moved over the target in one
    step once it is complete, so a failed or interrupted command leaves the previous file as it
    was. The temporary file reaches the disk before the move and the directory after it, so that
    a crash, too, leaves either the old file or the new one whole. A replaced file keeps its
    permission bits. A target that exists but is not a regular file (a directory, a FIFO, a
    device) is refused; a symbolic link to a regular file is followed, so the link stays and the
    file it points to is replaced. */
class SafeOutputFile
{
public:
    explicit SafeOutputFile (const juce::File& target);

    /** Removes the temporary file unless it has been committed. */
    ~SafeOutputFile();

    /** Checks the target, creates its missing parent directories and an empty temporary file. */
    juce::Result open();

    /** Where the result is written until commit(); valid after open() succeeded. */
    const juce::File& getTemporaryFile() const noexcept { return temporary; }

    /** Moves the finished temporary file over the target. */
    juce::Result commit();

private:
    juce::Result checkTarget();
    juce::Result createTemporary();
    juce::Result syncTemporary() const;
    juce::Result syncDirectory() const;

    const juce::File target;
    juce::File destination; // the target, or the file its symbolic link points to
    juce::File temporary;
    bool destinationExists = false;
    mode_t destinationPermissions = 0;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (SafeOutputFile)
};
