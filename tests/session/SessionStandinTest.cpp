// The session end to end: the real engine setup finds, verifies and starts the stand-in engine
// through its launcher, and the session generates, fetches and keeps sounds on it.
#include "SessionTestRig.h"

#include "session/EngineHttpClient.h"
#include "session/SessionEngineSetupServices.h"
#include "session/SoundCache.h"
#include "standin/StandinFixture.h"
#include "support/ScopedEnvironment.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

using namespace sessiontest;
using marrowick::SessionView;

namespace
{
// Joins an installation, its client environment and a rig into one running setup. Members are
// built in this order and destroyed in reverse, so the installation outlives both the environment
// made from it and the rig.
struct StandinSession
{
    qvtest::LaunchableInstallation engine;
    qvtest::StandinClientEnvironment client { engine };
    Rig rig;

    StandinSession()
    {
        // This runs in the constructor body, when the engine and client members already exist. The
        // values taken from the process are handed to the rig as overrides, so they must be set
        // before a test calls start.
        const auto fromProcess = marrowick::SessionEnvironment::fromProcess (marrowick::makeSessionEngineSetup(), nullptr);
        rig.setupOverride = fromProcess.setup;
        rig.stateFolderOverride = fromProcess.stateFolderOverride;
        rig.launcherPathOverride = fromProcess.launcherPathOverride;
        // The engine works in real time, so the session needs a clock that moves without the test
        // advancing it.
        rig.realClock = true;
        rig.useSavedSessionFile();
    }

    // The session ends first, while the installation still exists. Remembering the engine after
    // that also covers one the session started since the test last did so.
    ~StandinSession()
    {
        rig.session.reset();
        engine.rememberEngine();
    }

    juce::File stateFolder() const { return juce::File (rig.stateFolderOverride); }
};

// All three flags are needed: a connected engine may not be ready yet, and a connection attempt
// may still be under way.
bool connectedAndReady (const SessionView& v)
{
    return v.connected && v.ready && ! v.connecting;
}
} // namespace

// Follows sounds from generation to the cache, the Library, an exported file and a bounced render.
// The later steps use the four results left by the last round of the loop.
TEST (SessionStandin, ConnectGenerateAndKeep)
{
    StandinSession s;
    s.rig.start();
    ASSERT_TRUE (s.rig.waitForView (connectedAndReady, 60000)) << s.rig.views.back().userMessage;
    s.engine.rememberEngine();
    EXPECT_EQ (s.rig.views.back().statusLine, "Engine ready");
    EXPECT_TRUE (s.rig.views.back().failureCode.isEmpty());

    for (int variants : { 1, 4 })
    {
        const juce::String prompt = "dark kick " + juce::String (variants);
        s.rig.session->generate (prompt, 1.0, variants, {});
        // The result count also tells the rounds apart. The first job stays succeeded with one
        // result, so the second wait cannot end on it and needs four.
        ASSERT_TRUE (s.rig.waitForView ([&] (const SessionView& v) {
            return v.jobState == "succeeded" && ! v.jobActive && (int) v.braxelResults.size() == variants;
        }, 60000)) << s.rig.views.back().statusLine << " / " << s.rig.views.back().userMessage;
        for (const auto& item : s.rig.views.back().braxelResults)
        {
            juce::String message;
            // The artifact id serves as both the file name and the expected hash, so this checks
            // the stored bytes and not just that a file is there.
            EXPECT_TRUE (qvtest::succeeded (marrowick::verifyCachedAudio (marrowick::soundCacheFile (s.stateFolder(), item.artifactId), item.artifactId), message))
                << message;
            EXPECT_NEAR (item.duration, 1.0, 1e-3);
            EXPECT_EQ (item.channels, 2);
        }
    }

    // Index 2 exists because the last round asked for four variants. The id is copied since later
    // waits bring new views.
    const auto kept = s.rig.views.back().braxelResults[2].artifactId;
    s.rig.session->keepResult (kept);
    ASSERT_TRUE (s.rig.waitForView ([&] (const SessionView& v) {
        return std::any_of (v.libraryItems.begin(), v.libraryItems.end(), [&] (const auto& i) { return i.artifactId == kept; });
    }, 20000));

    // The kept sound exported: a copy proved equal to its identity; the same name again is refused.
    const auto exported = s.engine.temp / "exports/kept.wav";
    s.rig.session->exportResult (kept, exported);
    ASSERT_TRUE (s.rig.waitForView ([] (const SessionView& v) { return v.statusLine == "Exported WAV"; }, 20000))
        << s.rig.views.back().userMessage;
    juce::MemoryBlock copy;
    ASSERT_TRUE (exported.loadFileAsData (copy));
    // An id is the SHA-256 of the sound's bytes in hex, so hashing the exported file is enough to
    // prove the copy exact.
    EXPECT_EQ (juce::String (qvtest::sha256Hex (std::string (static_cast<const char*> (copy.getData()), copy.getSize()))), kept);
    s.rig.session->exportResult (kept, exported);
    ASSERT_TRUE (s.rig.waitForView ([] (const SessionView& v) {
        return v.userMessage == "Choose a new export filename; existing files are preserved.";
    }, 20000));

    // A render bounced to the Library comes back as a kept sound named by its bytes.
    const auto render = qvtest::wavBytes (2, 22050, 42);
    const auto renderFile = s.engine.temp / "renders/bounce.wav";
    ASSERT_TRUE (renderFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (renderFile.replaceWithData (render.data(), render.size()));
    // The expected id is computed from the bytes before the session sees the file, so the check
    // does not depend on what the session reports.
    const juce::String bounced (qvtest::sha256Hex (render));
    s.rig.session->bounceFileToLibrary (renderFile, "my_bounce", juce::var(), "lab-0123456789ab-bounce");
    ASSERT_TRUE (s.rig.waitForView ([&] (const SessionView& v) {
        // Both conditions are needed: the request id ties the outcome to this bounce, and the
        // Library entry shows that the sound has arrived there.
        return v.bounce.requestId == "lab-0123456789ab-bounce"
               && std::any_of (v.libraryItems.begin(), v.libraryItems.end(), [&] (const auto& i) { return i.artifactId == bounced; });
    }, 20000)) << s.rig.views.back().bounce.error;
    EXPECT_TRUE (s.rig.views.back().bounce.succeeded);
    EXPECT_EQ (s.rig.views.back().bounce.artifactId, bounced);
}

// Stops the engine under a connected session, waits until the loss is noticed, then connects again
// and compares the instance ids of the two engines.
TEST (SessionStandin, AnEngineThatDiesIsLostAndAReconnectStartsAnother)
{
    StandinSession s;
    s.rig.start();
    ASSERT_TRUE (s.rig.waitForView (connectedAndReady, 60000)) << s.rig.views.back().userMessage;
    s.engine.rememberEngine();
    // Taken before the stop, because the record read after the reconnect belongs to the next
    // engine.
    const auto firstInstance = s.engine.record()["instanceId"].toString();

    s.engine.stopEngines();
    // Only the prefix of the failure code is matched, so the test does not depend on which health
    // failure is seen first.
    ASSERT_TRUE (s.rig.waitForView ([] (const SessionView& v) { return ! v.connected && v.failureCode.startsWith ("HEALTH_HTTP_"); }, 20000))
        << s.rig.views.back().failureCode;
    EXPECT_EQ (s.rig.views.back().userMessage, "Engine stopped or instance changed. Connect to recover without resubmitting.");

    s.rig.session->connect();
    ASSERT_TRUE (s.rig.waitForView (connectedAndReady, 60000)) << s.rig.views.back().userMessage;
    // The new engine has to be remembered before its record is compared with the first instance.
    s.engine.rememberEngine();
    EXPECT_NE (s.engine.record()["instanceId"].toString(), firstInstance);
}

namespace
{
// The samples of a cached sound.
juce::AudioBuffer<float> samplesOf (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The reader takes over the released stream, and the true flag deletes the stream if it cannot
    // be opened as WAV. In that case the caller gets a buffer with no samples.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    return buffer;
}

// Generates with the options and waits for the one new result.
marrowick::SoundItem generateOne (Rig& rig, const juce::String& prompt, double seconds, const marrowick::GenerationOptions& options)
{
    // The earlier job may also have succeeded with one result, so only a changed job id shows that
    // the view belongs to this request.
    const auto before = rig.views.back().jobId;
    rig.session->generate (prompt, seconds, 1, options);
    const bool done = rig.waitForView ([&] (const SessionView& v) {
        return v.jobId != before && v.jobId.isNotEmpty() && v.jobState == "succeeded" && ! v.jobActive && v.braxelResults.size() == 1;
    }, 60000);
    // A fatal assertion cannot be used in a function that returns a value. A timeout is recorded
    // as a failure and the caller receives an empty item.
    EXPECT_TRUE (done) << rig.views.back().statusLine << " / " << rig.views.back().userMessage;
    return done ? rig.views.back().braxelResults[0] : marrowick::SoundItem();
}

// Turns stand-in fault switches on or off while it runs.
void setSwitches (qvtest::LaunchableInstallation& engine, const char* json)
{
    // Port and token are read from the record on every call, so the request goes to the engine
    // recorded at that moment.
    const auto record = engine.record();
    marrowick::EngineHttpClient client;
    client.setEndpoint ("http://127.0.0.1:" + record["port"].toString(), record["token"].toString());
    // A failed assertion here leaves only this helper; the calling test is marked failed but goes
    // on.
    ASSERT_EQ (client.sendPost ("/_standin/switches", juce::JSON::parse (json), 3000).status, 200);
}
} // namespace

// Makes one source sound and runs the three operations that build on it, comparing each outcome
// with the source samples held in memory.
TEST (SessionStandin, VariationInpaintAndContinueRespectTheSource)
{
    StandinSession s;
    s.rig.start();
    ASSERT_TRUE (s.rig.waitForView (connectedAndReady, 60000)) << s.rig.views.back().userMessage;
    s.engine.rememberEngine();

    const auto source = generateOne (s.rig, "metal hit", 2.0, {});
    // The samples are read from the cached file, so the source has to be in the cache before
    // anything can be compared.
    ASSERT_TRUE (source.cached);
    const auto original = samplesOf (source.file);

    marrowick::GenerationOptions inpaint;
    inpaint.operation = "inpaint";
    s.rig.session->changeGenerationOptions (inpaint, {});
    s.rig.session->chooseSourceArtifact (source.artifactId);
    ASSERT_TRUE (s.rig.waitForView ([&] (const SessionView& v) { return v.source.valid && v.source.artifactId == source.artifactId; }, 20000))
        << s.rig.views.back().userMessage;

    // The options are copied from the view because choosing the source filled in its details, such
    // as the duration used below. The same copy then serves all three operations.
    auto options = s.rig.views.back().options;
    // The engine trims what it makes: the region is placed inside the source as it came out.
    ASSERT_GT (options.sourceDurationSec, 0.25);
    // At 44100 frames a second the region from 0.1 to 0.2 seconds covers frames 4410 up to but not
    // including 8820, the bounds used in the loop.
    options.startSec = 0.1;
    options.endSec = 0.2;
    const auto painted = samplesOf (generateOne (s.rig, "metal hit", 2.0, options).file);
    ASSERT_EQ (painted.getNumSamples(), original.getNumSamples());
    int changedInside = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < painted.getNumSamples(); ++i)
        {
            // The comparison is exact: outside the region the samples must come through unchanged,
            // not merely close.
            const bool same = painted.getSample (c, i) == original.getSample (c, i);
            if (i < 4410 || i >= 8820)
                ASSERT_TRUE (same) << "frame " << i << " outside the region changed";
            else
                changedInside += same ? 0 : 1;
        }
    // Some samples inside may happen to match the source, so a single difference in either channel
    // is enough.
    EXPECT_GT (changedInside, 0);

    options.operation = "continue";
    // The new part begins where the source ends and lasts one second, about 44100 frames. Asking
    // for more than 44000 extra leaves a small margin for rounding.
    options.startSec = options.sourceDurationSec;
    options.endSec = options.sourceDurationSec + 1.0;
    const auto longer = samplesOf (generateOne (s.rig, "metal hit", 2.0, options).file);
    ASSERT_GT (longer.getNumSamples(), original.getNumSamples() + 44000);
    for (int i = 0; i < original.getNumSamples(); ++i)
        ASSERT_EQ (longer.getSample (0, i), original.getSample (0, i)) << "frame " << i;

    // The start and end left over from the continue step stay in the options, yet the result must
    // have the source's length.
    options.operation = "variation";
    options.amount = 0.4;
    const auto varied = generateOne (s.rig, "metal hit", 2.0, options);
    EXPECT_EQ (samplesOf (varied.file).getNumSamples(), original.getNumSamples());
    EXPECT_NE (varied.artifactId, source.artifactId);
}

// Runs the faults in sequence on one engine and one session, so each step also shows that the
// session still works after the failure before it.
TEST (SessionStandin, FaultSwitchesGiveTheirStatesAndMessages)
{
    StandinSession s;
    s.rig.start();
    ASSERT_TRUE (s.rig.waitForView (connectedAndReady, 60000)) << s.rig.views.back().userMessage;
    s.engine.rememberEngine();

    // An empty message or a result count of zero means that the field is not checked for that
    // case, not that it must be empty.
    struct Case { const char* switches; const char* state; const char* message; size_t results; };
    const Case cases[] = {
        { R"({"queueFull":"1"})", "failed", "The sound engine queue is full. Wait for the current work to finish.", 0 },
        { R"({"queueFull":null,"jobFail":"GPU_OUT_OF_MEMORY"})", "failed",
          "There is not enough memory for this generation. Close other heavy applications and try again.", 0 },
        { R"({"jobFail":null,"jobFailAfter":"2","jobFailCode":"ENGINE_LOAD_FAILED"})", "failed",
          "The sound engine could not become ready. Reconnect or repair the installation.", 2 },
        { R"({"jobFailAfter":null,"jobLost":"1","times.jobLost":"1"})", "lost", "", 0 },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // Each case sets its own switches and clears those of the case before with null, so the
        // order of the table matters.
        setSwitches (s.engine, c.switches);
        const auto before = s.rig.views.back().jobId;
        // Several cases in a row end as failed, so a numbered prompt tells the new outcome from
        // the previous one.
        const juce::String prompt = "fault " + juce::String (++n);
        s.rig.session->generate (prompt, 1.0, 4, {});
        ASSERT_TRUE (s.rig.waitForView ([&] (const SessionView& v) { return v.jobState == c.state && ! v.jobActive && v.prompt == prompt; }, 30000))
            << c.switches << ": " << s.rig.views.back().jobState << " / " << s.rig.views.back().userMessage;
        const auto& v = s.rig.views.back();
        if (juce::String (c.message).isNotEmpty())
        {
            EXPECT_EQ (v.userMessage, c.message) << c.switches;
        }
        if (juce::String (c.state) == "lost")
        {
            EXPECT_EQ (v.statusLine, "Earlier generation could not be confirmed.");
        }
        if (c.results > 0)
        {
            // With four variants asked for and a failure after two, the two finished sounds must
            // remain.
            EXPECT_EQ (v.braxelResults.size(), c.results) << c.switches;
        }
        // A failed or lost job must not cost the session its connection, which the next case
        // relies on.
        EXPECT_TRUE (v.connected) << c.switches;
    }

    // Audio that the engine lists but cannot serve is given up after three tries.
    setSwitches (s.engine, R"({"jobLost":null,"times.jobLost":null,"audioMissing":"1"})");
    s.rig.session->generate ("no audio", 1.0, 1, {});
    // The last table case ended as lost, so a succeeded state cannot be left over from it and the
    // prompt need not be checked.
    ASSERT_TRUE (s.rig.waitForView ([] (const SessionView& v) {
        return v.jobState == "succeeded" && ! v.resultsRecoveryPending && v.resultsNotice == "0 of 1 earlier sounds available. Check Library.";
    }, 30000)) << s.rig.views.back().resultsNotice;

    // So is audio it serves whose bytes never match the sound's identity; the next generate is taken.
    setSwitches (s.engine, R"({"audioMissing":null,"audioWrongBytes":"1"})");
    s.rig.session->generate ("wrong bytes", 1.0, 1, {});
    ASSERT_TRUE (s.rig.waitForView ([] (const SessionView& v) {
        // The previous step ended with the same state and notice, so without the prompt this wait
        // would be met at once.
        return v.prompt == "wrong bytes" && v.jobState == "succeeded" && ! v.resultsRecoveryPending
               && v.resultsNotice == "0 of 1 earlier sounds available. Check Library.";
    }, 30000)) << s.rig.views.back().resultsNotice;
    setSwitches (s.engine, R"({"audioWrongBytes":null})");
    s.rig.session->generate ("fine again", 1.0, 1, {});
    ASSERT_TRUE (s.rig.waitForView ([] (const SessionView& v) {
        return v.prompt == "fine again" && v.jobState == "succeeded" && v.braxelResults.size() == 1;
    }, 30000)) << s.rig.views.back().userMessage;
}

// Ends the session while the engine is still working and starts another on the same state folder,
// which must finish the same job.
TEST (SessionStandin, ASessionRestartedMidJobPicksTheJobUpAgain)
{
    StandinSession s;
    s.rig.start();
    ASSERT_TRUE (s.rig.waitForView (connectedAndReady, 60000)) << s.rig.views.back().userMessage;
    s.engine.rememberEngine();
    // The delay keeps the job going long enough to be seen running and for the session to end
    // before it completes.
    setSwitches (s.engine, R"({"variantMs":"1500"})");
    s.rig.session->generate ("slow pad", 1.0, 2, {});
    ASSERT_TRUE (s.rig.waitForView ([] (const SessionView& v) { return v.jobState == "running"; }, 20000));
    // The id is copied before the views are cleared. Matching it later proves that the job was
    // resumed and not submitted again.
    const auto jobId = s.rig.views.back().jobId;
    s.rig.session.reset();

    // With the old views gone, the waits below can only be met by the new session.
    s.rig.views.clear();
    s.rig.start();
    ASSERT_TRUE (s.rig.waitForView ([&] (const SessionView& v) {
        return v.jobId == jobId && v.jobState == "succeeded" && ! v.resultsRecoveryPending && v.braxelResults.size() == 2;
    }, 60000)) << s.rig.views.back().statusLine << " / " << s.rig.views.back().userMessage;
    for (const auto& item : s.rig.views.back().braxelResults)
        EXPECT_TRUE (item.cached);
}
