#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick::platform
{
// The strict folder rules of the repair tool: a path is trusted only when it lies on a local
// drive, nothing on its way is redirected, the folder is known by its file-system identity and a
// real file can be created in it. On this system a path is absolute when it starts with "/", a
// folder on a network file system is not on a local drive, and a symbolic link anywhere on the
// path is a redirection. Mount points are plain folders here, so `allowMountPoints` changes
// nothing: a mounted local file system is followed either way.

// Three 32-bit values naming one folder: the volume, then the high and low halves of the file
// index. All zero when unknown.
struct FolderIdentity
{
    std::uint32_t volume = 0;
    std::uint32_t indexHigh = 0;
    std::uint32_t indexLow = 0;

    bool operator== (const FolderIdentity& other) const
    {
        return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
    bool operator!= (const FolderIdentity& other) const { return ! operator== (other); }
};

// A resolved folder, or the sentence that says why the path was refused.
struct [[nodiscard]] ResolvedFolder
{
    juce::Result result = juce::Result::ok();
    juce::File path;

    bool wasOk() const { return result.wasOk(); }
};

// An identified folder: its final path and identity, or the sentence of the refusal.
struct [[nodiscard]] IdentifiedFolder
{
    juce::Result result = juce::Result::ok();
    juce::File path;
    FolderIdentity identity;

    bool wasOk() const { return result.wasOk(); }
};

// An absolute path whose file system (that of its nearest existing folder) is a local drive.
bool isLocalDrivePath (const juce::File& path);

// A local path that is, like every folder above it up to the root, an existing directory and no link.
bool isPlainFolderChain (const juce::File& path);

// The folder reached by walking the path from the root one name at a time, refusing a missing
// part, a file and a link.
ResolvedFolder resolveFolder (const juce::File& path, bool allowMountPoints);

// The resolved folder, its final path and its identity, read twice through handles opened
// without following links; refused when the folder changed between the two reads.
IdentifiedFolder identifyFolder (const juce::File& path, bool allowMountPoints);

// The folder exists and identifies; a missing one is created with its missing parents first. A
// folder created before a later step failed stays.
juce::Result ensureFolder (const juce::File& path);

// The folder identifies and a fresh probe file ".quorvane-write-<32 hex digits>" could be
// created in it (as passed, not resolved), written, flushed and removed again.
juce::Result probeWritable (const juce::File& folder);

// The two folders are the same or one lies inside the other.
bool foldersOverlap (const juce::File& a, const juce::File& b);
} // namespace marrowick::platform
