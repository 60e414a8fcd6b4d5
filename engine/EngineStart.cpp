/*
 * Provides a running engine for a verified installation, either by accepting the one named in the
 * discovery record or by running the launcher. A record of a live engine leads to reuse or
 * refusal, and the launcher is run only if there is no record or its process is gone. A launch
 * gets its own run folder with the relocated configuration, an adjusted environment and a
 * deadline. The launcher's reply counts only if it names the same discovery file that was checked
 * at the beginning.
 */
#include "engine/EngineStart.h"

#include "engine/DiscoveryRecord.h"
#include "engine/EngineBuildValues.h"
#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "engine/StrictJson.h"
#include "platform/ChildProgram.h"
#include "platform/DurableFiles.h"
#include "platform/Environment.h"
#include "platform/PathRules.h"
#include "platform/Processes.h"
#include "platform/RunFolders.h"

#include <mutex>

namespace marrowick
{
namespace
{
namespace msg = engine_start_messages;

EngineStartResult failure (const juce::String& code, const juce::String& message)
{
    EngineStartResult r;
    r.code = code;
    r.message = message;
    return r;
}

// `result` is filled in for `reused` and `refused`, and left untouched for `stale`.
enum class Reuse
{
    stale,   // no live engine: start one
    reused,
    refused
};

// Step 3: the engine that the discovery record names, when it is alive.
Reuse checkRunningEngine (const EngineVerification& verification, const juce::File& discovery, EngineStartResult& result)
{
    const auto record = readDiscoveryObject (discovery);
    const auto& pid = record["pid"];
    // The range is checked before a ProcessId is made. A pid of 0, a negative one or one above the
    // largest value refuses the start, because it leaves open whether an engine is alive.
    if (! isJsonInteger (pid) || (juce::int64) pid <= 0 || (juce::int64) pid > platform::ProcessId::largestValue())
    {
        result = failure ("ORVEX_BUSY", msg::stateUnverifiable);
        return Reuse::refused;
    }
    const platform::ProcessId processId ((juce::int64) pid);
    const auto state = platform::processState (processId);
    if (state == platform::ProcessState::gone)
        return Reuse::stale;
    // A state that is neither gone nor running is no proof that the engine ended, so no second one
    // is started beside it.
    if (state != platform::ProcessState::running)
    {
        result = failure ("ORVEX_BUSY", msg::processUnverifiable);
        return Reuse::refused;
    }
    const auto image = platform::processImagePath (processId);
    if (image.isEmpty() && platform::processState (processId) == platform::ProcessState::gone)
        return Reuse::stale; // it ended between the two questions
    // A live pid does not show which program it belongs to. The image must be this installation's
    // runtime Python, `codeHash` must be text equal to the built-in digest, and the full record
    // must pass its own reading. One mismatch is enough to refuse.
    const auto engine = verification.engineFolder.getChildFile (orvex::runtimePythonPath);
    if (image.isEmpty() || ! platform::pathsEqual (juce::File (image), engine)
        || record["codeHash"].toString() != engineBuildValues().engineCodeDigest || ! record["codeHash"].isString()
        || readDiscoveryRecord (discovery).failed())
    {
        result = failure ("ORVEX_BUSY", msg::otherEngine);
        return Reuse::refused;
    }
    result = {};
    result.started = true;
    result.discoveryFile = discovery;
    return Reuse::reused;
}

// Step 4: a new private run folder with the relocated configuration and an empty "numba" folder.
juce::File prepareRunFolder (const EngineVerification& verification)
{
    const auto folder = platform::createRunFolder (orvex::runFolderPrefix);
    if (folder == juce::File())
        return {};
    const auto config = folder.getChildFile (orvex::runConfigName);
    // Line ends are first reduced to "\n" and then all widened to "\r\n". Without the first step,
    // an existing "\r\n" would become "\r\r\n".
    const auto text = verification.relocatedConfig.replace ("\r\n", "\n").replace ("\n", "\r\n").toStdString();
    // The configuration is written only once the "numba" folder exists; if either step fails, the
    // caller gets an empty folder and reports ORVEX_CONFIG.
    if (! folder.getChildFile (orvex::runNumbaFolder).createDirectory()
        || ! platform::writeFileFlushed (config, text.data(), text.size(), true))
        return {};
    return folder;
}

// The launcher's environment: this program's own, with the engine's variables set and MW_RUN_DIR removed.
std::map<std::string, std::string> launcherEnvironment (const juce::File& runFolder, const juce::File& engineFolder)
{
    // Starting from a copy means that inherited values of the engine's variables are replaced for
    // the launcher while this process keeps its own.
    auto environment = platform::currentEnvironment();
    environment[orvex::envEngineConfig] = runFolder.getChildFile (orvex::runConfigName).getFullPathName().toStdString();
    environment[orvex::envAssetRoot] = engineFolder.getChildFile (orvex::assetsFolder).getFullPathName().toStdString();
    environment.erase (orvex::envRunDir);
    environment[orvex::envNumbaCacheDir] = runFolder.getChildFile (orvex::runNumbaFolder).getFullPathName().toStdString();
    // Selects the Numba locator that follows NUMBA_CACHE_DIR, so compiled code is cached in the
    // run folder.
    environment[orvex::envNumbaLocator] = "UserProvidedCacheLocator";
    environment[orvex::envHfOffline] = "1";
    environment[orvex::envTransformersOffline] = "1";
    // Keeps Python from writing .pyc files into the installation, whose runtime folders are listed
    // and hashed by the integrity check.
    environment[orvex::envNoBytecode] = "1";
    return environment;
}

std::mutex startLock; // one engine start at a time in this process

// The reply limit is in characters; a character takes at most 4 bytes of UTF-8.
constexpr size_t launcherOutputBytes = 4 * (size_t) orvex::maxLauncherReplyChars + 4;
} // namespace

juce::File engineDiscoveryFile()
{
    const auto localAppData = platform::environmentValue ("LOCALAPPDATA");
    if (! platform::isAbsolutePathText (localAppData))
        return {};
    return juce::File (localAppData).getChildFile (orvex::discoveryPath);
}

EngineStartResult startEngine (const EngineVerification& verification, const juce::String& clientId, const ShouldCancel& cancel)
{
    return startEngine (verification, clientId, cancel, std::chrono::milliseconds (60000));
}

// Each failure carries a code and a message. A result with `started` set carries the discovery
// file, whether the engine was reused or launched.
EngineStartResult startEngine (const EngineVerification& verification, const juce::String& clientId,
                               const ShouldCancel& cancel, std::chrono::milliseconds deadline)
{
    if (! verification.isSuccessful())
        return failure ("ORVEX_NOT_VERIFIED", verification.message);
    const auto discovery = engineDiscoveryFile();
    if (discovery == juce::File())
        return failure ("ORVEX_RUN_DIR", msg::runDir);

    const auto existing = inspectPath (discovery, false);
    // A folder at this path is treated like a missing record and leads to a normal start.
    if (existing.exists && ! existing.isDirectory)
    {
        EngineStartResult result;
        if (checkRunningEngine (verification, discovery, result) != Reuse::stale)
            return result;
    }

    const auto runFolder = prepareRunFolder (verification);
    if (runFolder == juce::File())
        return failure ("ORVEX_CONFIG", msg::config);

    platform::ChildProgramRequest launcher;
    // The first argument is the program itself, so the command reads: launcher.exe start --client,
    // followed by the client id.
    launcher.arguments = { verification.launcherFile.getFullPathName().toStdString(), orvex::launcherStartArgument,
                           orvex::launcherClientArgument, clientId.toStdString() };
    launcher.environment = launcherEnvironment (runFolder, verification.engineFolder);
    launcher.workingDirectory = runFolder;
    // The limit is 4 * 16384 + 4 = 65540 bytes. Even at 4 bytes per character that is 16385
    // characters, one more than a reply may have, so cut-off output can be rejected without
    // decoding it.
    launcher.outputLimit = launcherOutputBytes;
    launcher.deadline = deadline;
    launcher.shouldStop = [&cancel] { return cancelRequested (cancel); };
    platform::ChildProgramResult run;
    {
        // Held for the launcher's whole run, so starts from several threads follow one another.
        // The block ends before the reply is parsed.
        const std::lock_guard<std::mutex> hold (startLock);
        run = platform::runChildProgram (launcher);
    }
    // Tested before `finished`, so that a launcher that could not be started is not reported as a
    // timeout. A cancel and a passed deadline share the code START_TIMEOUT.
    if (! run.started)
        return failure ("ENGINE_START_FAILED", msg::launchFailed);
    if (! run.finished)
        return failure ("START_TIMEOUT", msg::timeout); // killed at the deadline or on the cancel

    // Output beyond the byte limit is certainly too long for a reply: pass on a text that says so.
    auto reply = run.outputTruncated
                     ? parseLauncherReply (juce::String::repeatedString (" ", orvex::maxLauncherReplyChars + 1), run.exitCode)
                     : parseLauncherOutput (run.output, run.exitCode);
    // A failed reply already has the parser's code and message, so it is passed on as it is.
    if (! reply.started)
        return reply;
    // The next start looks for a running engine at `discovery`, so an engine recorded elsewhere
    // would not be found there.
    if (! platform::pathsEqual (reply.discoveryFile, discovery))
        return failure ("ORVEX_DISCOVERY", msg::discovery);
    return reply;
}
} // namespace marrowick
