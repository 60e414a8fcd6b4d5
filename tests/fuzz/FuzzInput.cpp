/*
 * Gives the fuzz targets their input as a file, as text or as a JSON value. File paths lead back
 * to one scratch folder that is made on first use. A failed file operation aborts the process, so
 * a target never goes on with a stale or partial input.
 */
#include "FuzzInput.h"

#include "engine/StrictJson.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <unistd.h>

namespace qvfuzz
{
namespace
{
juce::File madeScratchFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("qv-fuzz-" + juce::String ((int) getpid()));
    // Process ids are reused, and a run that aborts skips its exit handlers, so a folder of the
    // same name may be left over.
    folder.deleteRecursively();
    if (! folder.createDirectory())
        std::abort();
    // By the time this runs, scratchFolder() returns the finished static and makes no second
    // folder.
    std::atexit ([] { scratchFolder().deleteRecursively(); });
    return folder;
}
} // namespace

juce::File scratchFolder()
{
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const juce::File& folder = *new juce::File (madeScratchFolder());
    return folder;
}

juce::File inputFile (const juce::String& relativePath)
{
    const auto file = scratchFolder().getChildFile (relativePath);
    if (! file.getParentDirectory().createDirectory())
        std::abort();
    return file;
}

void writeInput (const juce::File& file, const uint8_t* data, size_t size)
{
    // Written in place with plain calls: the framework's replace would make a new file each time.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    size_t written = 0;
    while (written < size)
    {
        const auto n = ::write (fd, data + written, size - written);
        // A result of 0 counts as failure too, or the loop could spin forever. A short write just
        // continues with the rest.
        if (n <= 0)
            std::abort();
        written += (size_t) n;
    }
    ::close (fd);
}

std::optional<juce::String> utf8Text (const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*> (data);
    // The size is checked first because the calls below take it as an int.
    if (size > (size_t) std::numeric_limits<int>::max() || std::memchr (text, 0, size) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return std::nullopt;
    return juce::String::fromUTF8 (text, (int) size);
}

juce::var strictJson (const uint8_t* data, size_t size)
{
    juce::var value;
    if (const auto text = utf8Text (data, size))
        marrowick::parseStrictJson (*text, value);
    return value;
}
} // namespace qvfuzz
