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

bool verifyRuntimeIntegrity (const juce::File& installation, const ShouldCancel& cancel, bool mayDeleteCaches,
                             juce::String& message)
{
    const auto& values = engineBuildValues();
    return verifyRuntimeIntegrity (installation, cancel, mayDeleteCaches, message, values.runtimeFileCount,
                                   values.runtimeListDigest);
}

bool verifyRuntimeIntegrity (const juce::File& installation, const ShouldCancel& cancel, bool mayDeleteCaches,
                             juce::String& message, int expectedFileCount, const juce::String& expectedListDigest)
{
    namespace msg = runtime_integrity_messages;
    RuntimeFileList files;
    if (! collectRuntimeFiles (installation, cancel, files))
        return false;
    if ((int) files.hashed.size() != expectedFileCount)
        return false;
    for (const auto& cache : files.generatedCaches)
        if (files.hashed.count (cache.second) == 0)
            return false; // a cache of a file that is not part of the package
    const auto digest = runtimeListDigest (files, cancel);
    if (digest.isEmpty() || digest != expectedListDigest)
        return false;
    if (files.generatedCaches.empty())
        return true;

    if (! mayDeleteCaches)
    {
        message = msg::requireRecovery;
        return false;
    }
    platform::NamedLock lock (orvex::startupLockName); // released and closed on every way out
    if (! lock.open())
    {
        message = msg::lockUnavailable;
        return false;
    }
    if (! lock.tryEnter() || ! isEngineIdle (installation))
    {
        message = msg::needRecovery;
        return false;
    }
    for (const auto& cache : files.generatedCaches)
    {
        if (cancelRequested (cancel) || ! isEngineIdle (installation) || ! deleteCache (installation, cache.first))
        {
            message = msg::recoveryIncomplete;
            return false;
        }
    }
    return verifyRuntimeIntegrity (installation, cancel, false, message, expectedFileCount, expectedListDigest);
}
} // namespace marrowick
