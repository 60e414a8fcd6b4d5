#include "app/Diagnostics.h"
#include "engine/RuntimeConnection.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// A runtime connection beside a fake executable folder, naming a state folder, a Library and a
// launcher in the test's own folder, and a registry that registers the launcher.
struct FakeConnection
{
    FakeConnection()
    {
        state.createDirectory();
        library.createDirectory();
        launcher.create();
        exe.createDirectory();
        juce::DynamicObject::Ptr o (new juce::DynamicObject());
        o->setProperty ("schemaVersion", 1);
        o->setProperty ("launcherPath", launcher.getFullPathName());
        o->setProperty ("stateDirectory", state.getFullPathName());
        o->setProperty ("libraryRoot", library.getFullPathName());
        o->setProperty ("existingLibrary", true);
        exe.getChildFile ("marrowick-runtime.json").replaceWithText (juce::JSON::toString (juce::var (o.get())));
        registry.replaceWithText (R"({"HKEY_CURRENT_USER\\Software\\Marrowick\\Engine\\": {"LauncherPath": ")"
                                  + launcher.getFullPathName() + "\"}}");
        marrowick::setExecutableFolderOverride (exe);
    }
    ~FakeConnection() { marrowick::setExecutableFolderOverride ({}); }

    juce::StringArray paths() const
    {
        return { temp.path(), state.getFullPathName(), library.getFullPathName(), launcher.getFullPathName(),
                 exe.getFullPathName(), juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                 juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName() };
    }

    qvtest::TempDir temp;
    juce::File state = temp / "state";
    juce::File library = temp / "library";
    juce::File launcher = temp / "E/launcher/launcher.exe";
    juce::File exe = temp / "exe";
    juce::File registry = temp / "registry.json";
    qvtest::ScopedEnvironment registryVariable { "MW_REGISTRY_FILE", registry.getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment local { "LOCALAPPDATA", (temp / "local").getFullPathName().toRawUTF8() };
};

// The report with its fixed phrases and yes/no pairs that hold a "/" taken out: what is left must hold no path.
juce::String withoutSlashPhrases (juce::String report)
{
    return report.replace ("readable/writable", "").replace ("connected/ready", "").replace (" / build ", "").replace ("yes/", "").replace ("no/", "");
}
} // namespace

TEST (Diagnostics, SafeReportHoldsNoLocalPathAndThePrivateOneDoes)
{
    FakeConnection connection;
    marrowick::SessionView view;
    view.connected = true;
    view.connection.engineVerified = true;
    const auto revision = juce::String::repeatedString ("ab", 20);

    const auto safe = marrowick::diagnosticsReport (false, view, revision);
    EXPECT_TRUE (safe.startsWith ("QUORVANE 1.0.5 / build " + revision + "\n")) << safe;
    EXPECT_TRUE (safe.contains ("Configuration: CONFIG_PARSED\n")) << safe;
    EXPECT_TRUE (safe.contains ("Registered launcher: PRESENT\n")) << safe;
    EXPECT_TRUE (safe.contains ("Engine connected/ready: yes/no\n")) << safe;
    EXPECT_TRUE (safe.contains ("Action: Retry engine connection.\n")) << safe;
    EXPECT_TRUE (safe.endsWith ("Restart required: no\n")) << safe;
    for (const auto& path : connection.paths())
        EXPECT_FALSE (safe.contains (path)) << path << "\n" << safe;
    EXPECT_FALSE (withoutSlashPhrases (safe).containsChar ('/')) << safe;

    const auto privateReport = marrowick::diagnosticsReport (true, view, revision);
    for (const auto& line : { "State: " + connection.state.getFullPathName(), "Local Library: " + connection.library.getFullPathName(),
                              "Saved launcher: " + connection.launcher.getFullPathName(),
                              "Registered launcher path: " + connection.launcher.getFullPathName(),
                              "Configuration path: " + connection.exe.getChildFile ("marrowick-runtime.json").getFullPathName() })
        EXPECT_TRUE (privateReport.contains (line + "\n")) << line << "\n" << privateReport;
}

TEST (Diagnostics, WithoutAConnectionFileTheReportSaysSoAndAsksForRepair)
{
    qvtest::TempDir temp;
    marrowick::setExecutableFolderOverride (temp.file());
    qvtest::ScopedEnvironment registry ("MW_REGISTRY_FILE", (temp / "none.json").getFullPathName().toRawUTF8());
    const auto report = marrowick::diagnosticsReport (false, {}, "0");
    marrowick::setExecutableFolderOverride ({});
    EXPECT_TRUE (report.contains ("Configuration: CONFIG_MISSING\n"));
    EXPECT_TRUE (report.contains ("State readable/writable: no/no\n"));
    EXPECT_TRUE (report.contains ("Saved launcher present: no\n"));
    EXPECT_TRUE (report.contains ("Registered launcher: NOT_REGISTERED\n"));
    EXPECT_TRUE (report.contains ("Action: Repair connection using the locally installed connection or choose your original workspace.\n"));
}

TEST (Diagnostics, EngineStageTakesTheFirstThatApplies)
{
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
    view.failureCode = "QUEUE_FULL";
    view.jobActive = true;
    view.unsavedChanges = true;
    EXPECT_EQ (marrowick::sessionDiagnosticsLines (view),
               "Engine verification running: no\n"
               "Engine connection stage: failed\n"
               "Engine failure code: QUEUE_FULL\n"
               "Job active: yes\n"
               "Unsaved session: yes\n"
               "Restart required: no\n");
}
