/*
 * Checks the text report that describes the saved connection, the registered launcher and the
 * places where an engine or another connection might be found. Every test builds its surroundings
 * in a temporary tree and redirects the environment and the executable folder into it, so that the
 * report does not depend on the machine. The form with paths is compared line by line with an
 * expected text, and the form without them is derived from it by dropping the path lines. The last
 * test varies one condition at a time and looks at single lines.
 */
#include "engine/ConnectionDiagnostics.h"

#include "ConnectionRepairScene.h"
#include "engine/RepairCandidates.h"
#include "platform/PathAttributes.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace marrowick;
using enginetest::RepairScene;

namespace
{
const juce::String buildId = "0123456789abcdef0123456789abcdef01234567";

// The report's surroundings inside one temporary tree: the executable's folder, the local
// application data folder and the registry file.
struct ReportPlaces : RepairScene
{
    // The order of the members matters: both environment variables are set from these paths, so
    // the paths must be initialised first. The folder tree itself comes from the base, which is
    // ready before any member.
    juce::File local = temp / "local";
    juce::File registry = temp / "registry.json";
    qvtest::ScopedEnvironment localVariable { "LOCALAPPDATA", local.getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment registryVariable { "MW_REGISTRY_FILE", registry.getFullPathName().toRawUTF8() };
    // Held by pointer so that a test can end this redirection and start another in the middle of
    // its run.
    std::unique_ptr<qvtest::ExecutableFolder> executable = std::make_unique<qvtest::ExecutableFolder> (exe);

    juce::File defaultEngineFolder() const { return local.getChildFile ("Programs/Drovelin/OrvexEngine"); }
    juce::File installedFile() const { return local.getChildFile ("Programs/Drovelin/Quorvane/marrowick-runtime.json"); }

    // Reads the registry file, replaces the entry for one key and writes everything back, so
    // entries under other keys survive. Values previously stored under the same key are dropped,
    // not merged.
    void registerValues (const juce::String& key, const juce::NamedValueSet& values) const
    {
        const auto parsed = juce::JSON::parse (registry.loadFileAsString());
        // A missing or empty registry file does not parse to an object, so the first call starts a
        // new one. The var made when writing holds a reference to it and releases it afterwards.
        auto* keys = parsed.isObject() ? parsed.getDynamicObject() : new juce::DynamicObject();
        auto* entry = new juce::DynamicObject();
        for (const auto& v : values)
            entry->setProperty (v.name, v.value);
        keys->setProperty (key, juce::var (entry));
        registry.replaceWithText (juce::JSON::toString (juce::var (keys)));
    }

    void registerLauncher (const juce::String& path) const
    {
        juce::NamedValueSet values;
        values.set ("LauncherPath", path);
        values.set ("LauncherProtocolVersion", 1);
        registerValues (orvex::registryKey, values);
    }
};

// Ends every line with a newline, the last one included, as the report does.
juce::String lines (std::initializer_list<juce::String> list)
{
    juce::String text;
    for (const auto& line : list)
        text << line << "\n";
    return text;
}

// The private report without the lines that carry paths.
juce::String withoutPathLines (const juce::String& report)
{
    juce::StringArray kept;
    // Drops indented lines, which hold candidate paths, and lines whose label up to the first
    // colon and space is listed. "Registered launcher path: " is therefore removed while
    // "Registered launcher: STALE" stays.
    for (const auto& line : juce::StringArray::fromLines (report.trimEnd()))
        if (! line.startsWith ("  ")
            && ! juce::StringArray { "Registered launcher path: ", "Executable: ", "Configuration path: ", "State: ",
                                     "Local Library: ", "Saved launcher: " }
                     .contains (line.upToFirstOccurrenceOf (": ", true, false)))
            kept.add (line);
    return kept.joinIntoString ("\n") + "\n";
}
} // namespace

TEST (ConnectionDiagnostics, NoRuntimeFileAsksForARepair)
{
    ReportPlaces p;
    const auto expected = lines ({ "QUORVANE 1.0.5 / build " + buildId,
                                   "Configuration: CONFIG_MISSING",
                                   "Executable directory writable: yes",
                                   "State readable/writable: no/no",
                                   "Local Library readable/writable: no/no",
                                   "Saved launcher present: no",
                                   "Registered launcher: NOT_REGISTERED",
                                   "Engine fully verified in this session: no",
                                   "Engine connected/ready: no/no",
                                   "Engine candidate 1: ENGINE_FOLDER_MISSING",
                                   "Installed connection candidate 1: MISSING",
                                   "Action: Repair connection using the locally installed connection or choose your original workspace." });
    // The first argument selects the form with paths. With nothing saved or registered, one
    // default engine folder and one default installed connection are still listed as candidates.
    EXPECT_EQ (connectionDiagnosticsReport (false, false, false, false, buildId), expected);
}

TEST (ConnectionDiagnostics, PrivateFormNamesEveryPathTheSafeFormNone)
{
    ReportPlaces p;
    p.makeWorkspace();
    p.save (p.connection());
    const auto deleted = p.temp / "Deleted/launcher/launcher.exe";
    // The path is registered but no file is created there, which makes the launcher STALE. Its
    // folder two levels up, Deleted, still appears as engine candidate 2, between the saved engine
    // and the default folder.
    p.registerLauncher (deleted.getFullPathName());
    // The report prints the running program's path in the form finalPath gives, so the expected
    // line goes through the same call.
    const auto executable = platform::finalPath (juce::File::getSpecialLocation (juce::File::currentExecutableFile));

    const auto report = connectionDiagnosticsReport (true, true, true, false, buildId);
    const auto expected = lines ({ "QUORVANE 1.0.5 / build " + buildId,
                                   "Configuration: CONFIG_PARSED",
                                   "Executable directory writable: yes",
                                   "State readable/writable: yes/yes",
                                   "Local Library readable/writable: yes/yes",
                                   "Saved launcher present: yes",
                                   "Registered launcher: STALE",
                                   "Registered launcher path: " + deleted.getFullPathName(),
                                   "Engine fully verified in this session: yes",
                                   "Engine connected/ready: yes/no",
                                   "Executable: " + executable.getFullPathName(),
                                   "Configuration path: " + p.runtimeFile.getFullPathName(),
                                   "State: " + p.state.getFullPathName(),
                                   "Local Library: " + p.library.getFullPathName(),
                                   "Saved launcher: " + p.verification.launcherFile.getFullPathName(),
                                   "Engine candidate 1: ENGINE_FOLDER_PRESENT",
                                   "  " + p.engine.getFullPathName(),
                                   "Engine candidate 2: ENGINE_FOLDER_MISSING",
                                   "  " + (p.temp / "Deleted").getFullPathName(),
                                   "Engine candidate 3: ENGINE_FOLDER_MISSING",
                                   "  " + p.defaultEngineFolder().getFullPathName(),
                                   "Installed connection candidate 1: MISSING",
                                   "  " + p.installedFile().getFullPathName(),
                                   "Action: Retry engine connection." });
    EXPECT_EQ (report, expected);

    const auto safe = connectionDiagnosticsReport (false, true, true, false, buildId);
    EXPECT_EQ (safe, withoutPathLines (report));
    // This does not rely on withoutPathLines: it would also catch a path that slipped into a line
    // which that helper keeps.
    for (const auto& path : { p.temp.path(), p.engine.getFullPathName(), executable.getParentDirectory().getFullPathName() })
        EXPECT_FALSE (safe.contains (path)) << path;
    EXPECT_FALSE (safe.contains ("\n  "));
}

TEST (ConnectionDiagnostics, StatesOfTheRegisteredLauncherAndInstalledConnections)
{
    ReportPlaces p;
    // The runtime file itself, found as an installed one, is not listed.
    p.executable.reset();
    p.executable = std::make_unique<qvtest::ExecutableFolder> (p.installedFile().getParentDirectory());
    p.installedFile().getParentDirectory().createDirectory();
    juce::NamedValueSet install;
    // The installer's entry leads to a second runtime file below Installed. It becomes candidate 1
    // because the default installed file is now the program's own.
    install.set ("InstallLocation", (p.temp / "Installed").getFullPathName());
    p.registerValues (installerUninstallKey(), install);
    p.makeWorkspace();
    auto o = p.connection();
    // With its launcher pointing at a missing file, the installed connection is reported as
    // INCOMPLETE instead of MISSING.
    o->setProperty ("launcherPath", (p.temp / "gone/launcher.exe").getFullPathName());
    RepairScene::save (o, p.temp / "Installed/marrowick-runtime.json");

    struct Case
    {
        juce::String registered, state;
    };
    (p.temp / "present.exe").create();
    // A blank path counts as no registration, a relative one is INVALID, and an absolute path to
    // an existing file is PRESENT.
    for (const auto& c : { Case { "  ", "NOT_REGISTERED" }, Case { "relative/launcher.exe", "INVALID" },
                           Case { (p.temp / "present.exe").getFullPathName(), "PRESENT" } })
    {
        SCOPED_TRACE (c.registered);
        // Overwrites the launcher entry of the round before; the installer's entry stays, so the
        // candidate checked below is the same in each round.
        p.registerLauncher (c.registered);
        const auto report = connectionDiagnosticsReport (true, false, false, false, buildId);
        EXPECT_TRUE (report.contains ("\nRegistered launcher: " + c.state + "\n")) << report;
        EXPECT_EQ (report.contains ("Registered launcher path: "), c.state == "PRESENT") << report;
        EXPECT_TRUE (report.contains ("\nInstalled connection candidate 1: INCOMPLETE\n  "
                                      + (p.temp / "Installed/marrowick-runtime.json").getFullPathName() + "\n"))
            << report;
        EXPECT_FALSE (report.contains ("Installed connection candidate 2"));
    }

    // Each flag of the saved connection leads to its own action.
    p.save (p.connection(), p.installedFile());
    // Verification comes before the connection flags: the last two are true here, but the engine
    // has not been verified, so the action is still to locate it.
    EXPECT_TRUE (connectionDiagnosticsReport (false, false, true, true, buildId).endsWith ("\nAction: Locate the approved ORVEX installation.\n"));
    EXPECT_TRUE (connectionDiagnosticsReport (false, true, true, true, buildId).endsWith ("\nAction: Connection ready.\n"));
    // The three flags stay true, yet the action changes: a missing library folder outranks a ready
    // engine.
    p.library.deleteRecursively();
    EXPECT_TRUE (connectionDiagnosticsReport (false, true, true, true, buildId)
                     .endsWith ("\nAction: Restore original drive/folders or locate existing workspace.\n"));
}
