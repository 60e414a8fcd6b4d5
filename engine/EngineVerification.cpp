/*
 * Decides whether a folder holds the expected engine build, going from quick checks of the folder,
 * programs and settings to the hashing of model and runtime files. The settings step also fills in
 * the relocated configuration and the shared Library, which starting the engine and saving its
 * location use later. The model check works in both directions: each manifest entry must match a
 * file, and each listed file must have an entry.
 */
#include "engine/EngineVerification.h"

#include "engine/EngineBuildValues.h"
#include "engine/EngineConfig.h"
#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "engine/RuntimeIntegrity.h"
#include "engine/StrictJson.h"
#include "core/ContentId.h"
#include "platform/ExecutableImage.h"
#include "platform/PathAttributes.h"

#include <set>

namespace marrowick
{
namespace
{
constexpr juce::int64 maxManifestBytes = 1048576;

// Works on a copy and keeps the folders found so far, so a caller can still see what was examined.
// Clearing the launcher makes isSuccessful() false.
EngineVerification failed (EngineVerification v, const juce::String& message)
{
    v.launcherFile = juce::File();
    v.verified = false;
    v.message = message;
    return v;
}
} // namespace

bool verifyModelAssets (const juce::File& installation, const ShouldCancel& cancel)
{
    const auto& values = engineBuildValues();
    return verifyModelAssets (installation, cancel, values.manifestSha256, values.manifestEntries);
}

bool verifyModelAssets (const juce::File& installation, const ShouldCancel& cancel,
                        const juce::String& expectedManifestSha256, int expectedEntries)
{
    const auto manifest = installation.getChildFile (orvex::manifestPath);
    // The size is checked first so that an oversized file is not hashed.
    if (! isInsideFolder (manifest, installation) || inspectPath (manifest, false).size > maxManifestBytes)
        return false;
    // The digest is compared before parsing, so the entries below come from a manifest whose
    // digest matched.
    if (fileSha256 (manifest, cancel) != expectedManifestSha256)
        return false;
    juce::String text;
    juce::var parsed;
    if (! readSmallTextFile (manifest, 1, maxManifestBytes, text) || ! parseStrictJson (text, parsed))
        return false;
    const auto* entries = parsed["files"].getArray();
    if (entries == nullptr || entries->size() != expectedEntries)
        return false;

    // The manifest lies inside "assets" and so turns up in the listing; without this entry it
    // would count as an unnamed file.
    std::set<juce::String> expected { orvex::manifestPath };
    const auto assets = installation.getChildFile (orvex::assetsFolder);
    for (const auto& entry : *entries)
    {
        if (cancelRequested (cancel))
            return false;
        const auto& path = entry["path"];
        const auto& sha = entry["sha256"];
        const auto& size = entry["size"];
        if (! path.isString() || ! sha.isString() || ! isJsonInteger (size))
            return false;
        // Checked before the path is joined, because getChildFile follows ".." and accepts
        // absolute paths, either of which could lead out of "assets".
        if (! isSafeRelativePath (path.toString()) || ! isContentId (sha.toString()))
            return false;
        const auto file = assets.getChildFile (path.toString());
        if (! isInsideFolder (file, installation) || inspectPath (file, false).size != (juce::int64) size)
            return false;
        if (fileSha256 (file, cancel) != sha.toString())
            return false;
        // Stored relative to the installation to match the listing: "adapters/full-v1.safetensors"
        // becomes "assets/adapters/full-v1.safetensors".
        expected.insert (juce::String (orvex::assetsFolder) + "/" + path.toString());
    }

    juce::Array<juce::File> listed;
    if (! listRegularFiles (installation, assets, listed, cancel))
        return false;
    for (const auto& file : listed)
        if (expected.erase (relativePathWithSlashes (file, installation)) == 0)
            return false; // a file the manifest does not name
    // Each listed file has removed its own name, so a name left over is a file that the listing
    // did not contain.
    return expected.empty();
}

EngineVerification verifyEngineFolder (const juce::File& folder, const ShouldCancel& cancel, bool mayDeleteCaches)
{
    namespace msg = engine_verification_messages;
    EngineVerification v;
    v.selectedFolder = folder;
    if (folder.getFullPathName().isEmpty())
        return failed (v, msg::noFolder);
    if (! isRealDirectory (folder))
        return failed (v, msg::notReal);
    // Set only after the folder has proved real; the two failures above leave it empty.
    v.engineFolder = folder;

    const auto launcher = folder.getChildFile (orvex::launcherPath);
    if (! isInsideFolder (launcher, folder))
        return failed (v, msg::protectedFiles);
    // A program this system cannot run is no usable build either.
    for (const char* program : { orvex::launcherPath, orvex::runtimePythonPath, orvex::qcPythonPath })
        if (! platform::isX64Executable (folder.getChildFile (program)) || ! platform::isExecutableFile (folder.getChildFile (program)))
            return failed (v, msg::notX64);
    if (! readEngineConfig (folder, v.relocatedConfig, &v.sharedLibraryRoot))
        return failed (v, msg::settings);
    if (! verifyModelAssets (folder, cancel))
        return failed (v, msg::models);
    // The integrity check's own message is preferred to the general one, and locateEngine searches
    // it for the word "generated".
    if (const auto runtime = verifyRuntimeIntegrity (folder, cancel, mayDeleteCaches); runtime.failed())
        return failed (v, runtime.getErrorMessage().isNotEmpty() ? runtime.getErrorMessage() : juce::String (msg::runtime));
    // Asked once more so that a cancel arriving during the last step does not end in success.
    if (cancelRequested (cancel))
        return failed (v, msg::cancelled);

    // The launcher is set only here, after all steps, since a set launcher with an empty message
    // is what counts as success.
    v.launcherFile = launcher;
    v.verified = true;
    v.message.clear();
    return v;
}
} // namespace marrowick
