/*
 * Checks the text of the diagnostics report against a faked machine: a temporary folder stands in
 * for the executable folder, a JSON file for the registry, and environment variables point the
 * code at them. The report is built from those surroundings and from a SessionView filled in by
 * hand, so a test sets up its folders and variables first and keeps them in scope until its last
 * report is made. Two tests report the same view twice, with false for the safe form and true for
 * the private one, to show that local paths appear only in the second.
 */
#include "app/Diagnostics.h"
#include "engine/EngineTestSupport.h"
#include "engine/RuntimeConnection.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// A runtime connection beside a fake executable folder, naming a state folder, a Library and a
// launcher in the test's own folder, and a registry that registers the launcher.
struct FakeConnection
{
    // Runs after the members below are initialised, so the environment names the registry file
    // before the file exists. That is early enough, because the report is made only after
    // construction.
    FakeConnection()
    {
        qvtest::writeRuntimeConnection (workspace.file, workspace.launcher, workspace.state, workspace.library);
        // The raw string passes the doubled backslashes through as they are; they are JSON
        // escapes, so the parsed key holds single ones.
        registry.replaceWithText (R"({"HKEY_CURRENT_USER\\Software\\Marrowick\\Engine\\": {"LauncherPath": ")"
                                  + workspace.launcher.getFullPathName() + "\"}}");
    }

    // The places a report could give away. The real executable and the home folder are listed as
    // well, since a report could name those without reading the fake connection at all.
    juce::StringArray paths() const
    {
        return { workspace.temp.path(), workspace.state.getFullPathName(), workspace.library.getFullPathName(),
                 workspace.launcher.getFullPathName(), workspace.file.getParentDirectory().getFullPathName(),
                 juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                 juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName() };
    }

    // Declared first because the members below take their paths from it. Members are initialised
    // in this order and destroyed in reverse, so the workspace is also the last to go.
    qvtest::ConnectionWorkspace workspace;
    qvtest::ExecutableFolder executable { workspace.file.getParentDirectory() };
    juce::File registry = workspace.temp / "registry.json";
    qvtest::ScopedEnvironment registryVariable { "MW_REGISTRY_FILE", registry.getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment local { "LOCALAPPDATA", (workspace.temp / "local").getFullPathName().toRawUTF8() };
};

// The report with its fixed phrases and yes/no pairs that hold a "/" taken out: what is left must hold no path.
juce::String withoutSlashPhrases (juce::String report)
{
    // Taking out "yes/" and "no/" covers all four pairs: "Engine connected/ready: yes/no" shrinks
    // to "Engine : no", which holds no slash. A new phrase with a slash in the report has to be
    // added here, or the safe report test fails.
    return report.replace ("readable/writable", "").replace ("connected/ready", "").replace (" / build ", "").replace ("yes/", "").replace ("no/", "");
}
} // namespace

TEST (Diagnostics, SafeReportHoldsNoLocalPathAndThePrivateOneDoes)
{
    FakeConnection connection;
    marrowick::SessionView view;
    // Connected and verified but not ready: this is what the yes/no pair and the retry action
    // below come from.
    view.connected = true;
    view.connection.engineVerified = true;
    // Forty characters, to show that a long revision is printed whole.
    const auto revision = juce::String::repeatedString ("ab", 20);

    const auto safe = marrowick::diagnosticsReport (false, view, revision);
    EXPECT_TRUE (safe.startsWith ("QUORVANE 1.0.5 / build " + revision + "\n")) << safe;
    EXPECT_TRUE (safe.contains ("Configuration: CONFIG_PARSED\n")) << safe;
    EXPECT_TRUE (safe.contains ("Registered launcher: PRESENT\n")) << safe;
    EXPECT_TRUE (safe.contains ("Engine connected/ready: yes/no\n")) << safe;
    EXPECT_TRUE (safe.contains ("Action: Retry engine connection.\n")) << safe;
    EXPECT_TRUE (safe.endsWith ("Restart required: no\n")) << safe;
    // Looks for the known paths one by one, so a failure names the one that leaked; the slash
    // check after it also catches a path that is not in the list.
    for (const auto& path : connection.paths())
        EXPECT_FALSE (safe.contains (path)) << path << "\n" << safe;
    EXPECT_FALSE (withoutSlashPhrases (safe).containsChar ('/')) << safe;

    const auto privateReport = marrowick::diagnosticsReport (true, view, revision);
    const auto& w = connection.workspace;
    // The line break is part of the match, so the path must be whole and end its line.
    for (const auto& line : { "State: " + w.state.getFullPathName(), "Local Library: " + w.library.getFullPathName(),
                              "Saved launcher: " + w.launcher.getFullPathName(),
                              "Registered launcher path: " + w.launcher.getFullPathName(),
                              "Configuration path: " + w.file.getFullPathName() })
        EXPECT_TRUE (privateReport.contains (line + "\n")) << line << "\n" << privateReport;
}

TEST (Diagnostics, WithoutAConnectionFileTheReportSaysSoAndAsksForRepair)
{
    qvtest::TempDir temp;
    qvtest::ExecutableFolder executable (temp.file());
    // This file is not created, so the registry has no launcher to offer and the report must say
    // NOT_REGISTERED.
    qvtest::ScopedEnvironment registry ("MW_REGISTRY_FILE", (temp / "none.json").getFullPathName().toRawUTF8());
    const auto report = marrowick::diagnosticsReport (false, {}, "0");
    EXPECT_TRUE (report.contains ("Configuration: CONFIG_MISSING\n"));
    EXPECT_TRUE (report.contains ("State readable/writable: no/no\n"));
    EXPECT_TRUE (report.contains ("Saved launcher present: no\n"));
    EXPECT_TRUE (report.contains ("Registered launcher: NOT_REGISTERED\n"));
    EXPECT_TRUE (report.contains ("Action: Repair connection using the locally installed connection or choose your original workspace.\n"));
}

// Started as the run command starts it: the environment names the launcher and the state folder and
// there is no connection file. The report gives their state, not the missing saved connection's,
// and says why no repair is offered; only the private report names their paths.
TEST (Diagnostics, EnvironmentLauncherAndStateFolderAreReportedAsTheirs)
{
    qvtest::TempDir temp;
    qvtest::ExecutableFolder executable (temp.file());
    qvtest::StandinInstallation engine;
    const auto state = temp / "ClientState";
    // Creating the Library also creates the state folder above it, so both readable/writable pairs
    // can be yes/yes.
    ASSERT_TRUE (state.getChildFile ("Library").createDirectory());
    const auto launcher = engine / "launcher/launcher.exe";
    qvtest::ScopedEnvironment registry ("MW_REGISTRY_FILE", (temp / "none.json").getFullPathName().toRawUTF8());
    qvtest::ScopedEnvironment launcherVariable ("MW_LAUNCHER_PATH", launcher.getFullPathName().toRawUTF8());
    qvtest::ScopedEnvironment stateVariable ("MW_CLIENT_STATE_DIR", state.getFullPathName().toRawUTF8());
    marrowick::SessionView view;
    view.connected = view.ready = view.connection.engineVerified = true;

    const auto report = marrowick::diagnosticsReport (false, view, "0");
    // Each entry is one report line matched up to its line break. The last entry is two adjacent
    // literals that the language joins into one.
    for (const auto* line : { "Configuration: MW_CLIENT_STATE_DIR (saved connection CONFIG_MISSING, not used)",
                              "State readable/writable (MW_CLIENT_STATE_DIR): yes/yes",
                              "Local Library readable/writable (MW_CLIENT_STATE_DIR): yes/yes",
                              "Engine launcher: MW_LAUNCHER_PATH (ENGINE_FOLDER_PRESENT)",
                              "Engine candidates: not searched (MW_LAUNCHER_PATH)",
                              "Action: Connection ready. Repair is not offered while MW_LAUNCHER_PATH and MW_CLIENT_STATE_DIR set the "
                              "connection; unset them and restart QUORVANE to repair the saved connection." })
        EXPECT_TRUE (report.contains (juce::String (line) + "\n")) << line << "\n" << report;
    // The line break in the first entry matters: CONFIG_MISSING is expected inside the parentheses
    // of the configuration line, and only a line that ends with it would present the unused saved
    // connection as the one in use.
    for (const auto* misleading : { "CONFIG_MISSING\n", "State readable/writable: no/no", "ENGINE_FOLDER_MISSING", "Saved launcher present" })
        EXPECT_FALSE (report.contains (misleading)) << misleading << "\n" << report;
    for (const auto& path : { launcher.getFullPathName(), state.getFullPathName() })
        EXPECT_FALSE (report.contains (path)) << report;

    const auto privateReport = marrowick::diagnosticsReport (true, view, "0");
    // The variable names stand in both reports; the values they hold may appear only here.
    for (const auto& line : { "State (MW_CLIENT_STATE_DIR): " + state.getFullPathName(),
                              "Engine launcher (MW_LAUNCHER_PATH): " + launcher.getFullPathName() })
        EXPECT_TRUE (privateReport.contains (line + "\n")) << line << "\n" << privateReport;

    // Only the launcher from the environment, with a saved connection in use: a relative one is invalid.
    qvtest::ScopedEnvironment noState ("MW_CLIENT_STATE_DIR", nullptr);
    // Declared after launcherVariable, so it is undone first and the earlier value is back before
    // that one is undone in turn.
    qvtest::ScopedEnvironment relative ("MW_LAUNCHER_PATH", "launcher/launcher.exe");
    // With ready off the action changes from "Connection ready" to a retry, and as the state
    // variable is gone, the text names one variable and says "unset it" instead of "unset them".
    view.ready = false;
    const auto launcherOnly = marrowick::diagnosticsReport (false, view, "0");
    EXPECT_TRUE (launcherOnly.contains ("Configuration: CONFIG_MISSING\n")) << launcherOnly;
    EXPECT_TRUE (launcherOnly.contains ("Engine launcher: MW_LAUNCHER_PATH (INVALID)\n")) << launcherOnly;
    EXPECT_TRUE (launcherOnly.contains ("Action: Retry engine connection. Repair is not offered while MW_LAUNCHER_PATH sets the "
                                        "connection; unset it and restart QUORVANE to repair the saved connection.\n"))
        << launcherOnly;
}

TEST (Diagnostics, EngineStageTakesTheFirstThatApplies)
{
    // The first row sets every flag and a failure code, so it passes only if verifying is looked
    // at before the rest. The second keeps an old failure code beside connecting, which must hide
    // it while a new attempt runs. The last has nothing set and falls through to offline.
    const struct
    {
        const char* what;
        bool verifying, connecting, ready, connected;
        const char* failure;
        const char* stage;
    } cases[] {
        { "verifying wins", true, true, true, true, "X", "verifying" },
        { "connecting despite an old failure", false, true, false, false, "ENGINE_START_FAILED", "connecting" },
        { "ready", false, false, true, true, "", "ready" },
        { "failed", false, false, false, false, "ENGINE_START_FAILED", "failed" },
        { "model loading", false, false, false, true, "", "model-loading" },
        { "offline", false, false, false, false, "", "offline" },
    };
    for (const auto& c : cases)
    {
        marrowick::SessionView view;
        view.verifying = c.verifying;
        view.connecting = c.connecting;
        view.ready = c.ready;
        view.connected = c.connected;
        view.failureCode = c.failure;
        EXPECT_EQ (marrowick::engineConnectionStage (view), c.stage) << c.what;
    }
}

TEST (Diagnostics, SessionLinesInTheirOrder)
{
    marrowick::SessionView view;
    // With no connection flag set, the failure code alone makes the stage "failed".
    view.failureCode = "QUEUE_FULL";
    view.jobActive = true;
    view.unsavedChanges = true;
    // Compares the whole text, so a line added, dropped or moved fails, as does a missing final
    // line break.
    EXPECT_EQ (marrowick::sessionDiagnosticsLines (view),
               "Engine verification running: no\n"
               "Engine connection stage: failed\n"
               "Engine failure code: QUEUE_FULL\n"
               "Job active: yes\n"
               "Unsaved session: yes\n"
               "Restart required: no\n");
}
