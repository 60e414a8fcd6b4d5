#include "engine/RuntimeIntegrity.h"

#include "engine/EngineBuildValues.h"
#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "platform/NamedLock.h"
#include "platform/PathRules.h"
#include "platform/Processes.h"

#include <optional>
#include <thread>


namespace marrowick
{
namespace
{
bool isEngineProcessName (const juce::String& name)
{
    const auto lower = name.toLowerCase();
    return lower.startsWith ("python") || lower == orvex::launcherFileName;
}

// The image path of a running process, empty when it cannot be read, or nothing when the process
// ended. Without a process handle a process can end between two questions, and an exiting process
// loses its image before it is gone, so an unreadable image is asked again for a short while.
std::optional<juce::String> imageOfRunningProcess (platform::ProcessId pid)
{
    for (int attempt = 0;; ++attempt)
    {
        const auto image = platform::processImagePath (pid);
        if (image.isNotEmpty())
            return image;
        if (platform::processState (pid) == platform::ProcessState::gone)
            return std::nullopt;
        if (attempt == 10)
            return juce::String();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

// Deletes one generated cache when it is still a plain file inside the installation.
bool deleteCache (const juce::File& installation, const juce::File& cache)
{
    if (! isInsideFolder (cache, installation))
        return false;
    const auto info = inspectPath (cache, false);
    if (! info.exists || info.isLink || info.isDirectory || ! info.isRegular)
        return false;
    if (! cache.deleteFile())
        return false;
    return ! inspectPath (cache, false).exists;
}
} // namespace

bool isEngineIdle (const juce::File& installation)
{
    const auto snapshot = platform::listProcesses();
    if (snapshot.status.failed())
        return false;
    for (const auto& process : snapshot.processes)
    {
        if (! isEngineProcessName (process.name))
            continue;
        const auto state = platform::processState (process.pid);
        if (state == platform::ProcessState::gone)
            continue;
        if (state != platform::ProcessState::running)
            return false;
        const auto image = imageOfRunningProcess (process.pid);
        if (! image)
            continue; // it ended meanwhile
        if (image->isEmpty())
            return false;
        const juce::File imageFile (*image);
        if (platform::pathsEqual (imageFile, installation) || platform::isPathInside (imageFile, installation))
            return false;
    }
    return true;
}

Verdict verifyRuntimeIntegrity (const juce::File& installation, const ShouldCancel& cancel, bool mayDeleteCaches)
{
    const auto& values = engineBuildValues();
    return verifyRuntimeIntegrity (installation, cancel, mayDeleteCaches, values.runtimeFileCount, values.runtimeListDigest);
}

Verdict verifyRuntimeIntegrity (const juce::File& installation, const ShouldCancel& cancel, bool mayDeleteCaches,
                                int expectedFileCount, const juce::String& expectedListDigest)
{
    namespace msg = runtime_integrity_messages;
    RuntimeFileList files;
    if (! collectRuntimeFiles (installation, cancel, files))
        return Verdict::fail();
    if ((int) files.hashed.size() != expectedFileCount)
        return Verdict::fail();
    for (const auto& cache : files.generatedCaches)
        if (files.hashed.count (cache.second) == 0)
            return Verdict::fail(); // a cache of a file that is not part of the package
    const auto digest = runtimeListDigest (files, cancel);
    if (digest.isEmpty() || digest != expectedListDigest)
        return Verdict::fail();
    if (files.generatedCaches.empty())
        return Verdict::ok();

    if (! mayDeleteCaches)
        return Verdict::fail (msg::requireRecovery);
    platform::NamedLock lock (orvex::startupLockName); // released and closed on every way out
    if (! lock.open())
        return Verdict::fail (msg::lockUnavailable);
    if (! lock.tryEnter() || ! isEngineIdle (installation))
        return Verdict::fail (msg::needRecovery);
    for (const auto& cache : files.generatedCaches)
        if (cancelRequested (cancel) || ! isEngineIdle (installation) || ! deleteCache (installation, cache.first))
            return Verdict::fail (msg::recoveryIncomplete);
    return verifyRuntimeIntegrity (installation, cancel, false, expectedFileCount, expectedListDigest);
}
} // namespace marrowick
