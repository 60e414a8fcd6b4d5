// The LAB run chain armed by the run host: the render, device, Library drop and sourcing runs on
// the virtual audio device, ending in the LAB proof run. Its snapshots go to
// build/screenshots/lab-chain/<theme>/.
#include "RunCaptures.h"
#include "RunHostFixture.h"

#include "core/ContentId.h"

#include <cmath>
#include <iostream>

using namespace std::chrono_literals;

namespace
{
// The files the chain leaves in its output folder, besides "inputs" and lab-proof.json.
juce::StringArray chainFiles()
{
    juce::StringArray files { "two-clip-bounce.wav", "two-clip-bounce.wav.provenance.json", "five-lane-bounce.wav",
                              "five-lane-bounce.wav.provenance.json", "lab-rename-dialog.png", "lab-drop-ghost-1920x1080.png",
                              "lab-inserted-sources-1920x1080.png" };
    for (const auto* name : { "lab-empty", "lab-two-clips", "lab-five-tracks", "lab-nine-tracks-scrolled", "lab-missing-media",
                              "lab-render-card", "lab-bounce-in-place", "lab-add-create", "lab-review", "lab-add-library",
                              "lab-add-renders", "lab-add-files" })
        for (const auto* size : { "-1920x1080.png", "-1440x900.png", "-1280x800.png" })
            files.add (juce::String (name) + size);
    // The proof run's end and its appearance captures, once per theme.
    for (const auto* page : { "play", "braxel", "library" })
        files.add (juce::String (page) + "-with-lab-tab-1920x1080.png");
    for (const auto* theme : { "light", "dark" })
    {
        files.addArray (apptest::appearanceSizedCaptures (theme));
        files.addArray (apptest::appearanceOtherCaptures (theme, true));
    }
    return files;
}

// What a whole passing chain counts: its runs' checks, then those of the proof run's stages.
constexpr int chainChecks = 16 + 9 + 3 + 7 + 222;

const juce::StringArray fixtureNames { "metallic_hit.wav", "sub_impact.wav", "texture_bed.wav", "tail_reverb.wav", "air_layer.wav" };

class LabChainRun : public apptest::RunHostFixture
{
protected:
    void useTheme (const char* appearance)
    {
        (temp / "state").createDirectory();
        (temp / "state/ui-preferences.json")
            .replaceWithText (juce::String ("{\"schema\":\"marrowick.ui_preferences.v1\",\"appearance\":\"") + appearance + "\"}\n");
    }

    // The chain's PNGs where the screenshots of the tests are kept.
    static void keepSnapshots (const juce::File& output, const juce::String& theme)
    {
        const auto folder = juce::File (QV_BINARY_DIR "/screenshots/lab-chain").getChildFile (theme);
        (void) folder.createDirectory();
        for (const auto& png : output.findChildFiles (juce::File::findFiles, false, "*.png"))
            (void) png.copyFileTo (folder.getChildFile (png.getFileName()));
    }

    std::map<juce::String, juce::String> fixtureHashes (const juce::File& output)
    {
        std::map<juce::String, juce::String> hashes;
        for (const auto& name : fixtureNames)
            hashes[name] = marrowick::sha256OfFile (output.getChildFile ("inputs").getChildFile (name));
        return hashes;
    }
};
} // namespace

TEST_F (LabChainRun, RunsThroughTheProofRunWithItsReportFixturesAndSnapshotsInBothThemes)
{
    const auto output = temp / "out/chain";
    useTheme ("light");
    const auto run = arm ("lab", output, 300s);
    ASSERT_TRUE (run.exitCode.has_value()) << "the chain did not end; " << run.lastStatus();
    keepSnapshots (output, "light");

    const auto report = juce::JSON::parse (output.getChildFile ("lab-proof.json"));
    // Every stage is built and passed: the report holds the keys of a passing run, in its order,
    // with no "notBuilt" list and no status the reverse steps keep only when they fail.
    EXPECT_EQ (apptest::keysOf (report).joinIntoString (","),
               "sources,liveFiveLanePlayback,mixerDeviceBenchmark,effectsDeviceBenchmark,stemFrames,projectFrames,contrast,"
               "renderedText,accentButtonText,renderedTextMeasured,passed,checks,failures,fiveLaneBounceSha256,fiveLaneFrames,"
               "fiveLanePeak");
    EXPECT_EQ (*run.exitCode, 0) << report["failures"].toString() << "\n" << run.stderrText;
    EXPECT_EQ (report["passed"], juce::var (true));
    EXPECT_EQ (report["failures"].toString(), "");
    // The chain's runs make 16 + 9 + 3 + 7 checks; the proof run's stages add theirs.
    EXPECT_EQ ((int) report["checks"], chainChecks) << "a stage made more or fewer checks than it has";
    std::cout << "LAB chain: " << (int) report["checks"] << " checks in " << run.seconds << " s" << std::endl;

    // The two device benchmarks measured each buffer size on the virtual device.
    for (const auto* key : { "mixerDeviceBenchmark", "effectsDeviceBenchmark" })
    {
        const auto* runs = report[key]["runs"].getArray();
        ASSERT_NE (runs, nullptr) << key;
        ASSERT_EQ (runs->size(), 3) << key;
        for (const auto& sweep : *runs)
        {
            EXPECT_GT ((juce::int64) sweep["callbacks"], 5) << key;
            for (const auto* figure : { "deviceRate", "p50ms", "p95ms", "p99ms", "maxMs", "budgetMs" })
                EXPECT_TRUE (std::isfinite ((double) sweep[figure]) && (double) sweep[figure] >= 0.0) << key << " " << figure;
        }
    }

    // The five-lane bounce as the render run made it.
    EXPECT_EQ (report["fiveLaneBounceSha256"].toString(), marrowick::sha256OfFile (output.getChildFile ("five-lane-bounce.wav")));
    EXPECT_GT ((juce::int64) report["fiveLaneFrames"], 0);
    EXPECT_GT ((double) report["fiveLanePeak"], 0.0);

    // The appearance run's findings: a palette report per theme, light first, and the audit's tally.
    const auto* contrast = report["contrast"].getArray();
    ASSERT_NE (contrast, nullptr);
    ASSERT_EQ (contrast->size(), 2);
    EXPECT_EQ ((*contrast)[0]["appearance"].toString(), "light");
    EXPECT_EQ ((*contrast)[1]["appearance"].toString(), "dark");
    EXPECT_GT ((int) report["renderedTextMeasured"], 40);
    ASSERT_NE (report["renderedText"].getArray(), nullptr);
    EXPECT_EQ (report["accentButtonText"].getArray()->size(), 0);
    // Light again at the end, saved only in the run's own state folder.
    EXPECT_EQ (juce::JSON::parse (temp / "state/ui-preferences.json")["appearance"].toString(), "light")
        << (temp / "state/ui-preferences.json").loadFileAsString();
    EXPECT_FALSE ((temp / "home").findChildFiles (juce::File::findFiles, true, "ui-preferences.json").size() > 0);

    // The source records name the fixtures as written.
    const auto* sources = report["sources"].getArray();
    ASSERT_NE (sources, nullptr);
    ASSERT_EQ (sources->size(), 5);
    for (int i = 0; i < 5; ++i)
    {
        const auto& record = (*sources)[i];
        EXPECT_EQ (apptest::keysOf (record).joinIntoString (","), "file,sha256,sampleRate,channels");
        EXPECT_EQ (record["file"].toString(), fixtureNames[i]);
        EXPECT_EQ (record["sha256"].toString(), marrowick::sha256OfFile (output.getChildFile ("inputs").getChildFile (fixtureNames[i])));
        EXPECT_EQ ((int) record["sampleRate"], i == 1 ? 48000 : 44100);
        EXPECT_EQ ((int) record["channels"], i == 1 ? 1 : 2);
    }

    // The muted five-lane playback ran on the virtual device.
    const auto playback = report["liveFiveLanePlayback"];
    EXPECT_EQ (apptest::keysOf (playback).joinIntoString (","),
               "status,callbacksDuringRun,blockSize,deviceRate,callbackMsP50,callbackMsP95,callbackMsP99,callbackMsP999,callbackMsMax,note");
    EXPECT_EQ (playback["status"].toString(), "Virtual output / 48000 Hz / 256 frames");
    EXPECT_GT ((int) playback["callbacksDuringRun"], 20);
    EXPECT_LE ((double) playback["callbackMsP50"], (double) playback["callbackMsMax"]);

    for (const auto& name : chainFiles())
        EXPECT_TRUE (output.getChildFile (name).existsAsFile()) << name;
    // The asset the device run moved away is back in its project; the refused bounce left nothing.
    EXPECT_FALSE (output.getChildFile ("removed-asset.moved").exists());
    EXPECT_FALSE (output.getChildFile ("must-not-exist.wav").exists());
    const auto fiveLane = (temp / "lab-root").findChildFiles (juce::File::findDirectories, false, "Impact Construction*");
    ASSERT_EQ (fiveLane.size(), 1);
    EXPECT_EQ (fiveLane[0].getChildFile ("assets").findChildFiles (juce::File::findFiles, false, "*.wav").size(), 5);

    // Armed again into the same folder, in the dark theme: the fixtures are the same bytes, the
    // files are the same set, each replaced rather than appended to.
    const auto hashes = fixtureHashes (output);
    const auto bounceHash = marrowick::sha256OfFile (output.getChildFile ("two-clip-bounce.wav"));
    const auto before = qvtest::snapshotFolder (output, false);
    useTheme ("dark");
    const auto again = arm ("lab", output, 300s);
    ASSERT_TRUE (again.exitCode.has_value()) << "the second chain did not end; " << again.lastStatus();
    keepSnapshots (output, "dark");
    EXPECT_EQ (fixtureHashes (output), hashes);
    const auto after = qvtest::snapshotFolder (output, false);
    std::set<std::string> namesBefore, namesAfter;
    for (const auto& entry : before)
        namesBefore.insert (entry.first);
    for (const auto& entry : after)
        namesAfter.insert (entry.first);
    EXPECT_EQ (namesAfter, namesBefore);
    // The bounces render the same fixtures: the same bytes again, not the first run's with more after them.
    EXPECT_EQ (marrowick::sha256OfFile (output.getChildFile ("two-clip-bounce.wav")), bounceHash);
}
