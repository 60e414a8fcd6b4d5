// The LAB engine run armed by the run host on the stand-in engine: CREATE -> REVIEW -> ADD AS
// TRACK with the engine's two candidates, and the deadline when the engine stops mid-run. Its
// snapshots go to build/screenshots/lab-engine/<theme>/.
#include "RunHostFixture.h"

#include "core/ContentId.h"
#include "standin/StandinFixture.h"

using namespace std::chrono_literals;

namespace
{
class LabEngineRun : public apptest::RunHostFixture
{
protected:
    // Extra faults are appended after a comma: "dieAfterVariant=1" gives
    // "idleSec=30,dieAfterVariant=1", and no faults give plain "idleSec=30". The idle limit is
    // thus kept in every run.
    apptest::HostSetup onEngine (const std::string& faults = {}) const
    {
        apptest::HostSetup setup;
        setup.withLauncher = true;
        setup.environment = { { "LOCALAPPDATA", engine.localAppData.getFullPathName().toStdString() },
                              { "XDG_RUNTIME_DIR", (engine.temp / "xdg-runtime").getFullPathName().toStdString() },
                              { "ORVEX_STANDIN_FAULTS", "idleSec=30" + (faults.empty() ? std::string() : "," + faults) },
                              { "MW_LAUNCHER_PATH", engine.folder.getChildFile ("launcher/launcher.exe").getFullPathName().toStdString() } };
        return setup;
    }

    // Must be called before arm, which is not told the theme; the preferences file is the only
    // place this test states it. The file is replaced whole, so nothing of the previous theme
    // stays.
    void useTheme (const char* appearance)
    {
        (temp / "state").createDirectory();
        (temp / "state/ui-preferences.json")
            .replaceWithText (juce::String ("{\"schema\":\"marrowick.ui_preferences.v1\",\"appearance\":\"") + appearance + "\"}\n");
    }

    // A member rather than a local of onEngine, because the setup carries only paths into it and
    // the folders must still exist while the run goes on.
    qvtest::LaunchableInstallation engine;
};

// Three steps of the run, each in two window sizes. A snapshot that is renamed or added in the run
// has to be changed here too, or it is not checked and kept.
const juce::StringArray snapshotNames { "lab-engine-create-1920x1080.png", "lab-engine-create-1280x800.png",
                                        "lab-engine-review-1920x1080.png", "lab-engine-review-1280x800.png",
                                        "lab-engine-added-1920x1080.png", "lab-engine-added-1280x800.png" };
} // namespace

TEST_F (LabEngineRun, CreatesReviewsAndAddsATrackThroughTheEngineInBothThemes)
{
    for (const auto* theme : { "light", "dark" })
    {
        SCOPED_TRACE (theme);
        useTheme (theme);
        // One folder per theme, so the dark pass cannot pass on a report or pictures left by the
        // light one.
        const auto output = temp / ("out/" + juce::String (theme));
        const auto run = arm ("engine", output, 240s, onEngine());
        ASSERT_TRUE (run.exitCode.has_value()) << "the run did not end; " << run.lastStatus();
        EXPECT_EQ (*run.exitCode, 0) << run.stderrText;

        const auto report = juce::JSON::parse (output.getChildFile ("lab-engine-proof.json"));
        // Keys are compared as one joined string, so their order counts as well as their names.
        EXPECT_EQ (apptest::keysOf (report).joinIntoString (","),
                   "candidateIds,bounceSha256,bouncePeak,passed,message,failures,engineStatus,engineError,elapsedSec");
        EXPECT_EQ (report["passed"], juce::var (true)) << report["failures"].toString().toStdString();
        EXPECT_EQ (report["message"].toString(), "CREATE -> REVIEW -> ADD AS TRACK through the GUI and the engine");
        EXPECT_EQ (report["failures"].toString(), "");
        EXPECT_EQ (report["candidateIds"].size(), 2);
        // A peak above 1e-4 of full scale, about -80 dB, shows that the bounce is not silent.
        EXPECT_GT ((double) report["bouncePeak"], 1e-4);
        EXPECT_GT ((double) report["elapsedSec"], 0.0);

        // The bounce is in the project's renders, unsaved project or not.
        const auto projects = (temp / "lab-root").findChildFiles (juce::File::findDirectories, false, "Engine Create*");
        ASSERT_FALSE (projects.isEmpty());
        bool bounced = false;
        // Both themes share the lab-root folder, so the second pass may find the first one's
        // project as well. One project whose render has the reported hash is enough.
        for (const auto& project : projects)
            bounced = bounced || marrowick::sha256OfFile (project.getChildFile ("renders/engine-create.wav")) == report["bounceSha256"].toString();
        EXPECT_TRUE (bounced);

        const auto kept = juce::File (QV_BINARY_DIR "/screenshots/lab-engine").getChildFile (theme);
        (void) kept.createDirectory();
        for (const auto& name : snapshotNames)
        {
            // A missing picture is noted without ending the loop, so the others are still checked
            // and copied.
            EXPECT_TRUE (output.getChildFile (name).existsAsFile()) << name;
            (void) output.getChildFile (name).copyFileTo (kept.getChildFile (name));
        }
    }
}

TEST_F (LabEngineRun, AnEngineThatStopsMidRunEndsInTheDeadlineReport)
{
    // The engine ends after its first candidate, so the two never arrive; the request is placed
    // as if the run had been going for all but 20 s of its 600 s.
    auto setup = onEngine ("dieAfterVariant=1");
    // This comes to 580000 ms already gone, which leaves the run 20 s. The 120 s given to arm is
    // longer, so the run's own deadline comes first and it can still write its report.
    setup.alreadyElapsedMs = 600000.0 - 20000.0;
    const auto output = temp / "out/stopped";
    const auto run = arm ("engine", output, 120s, setup);
    ASSERT_TRUE (run.exitCode.has_value()) << "the run did not end; " << run.lastStatus();
    EXPECT_EQ (*run.exitCode, 1) << run.stderrText;
    const auto report = juce::JSON::parse (output.getChildFile ("lab-engine-proof.json"));
    // The candidate and bounce keys of a passing run are absent, as the run never got that far.
    EXPECT_EQ (apptest::keysOf (report).joinIntoString (","), "passed,message,failures,engineStatus,engineError,elapsedSec");
    EXPECT_EQ (report["passed"], juce::var (false));
    // Only the start is compared, which fixes the step where the run stood and leaves the rest of
    // the text free.
    EXPECT_TRUE (report["message"].toString().startsWith ("Deadline exceeded at step 2: ")) << report["message"].toString();
    // The time counted in advance is part of this figure: 580 s plus the 20 s really waited takes
    // it past 600.
    EXPECT_GT ((double) report["elapsedSec"], 600.0);
}
