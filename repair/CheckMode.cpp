#include "repair/CheckMode.h"

#include "core/AtomicWrite.h"
#include "engine/ClientFolders.h"
#include "engine/EngineFileChecks.h"
#include "engine/EngineInstallation.h"
#include "engine/StrictJson.h"
#include "platform/FolderRules.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"
#include "engine/ConnectionFingerprint.h"
#include "repair/LibraryRootReader.h"
#include "repair/ToolMessages.h"

#include <algorithm>

namespace marrowick::repair_tool
{
namespace
{
using platform::foldersOverlap;
using platform::IdentifiedFolder;
using platform::identifyFolder;
using platform::pathsEqual;

// The folder a path names, with links resolved where it exists, so that two spellings of one
// place compare equal.
juce::File resolvedFolder (const juce::File& folder)
{
    const auto resolved = platform::finalPath (folder);
    return resolved == juce::File() ? folder : resolved;
}

// Whether writing `target` would replace `protectedFile` or a file inside `protectedFolder`.
bool replaces (const juce::File& target, const juce::File& protectedFile)
{
    if (protectedFile == juce::File())
        return false;
    return pathsEqual (target, protectedFile)
           || (target.getFileName() == protectedFile.getFileName()
               && pathsEqual (resolvedFolder (target.getParentDirectory()), resolvedFolder (protectedFile.getParentDirectory())));
}

bool liesIn (const juce::File& target, const juce::File& protectedFolder)
{
    if (protectedFolder == juce::File())
        return false;
    const auto folder = resolvedFolder (protectedFolder);
    const auto parent = resolvedFolder (target.getParentDirectory());
    return target.isAChildOf (protectedFolder) || pathsEqual (parent, folder) || parent.isAChildOf (folder);
}

// The files this mode reads or that belong to the connection and the engine.
bool isProtectedTarget (const juce::File& target, const ToolRun& run)
{
    const auto engineRoot = run.registeredLauncher.getParentDirectory().getParentDirectory();
    if (replaces (target, run.runtimeFile) || replaces (target, run.registeredLauncher)
        || replaces (target, engineRoot.getChildFile (orvex::configPath))
        || liesIn (target, engineFolderFromLauncher (run.registeredLauncher)))
        return true;
    if (! run.saved.valid)
        return false;
    return replaces (target, run.saved.launcherPath) || liesIn (target, engineFolderFromLauncher (run.saved.launcherPath))
           || replaces (target, run.saved.stateDirectory.getChildFile (sessionFileName));
}

// Writes the whole text as UTF-8 through a temporary file that then replaces the target (the
// application's scheme, core/AtomicWrite.h). Only a file (or a link to a file, which is replaced,
// not followed) is ever replaced: a folder named as a result or report must survive.
bool writeText (const juce::File& target, const juce::String& text)
{
    const auto attributes = platform::readAttributes (target);
    if (! attributes.missing && ! attributes.isRegularFile && ! attributes.isReparsePoint)
        return false;
    // Unix line ends, as the framework's text writer gave them: every CR dropped.
    auto bytes = text.toStdString();
    bytes.erase (std::remove (bytes.begin(), bytes.end(), '\r'), bytes.end());
    return replaceWithBytes (target, bytes.data(), bytes.size());
}

bool sameFolder (const IdentifiedFolder& a, const IdentifiedFolder& b)
{
    return a.wasOk() && b.wasOk() && pathsEqual (a.path, b.path) && a.identity == b.identity;
}

bool isRoot (const juce::File& folder) { return folder.getParentDirectory() == folder; }

// The "sharedLibraryRoot" member of the runtime file as written, when it has one.
juce::var sharedRootMember (const juce::File& runtimeFile, bool& present)
{
    present = false;
    juce::String text;
    juce::var parsed;
    if (! readSmallTextFile (runtimeFile, 1, maxRuntimeConnectionBytes, text) || ! parseStrictJson (text, parsed))
        return {};
    const auto* object = parsed.getDynamicObject();
    if (object == nullptr || ! object->hasProperty ("sharedLibraryRoot"))
        return {};
    present = true;
    return object->getProperty ("sharedLibraryRoot");
}

class Check
{
public:
    explicit Check (const ToolRun& r) : run (r), saved (r.saved) {}

    int operator()()
    {
        const auto& resultArgument = run.arguments[3];
        const auto& reportArgument = run.arguments[4];
        if ((platform::isAbsolutePathText (resultArgument) && isProtectedTarget (juce::File (resultArgument), run))
            || (platform::isAbsolutePathText (reportArgument) && isProtectedTarget (juce::File (reportArgument), run)))
            return exit_code::failed;

        const int code = checkAll();
        if (code != exit_code::success)
            return code;
        if (reportArgument == noReport)
            return exit_code::success;
        if (! platform::isAbsolutePathText (reportArgument))
            return exit_code::failed;
        return writeText (juce::File (reportArgument), reportText()) ? exit_code::success : exit_code::failed;
    }

private:
    const ToolRun& run;
    const SavedConnection& saved;
    IdentifiedFolder state, library, application, engine, shared;
    juce::File configFile, configuredShared;
    juce::String configToken;

    // Writes the blamed path as the whole result file and answers the code; a result file that
    // cannot be written does not change the code.
    int blame (const juce::File& path, int code) const
    {
        const auto& argument = run.arguments[3];
        if (platform::isAbsolutePathText (argument))
            (void) writeText (juce::File (argument), path.getFullPathName());
        return code;
    }

    bool identityMatches (const juce::File& savedFolder, const juce::String& savedIdentity, const IdentifiedFolder& found) const
    {
        return savedIdentity.isEmpty()
               || (identifyFolder (savedFolder, false).wasOk() && folderIdentity (found.path) == savedIdentity);
    }

    int checkAll()
    {
        if (! saved.valid || ! saved.existingLibrary)
            return blame (run.runtimeFile, exit_code::connectionFile);
        if (! pathsEqual (saved.launcherPath, run.registeredLauncher) || ! saved.launcherAvailable)
            return blame (saved.launcherPath, exit_code::engine);
        if (! (state = identifyFolder (saved.stateDirectory, true)).wasOk())
            return blame (saved.stateDirectory, exit_code::stateFolder);
        if (! (library = identifyFolder (saved.libraryRoot, true)).wasOk())
            return blame (saved.libraryRoot, exit_code::libraryFolder);
        const auto session = platform::readAttributes (state.path.getChildFile (sessionFileName));
        if (! session.missing
            && ! (session.isRegularFile && platform::hasWriteAccess (state.path.getChildFile (sessionFileName))))
            return blame (saved.stateDirectory, exit_code::stateFolder);
        if (! identityMatches (saved.stateDirectory, saved.stateIdentity, state))
            return blame (saved.stateDirectory, exit_code::stateFolder);
        if (! identityMatches (saved.libraryRoot, saved.libraryIdentity, library))
            return blame (saved.libraryRoot, exit_code::libraryFolder);
        const auto engineRoot = run.registeredLauncher.getParentDirectory().getParentDirectory();
        if (! (application = identifyFolder (run.applicationFolder, false)).wasOk()
            || ! (engine = identifyFolder (engineRoot, false)).wasOk())
            return blame (run.runtimeFile, exit_code::connectionFile);

        configFile = engineRoot.getChildFile (orvex::configPath);
        configToken = connectionFingerprint (configFile);
        const auto reading = readLibraryRoot (configFile);
        configuredShared = reading.root;
        if (! reading.wasOk())
            return blame (configuredShared != juce::File() ? configuredShared : configFile, exit_code::sharedLibrary);
        shared = identifyFolder (configuredShared, true);
        if (! shared.wasOk() || ! shared.path.hasReadAccess() || isRoot (shared.path))
            return blame (configuredShared, exit_code::sharedLibrary);

        bool present = false;
        const auto member = sharedRootMember (run.runtimeFile, present);
        if (present)
        {
            if (! member.isString() || ! platform::isAbsolutePathText (member.toString()))
                return blame (run.runtimeFile, exit_code::sharedLibrary);
            if (! sameFolder (identifyFolder (juce::File (member.toString()), true), shared))
                return blame (juce::File (member.toString()), exit_code::sharedLibrary);
        }
        if (saved.sharedLibraryIdentity.isNotEmpty()
            && (! pathsEqual (saved.sharedLibraryRoot, configuredShared) || folderIdentity (shared.path) != saved.sharedLibraryIdentity))
            return blame (saved.sharedLibraryRoot, exit_code::sharedLibrary);
        for (const auto* other : { &state, &library, &application, &engine })
            if (foldersOverlap (shared.path, other->path))
                return blame (configuredShared, exit_code::sharedLibrary);
        if (shared.identity == state.identity || shared.identity == library.identity)
            return blame (configuredShared, exit_code::sharedLibrary);

        if (isRoot (state.path) || isRoot (library.path) || state.identity == library.identity
            || state.path.isAChildOf (library.path))
            return blame (saved.libraryRoot, exit_code::libraryFolder);
        for (const auto* folder : { &state, &library })
            for (const auto* other : { &application, &engine })
                if (foldersOverlap (folder->path, other->path))
                    return blame (saved.libraryRoot, exit_code::libraryFolder);

        if (platform::probeWritable (state.path).failed())
            return blame (saved.stateDirectory, exit_code::stateFolder);
        if (platform::probeWritable (library.path).failed())
            return blame (saved.libraryRoot, exit_code::libraryFolder);

        // Again after the probes: a folder swapped or a file edited meanwhile is caught.
        if (! sameFolder (identifyFolder (saved.stateDirectory, true), state))
            return blame (saved.stateDirectory, exit_code::stateFolder);
        if (! sameFolder (identifyFolder (saved.libraryRoot, true), library))
            return blame (saved.libraryRoot, exit_code::libraryFolder);
        if (! sameFolder (identifyFolder (configuredShared, true), shared) || connectionFingerprint (configFile) != configToken)
            return blame (configuredShared, exit_code::sharedLibrary);
        if (connectionFingerprint (run.runtimeFile) != run.connectionToken)
            return blame (run.runtimeFile, exit_code::connectionFile);
        return exit_code::success;
    }

    juce::String reportText() const
    {
        juce::DynamicObject::Ptr report (new juce::DynamicObject());
        report->setProperty ("library", library.path.getFullPathName());
        report->setProperty ("shared", shared.path.getFullPathName());
        report->setProperty ("sharedConfigured", configuredShared.getFullPathName());
        report->setProperty ("launcher", run.registeredLauncher.getFullPathName());
        report->setProperty ("connectionToken", run.connectionToken);
        report->setProperty ("configToken", configToken);
        report->setProperty ("libraryIdentity", folderIdentity (library.path));
        report->setProperty ("sharedIdentity", folderIdentity (shared.path));
        return juce::JSON::toString (juce::var (report.get()), true);
    }
};
} // namespace

int runCheckMode (const ToolRun& run)
{
    return Check (run)();
}
} // namespace marrowick::repair_tool
