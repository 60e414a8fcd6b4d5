// The preview run armed by the run host in the real application on the stand-in engine: the exit
// code, the three proofs and the captures the run left, with and without a source in the saved
// session; and a run whose engine never became ready.
#include "RunCaptures.h"
#include "RunHostFixture.h"

#include "session/GenerationSourceAnalysis.h"
#include "session/OptionDrafts.h"
#include "session/SavedSessionStorage.h"
#include "standin/StandinFixture.h"
#include "visual/VisualTestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

using namespace std::chrono_literals;

namespace
{
class PreviewRunHost : public apptest::RunHostFixture
{
protected:
    // The program starts the stand-in engine through its launcher.
    apptest::HostSetup withEngine()
    {
        apptest::HostSetup env;
        env.withLauncher = true;
        env.environment = { { "LOCALAPPDATA", engine.localAppData.getFullPathName().toStdString() },
                    { "XDG_RUNTIME_DIR", (engine.temp / "xdg-runtime").getFullPathName().toStdString() },
                    { "ORVEX_STANDIN_FAULTS", "idleSec=30" },
                    { "MW_LAUNCHER_PATH", engine.folder.getChildFile ("launcher/launcher.exe").getFullPathName().toStdString() } };
        return env;
    }

    // A saved session whose BRAXEL source is a 2 s WAV of the test's own.
    void saveSessionWithSource()
    {
        const auto wav = temp / "sources/tone.wav";
        wav.getParentDirectory().createDirectory();
        {
            juce::AudioBuffer<float> buffer (1, 88200);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (0, i, 0.4f * (float) std::sin (i * 0.03));
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::FileOutputStream (wav), 44100.0, 1, 16, {}, 0));
            ASSERT_NE (writer, nullptr);
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        }
        auto analysed = marrowick::analyseSourceWav (wav);
        ASSERT_FALSE (analysed.failed());
        marrowick::SessionView state;
        state.source = analysed.value();
        state.source.title = "tone.wav";
        state.options.operation = "inpaint";
        marrowick::setSource (state.options, state.source);
        juce::var drafts (new juce::DynamicObject());
        marrowick::saveModeDraft (drafts, state.options, state.source);
        marrowick::SavedSessionStorage storage;
        stateFolder().createDirectory();
        ASSERT_TRUE (storage.save (stateFolder(), state, {}, drafts).wasOk());
    }

    // Exit 0, the three proofs passed, every capture of its named size and not blank.
    void expectPassedRun (const apptest::HostRun& run, const juce::File& output, int captures)
    {
        engine.rememberEngine();
        ASSERT_TRUE (run.exitCode.has_value()) << "the run did not end; " << run.lastStatus();
        EXPECT_EQ (*run.exitCode, 0) << run.stderrText;
        const auto connection = juce::JSON::parse (output.getChildFile ("connection-proof.json"));
        EXPECT_EQ (connection["ready"], juce::var (true));
        EXPECT_EQ (connection["stateDirectory"].toString(), stateFolder().getFullPathName());
        EXPECT_EQ (connection["libraryRoot"].toString(), stateFolder().getChildFile ("Library").getFullPathName());
        EXPECT_EQ (connection["stateEnvironmentOverride"], juce::var (true));
        EXPECT_EQ (connection["launcherEnvironmentOverride"], juce::var (true));
        // No runtime connection file lies beside the host.
        EXPECT_EQ (connection["launcherPath"].toString(), "");
        for (const auto* name : { "navigation-proof.json", "interaction-proof.json" })
        {
            const auto text = output.getChildFile (name).loadFileAsString();
            EXPECT_EQ (juce::JSON::parse (text)["passed"], juce::var (true)) << name << ": " << text;
        }
        const auto names = apptest::pngNamesIn (output);
        EXPECT_EQ (names.size(), captures) << names.joinIntoString (" ");
        apptest::expectCaptures (output, names);
    }

    qvtest::LaunchableInstallation engine;
};
} // namespace

TEST_F (PreviewRunHost, OnTheStandinEngineItWritesItsProofsAndEighteenCaptures)
{
    const auto output = temp / "out/preview";
    const auto run = arm ("preview", output, 150s, withEngine());
    ASSERT_NO_FATAL_FAILURE (expectPassedRun (run, output, 18));
    EXPECT_FALSE (apptest::pngNamesIn (output).contains ("inpaint-editor-1920x1080.png"));
}

TEST_F (PreviewRunHost, WithASourceInTheSavedSessionItAlsoCapturesTheSourceEditors)
{
    ASSERT_NO_FATAL_FAILURE (saveSessionWithSource());
    const auto output = temp / "out/preview-source";
    const auto run = arm ("preview", output, 150s, withEngine());
    ASSERT_NO_FATAL_FAILURE (expectPassedRun (run, output, 27));
    EXPECT_TRUE (apptest::pngNamesIn (output).contains ("continue-editor-1440x900.png"));
    qvtest::saveScreenshot (juce::ImageFileFormat::loadFrom (output.getChildFile ("continue-editor-1440x900.png")),
                            "preview-host-continue-editor-1440x900");
}

TEST_F (PreviewRunHost, WithoutAnEngineItRunsAfterTheFallbackAndRecordsThatTheEngineWasNotReady)
{
    const auto output = temp / "out/no-engine";
    // No launcher: the engine never becomes ready, and the run starts once 1200 ticks have passed.
    const auto run = arm ("preview", output, 180s);
    ASSERT_TRUE (run.exitCode.has_value()) << "the run did not end; " << run.lastStatus();
    const auto connection = juce::JSON::parse (output.getChildFile ("connection-proof.json"));
    EXPECT_EQ (connection["ready"], juce::var (false));
    EXPECT_EQ (connection["launcherEnvironmentOverride"], juce::var (false));
    // The engine's readiness is a recorded fact, not a check: the navigation check and the
    // interaction run need no engine, and with both passed the run ends with 0.
    EXPECT_EQ (juce::JSON::parse (output.getChildFile ("navigation-proof.json"))["passed"], juce::var (true));
    EXPECT_EQ (juce::JSON::parse (output.getChildFile ("interaction-proof.json"))["passed"], juce::var (true));
    EXPECT_EQ (*run.exitCode, 0) << run.stderrText;
    EXPECT_EQ (apptest::pngNamesIn (output).size(), 18);
    // The fallback: the request was still standing after 60 s of ticks.
    int mostTicks = 0;
    for (const auto& line : juce::StringArray::fromLines (run.stderrText))
        if (line.contains ("previewRunTickCount="))
            mostTicks = std::max (mostTicks, line.fromLastOccurrenceOf ("previewRunTickCount=", false, false).getIntValue());
    EXPECT_GE (mostTicks, 1000) << run.lastStatus();
}
