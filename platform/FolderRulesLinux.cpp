/*
 * Checks folders in layers, from path text up to open handles, and words its own refusals as the
 * path followed by the reason. resolveFolder walks the names from the root, identifyFolder opens
 * the result and confirms it a second time, and ensureFolder and probeWritable build on that
 * identification. Nothing is cached: each check reads the file system anew, because a folder may
 * be replaced between two steps.
 */
#include "platform/FolderRules.h"

#include "platform/DriveType.h"
#include "platform/NewFolder.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"
#include "platform/ProbeFile.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowick::platform
{
namespace
{
juce::Result refused (const juce::File& path, const char* why)
{
    return juce::Result::fail (path.getFullPathName() + ": " + why);
}

// The folder itself, opened without following a link at its end, and its status.
struct OpenedFolder
{
    int fd = -1;
    struct stat status {};

    // On failure fd ends as -1 and the object owns nothing. O_PATH gives a handle that only names
    // the folder, so the user needs no read permission on the folder itself.
    explicit OpenedFolder (const juce::File& folder)
    {
        fd = ::open (folder.getFullPathName().toRawUTF8(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && (::fstat (fd, &status) != 0 || ! S_ISDIR (status.st_mode)))
        {
            ::close (fd);
            fd = -1;
        }
    }
    ~OpenedFolder()
    {
        if (fd >= 0)
            ::close (fd);
    }
    OpenedFolder (const OpenedFolder&) = delete;
    OpenedFolder& operator= (const OpenedFolder&) = delete;

    bool isOpen() const { return fd >= 0; }

    // The path the system holds for the open folder (links already resolved).
    juce::File finalPath() const
    {
        char buffer[PATH_MAX + 1];
        const auto link = "/proc/self/fd/" + std::to_string (fd);
        // readlink adds no terminator and cuts a long result silently, so a length of PATH_MAX
        // counts as cut off and gives an empty File.
        const auto length = ::readlink (link.c_str(), buffer, PATH_MAX);
        if (length <= 0 || length >= PATH_MAX)
            return {};
        return juce::File (juce::String::fromUTF8 (buffer, (int) length));
    }

    FolderIdentity identity() const
    {
        // dev_t is 64 bits here; the volume field holds 32, so the halves are folded together as in
        // the identity text the connection file records.
        const auto device = (std::uint64_t) status.st_dev;
        const auto index = (std::uint64_t) status.st_ino;
        // For example, device 0x100000803 folds to 0x803 ^ 0x1 = 0x802, and inode 0x500000007
        // splits into high 5 and low 7.
        return { (std::uint32_t) (device ^ (device >> 32)), (std::uint32_t) (index >> 32),
                 (std::uint32_t) (index & 0xffffffffu) };
    }
};

// The nearest existing path at or above `path`, whose file system the path would be on.
juce::File nearestExisting (const juce::File& path)
{
    // Climbs only while nothing is there: when /mnt exists but /mnt/new does not, /mnt/new/x gives
    // /mnt. A path that fails for another reason, such as no access, ends the climb, and so does
    // the root, which is its own parent.
    auto current = path;
    while (readAttributes (current).missing)
    {
        const auto parent = current.getParentDirectory();
        if (parent == current)
            break;
        current = parent;
    }
    return current;
}

bool isPlainDirectory (const juce::File& path)
{
    const auto attributes = readAttributes (path);
    return attributes.readable && attributes.isDirectory && ! attributes.isReparsePoint;
}
} // namespace

bool isLocalDrivePath (const juce::File& path)
{
    const auto text = path.getFullPathName();
    return isAbsolutePathText (text) && driveTypeOf (nearestExisting (path)) == DriveType::fixed;
}

bool isPlainFolderChain (const juce::File& path)
{
    if (! isLocalDrivePath (path))
        return false;
    for (auto current = path;;)
    {
        if (! isPlainDirectory (current))
            return false;
        const auto parent = current.getParentDirectory();
        if (parent == current)
            return true;
        current = parent;
    }
}

ResolvedFolder resolveFolder (const juce::File& path, bool /*allowMountPoints*/)
{
    if (path.getFullPathName().isEmpty() || ! isLocalDrivePath (path))
        return { refused (path, "not a folder on a local drive"), {} };
    juce::Array<juce::File> chain;
    for (auto current = path;;)
    {
        // Each parent goes in front, so /srv/audio becomes /, /srv, /srv/audio, and the walk below
        // can start at index 1 once the root is checked.
        chain.insert (0, current);
        const auto parent = current.getParentDirectory();
        if (parent == current)
            break;
        current = parent;
    }
    if (! isPlainFolderChain (chain.getFirst()))
        return { refused (chain.getFirst(), "the root cannot be read"), {} };
    auto current = chain.getFirst();
    for (int i = 1; i < chain.size(); ++i)
    {
        const auto joined = current.getChildFile (chain[i].getFileName());
        const auto attributes = readAttributes (joined);
        // A link is never a directory by its own status, so it is refused here as well.
        if (! attributes.readable || ! attributes.isDirectory)
            return { refused (joined, attributes.isReparsePoint ? "reached through a link" : "missing or not a folder"), {} };
        current = joined;
    }
    // The names were checked one after another, so the whole chain is checked again in case an
    // earlier one was swapped meanwhile.
    if (! isPlainFolderChain (current))
        return { refused (current, "changed while it was walked"), {} };
    return { juce::Result::ok(), current };
}

IdentifiedFolder identifyFolder (const juce::File& path, bool allowMountPoints)
{
    const auto resolved = resolveFolder (path, allowMountPoints);
    if (! resolved.wasOk())
        return { resolved.result, {}, {} };
    juce::File final;
    FolderIdentity first;
    {
        const OpenedFolder folder (resolved.path);
        if (! folder.isOpen())
            return { refused (resolved.path, "cannot be opened as a folder"), {}, {} };
        final = folder.finalPath();
        first = folder.identity();
    }
    // An open handle follows a folder that is renamed, and an unreadable final path comes back
    // empty, so the reported path must pass the checks itself.
    if (! isAbsolutePathText (final.getFullPathName()) || ! isLocalDrivePath (final) || ! isPlainFolderChain (final))
        return { refused (resolved.path, "its final path is not a plain local folder"), {}, {} };
    // Opening the final path afresh shows whether it still leads to the folder opened first: the
    // two identities must match.
    const OpenedFolder again (final);
    if (! again.isOpen() || again.identity() != first)
        return { refused (final, "changed while it was identified"), {}, {} };
    return { juce::Result::ok(), final, first };
}

juce::Result ensureFolder (const juce::File& path)
{
    if (path.getFullPathName().isEmpty())
        return refused (path, "no folder named");
    // Anything already there, even a file, goes to identifyFolder, which refuses what is no plain
    // folder; nothing is created over it.
    if (! readAttributes (path).missing)
        return identifyFolder (path, false).result;
    const auto parent = path.getParentDirectory();
    if (parent == path)
        return refused (path, "the root is missing");
    // When /a exists but /a/b does not, /a/b/c recurses up to /a, then creates b and c on the way
    // back.
    if (const auto made = ensureFolder (parent); made.failed())
        return made;
    if (const auto made = createNewFolder (path); made.failed())
        return made;
    return identifyFolder (path, false).result;
}

juce::Result probeWritable (const juce::File& folder)
{
    if (const auto identified = identifyFolder (folder, false); ! identified.wasOk())
        return identified.result;
    const auto name = ".quorvane-write-" + juce::Uuid().toString();
    if (! writeProbeFile (folder, name))
        return refused (folder, "a new file could not be written in it");
    return juce::Result::ok();
}

bool foldersOverlap (const juce::File& a, const juce::File& b)
{
    // This goes by text alone: one folder reached under two names through a link counts as two, so
    // compare final paths.
    return pathsEqual (a, b) || isPathInside (a, b) || isPathInside (b, a);
}
} // namespace marrowick::platform
