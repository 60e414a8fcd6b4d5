/*
 * Answers questions about paths through lstat, stat, access and realpath, with fault points that
 * can make a lookup or a write-access check fail. readAttributes holds the lookup fault point,
 * while passesThroughReparsePoint calls lookUpAttributes directly and so takes no lookup fault.
 * Failures come back as plain values, without an error sentence.
 */
#include "platform/PathAttributes.h"

#include "platform/FileFaults.h"
#include "platform/SystemErrorLinux.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowick::platform
{
bool isExecutableFile (const juce::File& path)
{
    const auto text = path.getFullPathName().toStdString();
    struct stat info {};
    return ! text.empty() && ::stat (text.c_str(), &info) == 0 && S_ISREG (info.st_mode) && ::access (text.c_str(), X_OK) == 0;
}

namespace
{
// Only a path that is not there counts as missing; a folder that cannot be searched may hide one.
bool isMissing (int errorNumber) { return errorNumber == ENOENT || errorNumber == ENOTDIR; }

PathAttributes lookUpAttributes (const juce::File& path)
{
    PathAttributes attributes;
    struct stat info {};
    // An empty path is neither readable nor missing, so a loop that climbs while a path is missing
    // stops on it.
    if (path.getFullPathName().isEmpty())
        return attributes;
    if (::lstat (path.getFullPathName().toRawUTF8(), &info) != 0)
    {
        // With EACCES, for example, both readable and missing stay false: something may be there.
        attributes.missing = isMissing (errno);
        return attributes;
    }
    attributes.readable = true;
    attributes.isReparsePoint = S_ISLNK (info.st_mode);
    attributes.isDirectory = S_ISDIR (info.st_mode);
    attributes.isRegularFile = S_ISREG (info.st_mode);
    attributes.size = attributes.isRegularFile ? (std::int64_t) info.st_size : 0;
    attributes.linkCount = attributes.isRegularFile ? (std::int64_t) info.st_nlink : 0;
    return attributes;
}
} // namespace

PathAttributes readAttributes (const juce::File& path)
{
    if (path.getFullPathName().isNotEmpty())
    {
        if (const auto fault = takeInjectedFault (FileStep::lookUp))
        {
            PathAttributes attributes;
            attributes.missing = isMissing (errorNumberOf (*fault));
            return attributes;
        }
    }
    return lookUpAttributes (path);
}

bool hasWriteAccess (const juce::File& path)
{
    return ! takeInjectedFault (FileStep::writeAccess) && path.hasWriteAccess();
}

bool passesThroughReparsePoint (const juce::File& path)
{
    if (path.getFullPathName().isEmpty())
        return true;
    for (auto current = path;;)
    {
        const auto attributes = lookUpAttributes (current);
        // Even a last part that does not exist yet answers true, so ask only about existing paths.
        if (! attributes.readable || attributes.isReparsePoint)
            return true;
        const auto parent = current.getParentDirectory();
        if (parent == current)
            return false;
        current = parent;
    }
}

juce::File finalPath (const juce::File& path)
{
    if (path.getFullPathName().isEmpty())
        return {};
    // realpath may write up to PATH_MAX bytes, terminator included, and fails when any part of the
    // path is missing.
    char resolved[PATH_MAX];
    if (::realpath (path.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};
    return juce::File (juce::String::fromUTF8 (resolved));
}
} // namespace marrowick::platform
