/*
 * Recognises a workspace from what its folders hold and answers with a plain yes or no, without a
 * reason. The search for the selected sound takes the digest from the saved session, walks the
 * folders below "kept" and has each sidecar tested until one proves the sound. Links are refused
 * or skipped on the way, so that proof comes from the Library itself.
 */
#include "engine/WorkspaceRecognition.h"

#include "engine/ClientFolders.h"
#include "engine/EngineFileChecks.h"
#include "engine/PathInspection.h"
#include "engine/StrictJson.h"
#include "platform/FolderListing.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"
#include "platform/ProbeFile.h"

#include <vector>

namespace marrowick
{
namespace
{
// Both limits are inclusive: 64 KiB for a sidecar and 256 MiB for a sound.
constexpr juce::int64 maxSidecarBytes = 65536;
constexpr juce::int64 maxSoundBytes = 268435456;
constexpr const char* sidecarSuffix = ".wav.json";

bool isContentDigest (const juce::String& text)
{
    // Upper-case digits are refused, as the digest is later compared as exact text.
    return text.length() == 64 && text.containsOnly ("0123456789abcdef");
}

// The sidecar names `selectedId` as its artifact and final file, and the sound beside it hashes to it.
bool sidecarProvesSound (const juce::File& sidecar, const juce::String& selectedId)
{
    juce::String text;
    juce::var parsed;
    if (! isUnredirected (sidecar, false) || ! readSmallTextFile (sidecar, 1, maxSidecarBytes, text)
        || ! parseStrictJson (text, parsed))
        return false;
    // A missing member, or one that isn't an object, reads as void, so the chained lookups need no
    // checks of their own and end at the isString tests.
    const auto artifactId = parsed["artifactId"];
    const auto finalSha256 = parsed["files"]["final"]["sha256"];
    if (! artifactId.isString() || artifactId.toString() != selectedId || ! finalSha256.isString()
        || finalSha256.toString() != selectedId)
        return false;
    const auto name = sidecar.getFileName();
    // "kick.wav.json" becomes "kick.wav".
    const auto sound = sidecar.getSiblingFile (name.dropLastCharacters (5)); // without ".json"
    if (! isUnredirected (sound, false))
        return false;
    // The size is tested before the hash, so an empty or oversized file isn't read through.
    const auto size = inspectPath (sound, false).size;
    return size >= 1 && size <= maxSoundBytes && fileSha256 (sound, {}) == selectedId;
}
} // namespace

bool isRecognisedLibrary (const juce::File& library)
{
    if (! isUnredirected (library, true))
        return false;
    // One matching subfolder is enough; an empty folder isn't recognised.
    for (const char* child : { "kept", "sessions", "QUORVANE", "ORVEX" })
        if (isUnredirected (library.getChildFile (child), true))
            return true;
    return false;
}

bool isStandaloneWorkspace (const juce::File& stateFolder, const juce::File& library)
{
    return isUsableWorkspacePair (stateFolder, library) && isUnredirected (stateFolder, true)
           && readWorkspaceSession (stateFolder).isObject()
           && platform::pathsEqual (library, stateFolder.getChildFile ("Library")) && isRecognisedLibrary (library);
}

bool libraryHoldsSelectedSound (const juce::File& stateFolder, const juce::File& library)
{
    if (! isUsableWorkspacePair (stateFolder, library))
        return false;
    const auto session = readWorkspaceSession (stateFolder);
    if (! session.isObject())
        return false;
    // A session without a selection gives empty text here, which the digest test refuses.
    const auto selectedId = session["selectedId"].toString();
    if (! isContentDigest (selectedId))
        return false;
    const auto kept = library.getChildFile ("kept");
    if (! isUnredirected (kept, true))
        return false;

    // A folder's own files are examined before the folders below it, and links are never followed,
    // so the walk stays inside "kept" and its order does not depend on how deep a sound lies.
    int examined = 0;
    // The list serves as a queue that grows during the walk, hence the loop by index: push_back
    // may move the elements and would invalidate iterators. For the same reason each folder is
    // copied out before its entries are read.
    std::vector<juce::File> folders { kept };
    for (size_t next = 0; next < folders.size(); ++next)
    {
        const auto folder = folders[next];
        juce::StringArray names;
        // A folder that can't be listed is skipped and the search goes on.
        if (platform::listFolderEntries (folder, names).failed())
            continue;
        // Sorting fixes which sidecars fall within the limit, whatever order the system lists them
        // in.
        names.sort (false);
        for (const auto& name : names)
        {
            const auto child = folder.getChildFile (name);
            const auto attributes = platform::readAttributes (child);
            if (! attributes.readable || attributes.isReparsePoint)
                continue;
            if (attributes.isDirectory)
            {
                folders.push_back (child);
                continue;
            }
            if (! attributes.isRegularFile || ! name.endsWith (sidecarSuffix))
                continue;
            // Only sidecars count, not folders or other files. The 2048th is still tested; the
            // next one ends the search with false.
            if (++examined > maxSidecarsExamined)
                return false;
            if (sidecarProvesSound (child, selectedId))
                return true;
        }
    }
    return false;
}

bool probeFolderWritable (const juce::File& folder)
{
    if (! isUnredirected (folder, true) || ! folder.hasReadAccess() || ! platform::hasWriteAccess (folder))
        return false;
    // The random part keeps the probe from meeting a file that is already there.
    return platform::writeProbeFile (folder, ".quorvane-write-" + juce::Uuid().toString());
}
} // namespace marrowick
