/*
 * Drives a session against a scripted fake engine, from submitting and polling a job to fetching,
 * keeping, exporting and selecting its sounds. A test sets up the engine's replies, calls the
 * session, and then waits until a delivered view shows the outcome. What the user sees is checked
 * in the last view, what was sent by counting the engine's requests, and what survives a restart
 * in the saved session. Replies have to be in place before the call that uses them, since polling
 * starts by itself after a submission.
 */
#include "SessionFixtures.h"
#include "SessionTestRig.h"

#include "session/SoundCache.h"

#include <gtest/gtest.h>

using namespace sessiontest;
using marrowick::SessionView;

namespace
{
// Sets the job bodies that later polls receive, in order. Tests call it again to give a second job
// or a restarted session its own replies.
void script (FakeEngine& engine, std::vector<std::string> bodies)
{
    engine.scriptJob (std::move (bodies));
}

// Connects, generates and waits for the job to run.
void startRunningJob (Rig& rig)
{
    // A failed ASSERT in this helper ends only the helper, not the test that called it. Callers
    // script the job's replies first, because the wait for "running" depends on them.
    rig.useSavedSessionFile();
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForPublished ([] (const SessionView& v) { return v.jobState == "queued"; }));
    // The clock is moved by hand, so a later poll comes due without any real waiting.
    rig.advance (300);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobState == "running"; }));
}

// A connected rig whose waits move the clock to each deadline the session sleeps until, so that
// job polls come due one round after another.
struct JobRig : Rig
{
    // The clock mode is set before start, so the session's first wait already follows it. Tests
    // using this rig need no advance calls, but they cannot hold the session between two polls;
    // those that must do so use a plain Rig.
    JobRig()
    {
        clockFollowsDeadlines = true;
        useSavedSessionFile();
        start();
    }
};
} // namespace

// Runs the whole path once with a single variant and once with four, each on a fresh rig, so that
// neither the cache nor the request counts carry over.
TEST (SessionJobs, GenerateFetchesEveryVariantIntoTheCache)
{
    for (int variants : { 1, 4 })
    {
        JobRig rig;
        ASSERT_TRUE (rig.waitConnected());
        std::vector<std::string> ids;
        // Each sound gets its own length, 0.5, 0.75, 1.0 and 1.25 seconds for four variants, so
        // the duration check below would notice results that were swapped.
        for (int i = 0; i < variants; ++i)
            ids.push_back (rig.engine.addSound (i, 0.5 + 0.25 * i));
        // The three polls report no sound, then the first one, then all of them. The first id is
        // thus named twice and must still give one result.
        script (rig.engine, { FakeEngine::jobBody ("running", {}, 0, variants),
                              FakeEngine::jobBody ("running", { ids[0] }, 1, variants),
                              FakeEngine::jobBody ("succeeded", ids, variants, variants) });

        rig.session->generate ("a punchy kick", 1.0, variants, {});
        // Both conditions are needed: the state names the outcome, while jobActive tells whether
        // the session has finished working on the job.
        ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobState == "succeeded" && ! v.jobActive; }, 10000));
        const auto& v = rig.views.back();
        ASSERT_EQ ((int) v.braxelResults.size(), variants);
        for (int i = 0; i < variants; ++i)
        {
            const auto& item = v.braxelResults[(size_t) i];
            EXPECT_EQ (item.artifactId, juce::String (ids[(size_t) i]));
            EXPECT_TRUE (item.cached);
            EXPECT_EQ (item.file, marrowick::soundCacheFile (rig.stateFolder(), item.artifactId));
            juce::String message;
            // The cached file is checked against the artifact id, so a file that merely exists at
            // the right path is not enough.
            EXPECT_TRUE (qvtest::succeeded (marrowick::verifyCachedAudio (item.file, item.artifactId), message)) << message;
            EXPECT_NEAR (item.duration, 0.5 + 0.25 * i, 0.01);
        }
        EXPECT_EQ (v.selectedId, juce::String (ids[0]));
        // The separator is not ASCII, so its bytes have to go through fromUTF8 to compare equal to
        // the session's text.
        EXPECT_EQ (v.statusLine, juce::String::fromUTF8 ("succeeded \xc2\xb7 ") + juce::String (variants) + "/" + juce::String (variants));

        const auto request = juce::JSON::parse (juce::String (rig.engine.lastJobRequest));
        EXPECT_EQ (request.getProperty ("schema", {}).toString(), "marrowick.generation_request.v1");
        EXPECT_EQ ((int) request.getProperty ("variants", {}), variants);

        // The job is saved with its identity, and a new generate is accepted again.
        const auto saved = rig.savedSession();
        EXPECT_EQ (saved.jobId, "job_1");
        EXPECT_EQ (saved.jobState, "succeeded");
        EXPECT_EQ (saved.requestId, juce::String (rig.engine.lastRequestId));
        EXPECT_EQ (saved.resultIds.size(), variants);
        // A second POST can only go out if the ended job no longer blocks generation.
        rig.session->generate ("again", 1.0, 1, {});
        ASSERT_TRUE (rig.deliverUntil ([&] { return rig.engine.count ("POST /v1/jobs") == 2; }, 5000));
    }
}

// Checks how a reply to the submission is sorted into "failed", where the engine clearly refused,
// and "submission_unknown", where a job may exist and must not be sent again. The HTTP status
// alone does not decide: a 503 with QUEUE_FULL is a refusal, while a 503 with GPU_OUT_OF_MEMORY
// leaves the outcome unknown.
TEST (SessionJobs, SubmissionRepliesToJobStates)
{
    struct Case { int status; const char* body; const char* state; const char* line; const char* message; };
    // The first two cases are accepted with 202 but give no usable job id: "job.1" is not taken as
    // one, and the empty object has none. The third has a good id but status 200 in place of 202,
    // and counts as rejected.
    const Case cases[] = {
        { 202, "{\"jobId\":\"job.1\"}", "submission_unknown", "Submission outcome unknown. No automatic retry.", "The sound engine request failed. Reconnect and try again." },
        { 202, "{}", "submission_unknown", "Submission outcome unknown. No automatic retry.", "The sound engine request failed. Reconnect and try again." },
        { 200, "{\"jobId\":\"job_1\"}", "failed", "Request rejected", "The sound engine request failed. Reconnect and try again." },
        { 503, "{\"error\":{\"code\":\"QUEUE_FULL\"}}", "failed", "Request rejected", "The sound engine queue is full. Wait for the current work to finish." },
        { 503, "{\"error\":{\"code\":\"GPU_OUT_OF_MEMORY\"}}", "submission_unknown", "Submission outcome unknown. No automatic retry.",
          "There is not enough memory for this generation. Close other heavy applications and try again." },
        { 400, "{\"error\":{\"code\":\"INVALID_REQUEST\"}}", "failed", "Request rejected",
          "These settings could not be accepted. Check the source, region and generation controls." },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.useSavedSessionFile();
        rig.start();
        ASSERT_TRUE (rig.waitConnected());
        {
            // The engine is already serving this rig, so its reply fields are changed under its
            // lock.
            std::lock_guard<std::mutex> g (rig.engine.lock);
            rig.engine.submitStatus = c.status;
            rig.engine.submitBody = c.body;
        }
        rig.session->generate ("a kick", 1.0, 1, {});
        ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.jobState == c.state; })) << c.body;
        const auto& v = rig.views.back();
        EXPECT_EQ (v.statusLine, c.line) << c.body;
        EXPECT_EQ (v.userMessage, c.message) << c.body;
        EXPECT_FALSE (v.jobActive);
        EXPECT_EQ (v.submissionUnknown, juce::String (c.state) == "submission_unknown");
        // No outcome in the table may lead to a poll, not even the 200 reply that names job_1.
        EXPECT_EQ (rig.engine.count ("GET /v1/jobs/job_1"), 0);
    }
}

// Generation requests that the session turns down itself, with the reason shown and no request
// sent.
TEST (SessionJobs, RefusedBeforeSending)
{
    Rig rig;
    rig.useSavedSessionFile();
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        // The engine answers but is still loading, so the session connects without being ready to
        // generate. This is why the wait below looks at the connection flags.
        rig.engine.healthBody = "{\"status\":\"loading\",\"instanceId\":\"instance-1\"}";
    }
    rig.start();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.connected && ! v.connecting; }));
    struct Case { juce::String prompt; const char* message; };
    // The order of the checks shows here: the engine is not ready in any case, yet the first two
    // report the prompt problem. The prompt limit is 1000 characters, so 1003 asks for a cut of 3.
    // Only the valid prompt gets as far as the readiness check.
    const Case cases[] = {
        { "   ", "Enter a prompt." },
        { juce::String::repeatedString ("x", 1003), "Reduce prompt by 3 characters." },
        { "fine", "Connect and wait for the engine to become ready." },
    };
    for (const auto& c : cases)
    {
        rig.session->generate (c.prompt, 1.0, 1, {});
        ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.userMessage == c.message; })) << c.message;
    }
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 0);
    EXPECT_EQ (rig.views.back().prompt, "fine");   // the draft is kept
}

// Checks that options the engine does not support are refused before a job is posted. Each case
// pairs a models or health reply with options needing something that reply does not offer.
TEST (SessionJobs, RefusedForWhatTheEngineLacks)
{
    // The music model is installed but not qualified, so being installed is not enough for it to
    // be used.
    const std::string noMusic = "{\"models\":[{\"id\":\"small-sfx\",\"installed\":true,\"qualified\":true},"
                                "{\"id\":\"small-music\",\"installed\":true,\"qualified\":false}]}";
    const juce::String noProfiles = "{\"status\":\"ok\",\"instanceId\":\"instance-1\",\"capabilities\":{\"fixedLoopLength\":true},"
                                    "\"backends\":[{\"adapterId\":\"full-v1\",\"ready\":false}]}";
    const juce::String noFixedLoops = "{\"status\":\"ok\",\"instanceId\":\"instance-1\",\"capabilities\":{\"fixedLoopLength\":false},"
                                      "\"backends\":[]}";
    // A strength without an adapter id asks for whichever profile is ready, while unknownProfile
    // names one that the engine does not report.
    marrowick::GenerationOptions music, profile, unknownProfile, loop;
    music.modelId = "small-music";
    profile.strength = 0.5;
    unknownProfile.strength = 0.5;
    unknownProfile.adapterId = "other-v1";
    loop.loop = true;
    loop.bpm = 120;
    struct Case { const char* name; std::string models; juce::String health; marrowick::GenerationOptions options; const char* message; };
    const Case cases[] = {
        { "music not qualified", noMusic, {}, music, "Music is not available on this engine. Choose Sound, or update the engine." },
        { "profile not reported", {}, {}, unknownProfile, "The selected custom profile is unavailable. Use Base or reconnect." },
        { "no ready profile", {}, noProfiles, profile, "The selected custom profile is unavailable. Use Base or reconnect." },
        { "no fixed loops", {}, noFixedLoops, loop, "This engine needs an update for fixed-length loops. Use the current development launcher." },
        { "first profile taken", {}, {}, profile, "" },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        // An empty models entry keeps the fake engine's own listing, so only the first case
        // replaces it.
        if (! c.models.empty())
            rig.engine.modelsBody = c.models;
        rig.engine.healthBody = c.health;
        rig.start();
        ASSERT_TRUE (rig.waitConnected()) << c.name;
        rig.session->generate ("a kick", 1.0, 1, c.options);
        // An empty message marks the one case that must be accepted. The options name no profile
        // there, so the request has to carry the id the session picked, "full-v1".
        if (juce::String (c.message).isEmpty())
        {
            ASSERT_TRUE (rig.waitForPublished ([] (const SessionView& v) { return v.jobState == "queued"; })) << c.name;
            const auto request = juce::JSON::parse (juce::String (rig.engine.lastJobRequest));
            EXPECT_EQ (request["model"]["adapterId"].toString(), "full-v1") << c.name;
            continue;
        }
        ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.userMessage == c.message; })) << c.name;
        EXPECT_FALSE (rig.views.back().jobActive) << c.name;
        EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 0) << c.name;
    }
}

// A request must be on disk before it is sent, or a restart could not find the job again. The same
// rig goes through a failed save, a retry while saving still fails, and a retry after storage
// works again.
TEST (SessionJobs, NothingIsSentWhileTheSessionCannotBeSaved)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    // Saving fails only from here on, so the session has connected normally and the refusal comes
    // from the save of the request itself.
    rig.storage->failSaves = true;
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) {
        return v.userMessage == "Generation not submitted: could not durably save the request. Restore storage and retry.";
    }));
    EXPECT_EQ (rig.views.back().statusLine, "Not submitted");
    EXPECT_FALSE (rig.views.back().jobActive);
    EXPECT_TRUE (rig.views.back().jobState.isEmpty()); // the earlier job record is back

    // The retry gets a different message because the session now holds state that was not saved,
    // and that has to be written before a new request is considered.
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) {
        return v.userMessage == "Generation not submitted: previous unsaved state must be saved first.";
    }));
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 0);

    rig.storage->failSaves = false;
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForPublished ([] (const SessionView& v) { return v.jobState == "queued"; }));
    // One POST in total: the two refused attempts were not queued for sending later.
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 1);
}

namespace
{
// Rewrites a source file while the request is being saved, between its last check and the send.
struct SourceChangingStorage : FakeStorage
{
    // Has to be set before the session saves a submission, as save writes to this path.
    juce::File source;
    juce::Result save (const juce::File& folder, const SessionView& state, const marrowick::SessionJobRecord& job,
                       const juce::var& drafts) override
    {
        // The save made in state "submitting" is the last step before the send, which makes it the
        // place to change the file. The new tone has 16008 frames in place of 16000, so both its
        // length and its content differ. The save itself still succeeds, leaving the changed
        // source as the only ground for refusal.
        if (state.jobState == "submitting")
            qvtest::writeBytes (source, qvtest::toneWav (1, 8000, 16008));
        return FakeStorage::save (folder, state, job, drafts);
    }
};
} // namespace

// Covers both ways a source reaches a request: chosen in the session beforehand, or named just in
// the options of a LAB request. Each has its own message, but both must end as "failed" with
// nothing posted.
TEST (SessionJobs, ASourceChangedWhileSubmittingIsNotSent)
{
    for (const bool fromLab : { false, true })
    {
        Rig rig;
        auto storage = std::make_shared<SourceChangingStorage>();
        storage->source = rig.dir / "take.wav";
        qvtest::writeBytes (storage->source, qvtest::toneWav (1, 8000, 16000));
        // Given to the rig before start, so that the session saves through this storage from the
        // beginning.
        rig.storageOverride = storage;
        rig.start();
        ASSERT_TRUE (rig.waitConnected());

        marrowick::GenerationOptions options;
        options.operation = "variation";
        options.sourcePath = storage->source.getFullPathName();
        if (fromLab)
        {
            rig.session->generateForLab ("a kick", 1.0, 1, options);
        }
        else
        {
            rig.session->chooseSourceFile (storage->source);
            // The source has to be accepted first; otherwise the later refusal could come from a
            // source that was never valid.
            ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.source.valid; }));
            rig.session->generate ("a kick", 1.0, 1, options);
        }
        const char* message = fromLab ? "The LAB clip changed before submission. Try again."
                                      : "The source changed before submission. Choose it again.";
        ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.userMessage == message; })) << fromLab;
        const auto& v = rig.views.back();
        EXPECT_EQ (v.jobState, "failed");
        EXPECT_FALSE (v.jobActive);
        EXPECT_FALSE (v.source.valid);
        EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 0);
    }
}

// LAB results and the other results live in separate lists, and a job replaces only the list of
// the surface that started it. Three jobs run in turn, LAB, other, LAB, and after each one the
// list that was not addressed is checked.
TEST (SessionJobs, EachSurfaceKeepsItsOwnResults)
{
    JobRig rig;
    ASSERT_TRUE (rig.waitConnected());
    const auto runJob = [&] (bool forLab, int variant) {
        const auto id = rig.engine.addSound (variant);
        script (rig.engine, { FakeEngine::jobBody ("succeeded", { id }, 1, 1) });
        if (forLab)
            rig.session->generateForLab ("a kick", 1.0, 1, {});
        else
            rig.session->generate ("a kick", 1.0, 1, {});
        // A pointer to member picks the list to watch, so one wait serves both surfaces.
        const auto list = forLab ? &SessionView::labResults : &SessionView::braxelResults;
        // The id is compared as well as the size, because on the third run the LAB list already
        // holds one sound from the first. EXPECT is used since a fatal ASSERT cannot stand in a
        // lambda that returns a value.
        EXPECT_TRUE (rig.waitForView ([&] (const SessionView& v) {
            return ! v.jobActive && (v.*list).size() == 1 && (v.*list)[0].artifactId == juce::String (id);
        }, 8000)) << variant;
        return juce::String (id);
    };
    const auto lab = runJob (true, 1);
    EXPECT_TRUE (rig.views.back().braxelResults.empty());
    const auto braxel = runJob (false, 2);
    ASSERT_EQ (rig.views.back().labResults.size(), 1u);
    EXPECT_EQ (rig.views.back().labResults[0].artifactId, lab);
    runJob (true, 3); // the next LAB job replaces the LAB results only
    ASSERT_EQ (rig.views.back().braxelResults.size(), 1u);
    EXPECT_EQ (rig.views.back().braxelResults[0].artifactId, braxel);
}

// A saved job that was still running when the session ended leaves its results open, and a new
// generation could replace the record needed to recover them. It is therefore refused until
// recovery is over.
TEST (SessionJobs, AnInterruptedJobBlocksNewGenerationsUntilItsResultsAreRecovered)
{
    Rig rig;
    marrowick::SavedSession earlier;
    earlier.jobId = "job_1";
    earlier.jobState = "running";
    earlier.instanceId = "instance-0";
    juce::String message;
    // Written before the session starts, since the restore reads it then. The record names job_1
    // as running under instance-0 and lists no results.
    ASSERT_TRUE (qvtest::succeeded (marrowick::writeSavedSession (rig.stateFolder(), earlier, true), message)) << message;
    rig.useSavedSessionFile();
    rig.start (false);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.sessionRestored && v.resultsRecoveryPending; }));
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) {
        return v.userMessage == "Previous generation results are still being recovered. Reconnect before generating again.";
    }));
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 0);
}

// A poll reply counts only if it carries both the job id and the request id of the submission and
// a state the session knows. Anything else ends the job as "lost", without a second submission.
TEST (SessionJobs, PollRepliesThatAreNotTrusted)
{
    struct Case { std::string body; int status; const char* state; const char* message; const char* code; };
    // The bodies with $REQ pass the request check and the one with "other" does not, so $REQ
    // stands for the id of the submitted request. The "failed" body is the contrast: its identity
    // holds, so its state and error are taken over.
    const Case cases[] = {
        { "{\"jobId\":\"job_1\",\"requestId\":\"$REQ\",\"state\":\"cancelling\"}", 200, "lost", "Invalid job status reply.", "" },
        { "{\"jobId\":\"job_1\",\"requestId\":\"other\",\"state\":\"running\"}", 200, "lost", "Job identity could not be verified. No generation was resubmitted.", "" },
        { "{\"jobId\":\"job_2\",\"requestId\":\"$REQ\",\"state\":\"running\"}", 200, "lost", "Job identity could not be verified. No generation was resubmitted.", "" },
        { "garbage", 200, "lost", "Job identity could not be verified. No generation was resubmitted.", "" },
        { FakeEngine::jobBody ("failed", {}, 0, 1, ",\"error\":{\"code\":\"GPU_OUT_OF_MEMORY\"}"), 200, "failed",
          "There is not enough memory for this generation. Close other heavy applications and try again.", "" },
        { "{}", 500, "lost", "The sound engine request failed. Reconnect and try again.", "ENGINE_DISCONNECTED" },
    };
    for (const auto& c : cases)
    {
        JobRig rig;
        ASSERT_TRUE (rig.waitConnected());
        script (rig.engine, { c.body });
        rig.engine.jobStatus = c.status;
        rig.session->generate ("a kick", 1.0, 1, {});
        ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.jobState == c.state && ! v.jobActive; }, 8000)) << c.body;
        EXPECT_EQ (rig.views.back().userMessage, c.message) << c.body;
        // Only the HTTP 500 sets a failure code. The replies with status 200 show that the engine
        // is reachable, so they must leave the code empty.
        EXPECT_EQ (rig.views.back().failureCode, c.code) << c.body;
    }
}

// The submission is accepted, but the empty script leaves no job body for the poll. The job ends
// as "lost" and not "failed", since nothing says that the generation went wrong.
TEST (SessionJobs, UnknownJobBecomesLost)
{
    JobRig rig;
    ASSERT_TRUE (rig.waitConnected());
    script (rig.engine, {});
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobState == "lost"; }, 8000));
    EXPECT_EQ (rig.views.back().statusLine, "Earlier generation could not be confirmed.");
}

// The engine may list more sounds than a job can record. The view shows every valid one, while the
// saved session keeps the first four.
TEST (SessionJobs, FiveArtifactsAreAllFetchedButFourRecorded)
{
    JobRig rig;
    ASSERT_TRUE (rig.waitConnected());
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back (rig.engine.addSound (i));
    // Seven entries go in: five distinct ids, one repeat and one that is not an id. The repeat and
    // the malformed entry are dropped without spoiling the rest, which leaves the five the wait
    // expects.
    auto withRepeat = ids;
    withRepeat.push_back (ids[1]);
    withRepeat.push_back ("NOT-AN-ID");
    script (rig.engine, { FakeEngine::jobBody ("running", withRepeat, 2, 4, ",\"stage\":\"synthesising\"") });
    rig.session->generate ("a kick", 1.0, 4, {});
    // Each fetched sound is shown at once; the poll's own state follows once all are in.
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.braxelResults.size() == 5 && v.jobState == "running"; }, 8000));
    // The 2/4 comes from the counts in the reply, not from the number of sounds fetched, which is
    // five by now.
    EXPECT_EQ (rig.views.back().statusLine, juce::String::fromUTF8 ("running \xc2\xb7 2/4 \xc2\xb7 synthesising"));
    ASSERT_TRUE (rig.deliverUntil ([&] { return rig.savedSession().resultIds.size() == 4; }, 5000));
    // The fourth saved id is the fourth listed, so the engine's order is kept and the fifth is the
    // one left out.
    EXPECT_EQ (rig.savedSession().resultIds[3], juce::String (ids[3]));
}

// Progress counts are shown only when they are integers of 32 bits; others show as 0, never cut down
// to some other number.
TEST (SessionJobs, ProgressCountsOutsideTheirTypeShowAsZero)
{
    JobRig rig;
    ASSERT_TRUE (rig.waitConnected());
    // 4294967298 is 2^32 + 2, so cutting it to 32 bits would show a believable 2 for this
    // two-variant job. -1e19 lies below even the 64-bit range. Both must come out as 0.
    script (rig.engine, { "{\"jobId\":\"job_1\",\"requestId\":\"$REQ\",\"state\":\"running\",\"variantsDone\":4294967298,"
                          "\"variantsTotal\":-1e19,\"artifacts\":[]}" });
    rig.session->generate ("a kick", 1.0, 2, {});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobState == "running"; }, 8000));
    EXPECT_EQ (rig.views.back().statusLine, juce::String::fromUTF8 ("running \xc2\xb7 0/0"));
}

// A sound that stays missing must not keep recovery open for good. After the third 404 it is
// recorded as unavailable, and the job closes with the sounds that did arrive.
TEST (SessionJobs, MissingArtifactIsGivenUpAfterThreeNotFounds)
{
    JobRig rig;
    ASSERT_TRUE (rig.waitConnected());
    const auto good = rig.engine.addSound (1);
    const auto gone = rig.engine.addSound (2);
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        // Only the record request for this id fails; the other sound is served as usual, which
        // gives the "1 of 2" in the notice.
        rig.engine.artifactStatus[gone] = 404;
    }
    script (rig.engine, { FakeEngine::jobBody ("succeeded", { good, gone }, 2, 2) });
    rig.session->generate ("a kick", 1.0, 2, {});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) {
        return ! v.resultsRecoveryPending && v.resultsNotice == "1 of 2 earlier sounds available. Check Library.";
    }, 15000));
    EXPECT_EQ (rig.views.back().braxelResults.size(), 1u);
    EXPECT_EQ (rig.engine.count ("GET /v1/artifacts/" + gone), 3);
    // The unavailable id is saved too, so it has to reach the session file as well as the notice.
    ASSERT_TRUE (rig.deliverUntil ([&] { return rig.savedSession().unavailableResultIds.contains (juce::String (gone)); }, 5000));
}

// The record is served and the download succeeds, but the bytes do not hash to the id. This has to
// end as a missing sound does, after three tries, instead of being fetched without end.
TEST (SessionJobs, AnUnusableSoundOfAnEndedJobIsGivenUpLikeAMissingOne)
{
    JobRig rig;
    ASSERT_TRUE (rig.waitConnected());
    const auto good = rig.engine.addSound (1);
    const auto corrupt = rig.engine.addSound (2);
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        rig.engine.audio[corrupt][100] ^= 1; // served with a 200, but not the bytes its id names
    }
    script (rig.engine, { FakeEngine::jobBody ("succeeded", { good, corrupt }, 2, 2) });
    rig.session->generate ("a kick", 1.0, 2, {});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) {
        return ! v.resultsRecoveryPending && v.resultsNotice == "1 of 2 earlier sounds available. Check Library.";
    }, 15000)) << rig.views.back().resultsNotice;
    // The audio path is counted here, where the test for a missing sound counts the record path,
    // because this failure shows only after the download.
    EXPECT_EQ (rig.engine.count ("GET /v1/artifacts/" + corrupt + "/audio"), 3);
    // Bytes that fail the check must not stay in the cache under an id they do not match.
    EXPECT_FALSE (marrowick::soundCacheFile (rig.stateFolder(), juce::String (corrupt)).exists());

    // Giving the sound up also lifts the block on new generations, which the second POST proves.
    rig.session->generate ("again", 1.0, 1, {});
    ASSERT_TRUE (rig.deliverUntil ([&] { return rig.engine.count ("POST /v1/jobs") == 2; }, 5000));
}

// A cancel sends one request and polls straight away, without waiting for the next poll time. A
// plain Rig is needed, because a clock that follows deadlines would make the second poll due
// anyway.
TEST (SessionJobs, CancelPostsAndPollsAtOnce)
{
    Rig rig;
    rig.useSavedSessionFile();
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    // The first poll takes "running" and the second "cancelled", so the final state also shows
    // that a second poll took place.
    script (rig.engine, { FakeEngine::jobBody ("running", {}, 0, 1), FakeEngine::jobBody ("cancelled", {}, 0, 1) });
    rig.session->cancelJob();   // nothing active: nothing sent
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForPublished ([] (const SessionView& v) { return v.jobState == "queued"; }));
    // The first poll follows the submission at once. The clock stays put, so the next scripted state
    // can only come from the poll that goes out with the cancel.
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobState == "running"; }));
    rig.session->generate ("another", 1.0, 1, {});   // dropped: a generation is in flight
    rig.session->cancelJob();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobState == "cancelled" && ! v.jobActive; }));
    // One cancel in total: the call made before any job existed left nothing behind to be sent
    // later.
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs/job_1/cancel"), 1);
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 1);
}

// Ends the session while its job runs and starts another on the same state, which must find the
// job through the saved ids and bring in its result.
TEST (SessionJobs, RestartedMidJobPicksTheJobUpAgain)
{
    Rig rig;
    rig.useSavedSessionFile();
    std::string id = rig.engine.addSound (7);
    script (rig.engine, { FakeEngine::jobBody ("running", {}, 0, 1) });
    startRunningJob (rig);
    // Destroying the session comes before the file is read, so the checks see what it left behind.
    // Either state is accepted, because a view showing "running" does not prove that this state
    // had been saved already.
    rig.session.reset();
    EXPECT_EQ (rig.savedSession().jobId, "job_1");
    EXPECT_TRUE (juce::StringArray ({ "queued", "running" }).contains (rig.savedSession().jobState));

    // A new session on the same state folder: the job is restored as lost with its results to
    // recover, and the connect to the same engine instance polls it again.
    script (rig.engine, { FakeEngine::jobBody ("succeeded", { id }, 1, 1) });
    // The first session's views are dropped, so the wait below can be met only by what the new
    // session delivers.
    rig.views.clear();
    rig.start();
    ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) {
        return v.jobState == "succeeded" && v.braxelResults.size() == 1 && ! v.resultsRecoveryPending;
    }));
    EXPECT_EQ (rig.views.back().braxelResults[0].artifactId, juce::String (id));
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 1);   // nothing was resubmitted
}

// When the engine comes back as another instance, the old job cannot be confirmed there. Recovery
// of its results must still come to an end, so that the user can generate again.
TEST (SessionJobs, ANewEngineInstanceRecoversResultsByFetchingThem)
{
    Rig rig;
    rig.useSavedSessionFile();
    std::string id = rig.engine.addSound (3);
    // The second running reply names the sound, so the session can learn the result's id before
    // the engine goes away.
    script (rig.engine, { FakeEngine::jobBody ("running", {}, 0, 1), FakeEngine::jobBody ("running", { id }, 1, 1) });
    startRunningJob (rig);

    rig.engine.healthStatus = 503;
    // The clock step brings the session to the 503 health reply. Losing the engine turns the
    // running job into "lost" and marks its results for recovery.
    rig.advance (1001);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return ! v.connected && v.jobState == "lost" && v.resultsRecoveryPending; }));

    rig.engine.healthStatus = 200;
    // The identity changes before the reconnect, so the session meets the new instance on its
    // first exchange.
    rig.switchInstance ("instance-2");
    rig.session->connect();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.connected && ! v.connecting; }));
    const auto& v = rig.views.back();
    // Recovery is over once the connection stands, while the status line still says that the job's
    // own outcome is unknown.
    EXPECT_FALSE (v.resultsRecoveryPending);
    EXPECT_EQ (v.statusLine, "Earlier generation could not be confirmed.");
}

// Follows one generated and one merely listed sound through keep, export and bounce. The steps
// build on each other: the exported file is later the existing target, and then the source of
// every bounce.
TEST (SessionLibrary, KeepListExportAndBounce)
{
    Rig rig;
    rig.useSavedSessionFile();
    // The first sound is known only through the job. The second is added as a Library entry, which
    // is why one item is listed after connecting.
    const auto id = rig.engine.addSound (5);
    const auto listed = rig.engine.addSound (6, 0.5, true);
    script (rig.engine, { FakeEngine::jobBody ("succeeded", { id }, 1, 1) });
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.libraryItems.size() == 1; }));
    EXPECT_FALSE (rig.views.back().libraryItems[0].cached);

    // A listed sound whose audio is not local yet cannot be kept or exported.
    rig.session->exportResult (juce::String (listed), rig.dir / "export/listed.wav");
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.userMessage == "Select a ready sound first."; }));
    rig.session->keepResult (juce::String (listed));
    // The refusal text is already shown from the export, so waiting for it again would prove
    // nothing. The listing request is sent after the keep, and the second listing at the engine
    // shows that the keep has been handled.
    rig.session->requestLibrary();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("GET /v1/library") == 2; }, std::chrono::seconds (5)));
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.userMessage == "Select a ready sound first."; }));
    // Neither refused call may start a download or send feedback on its own.
    EXPECT_EQ (rig.engine.count ("GET /v1/artifacts/" + listed + "/audio"), 0);
    EXPECT_EQ (rig.engine.count ("POST /v1/artifacts/" + listed + "/feedback"), 0);
    EXPECT_FALSE ((rig.dir / "export/listed.wav").exists());

    rig.session->generate ("a kick", 1.0, 1, {});
    rig.advance (300);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.braxelResults.size() == 1 && ! v.jobActive; }));

    // An empty id means the selected sound, here the one just generated. Keeping it raises the
    // Library from one item to two.
    rig.session->keepResult ({});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.statusLine == "Kept" && v.libraryItems.size() == 2; }));
    EXPECT_TRUE (rig.views.back().selectedItem.kept);
    rig.session->keepResult (juce::String (id));   // already kept: nothing sent
    // Nothing visible changes on the second keep, so the test waits until the session is idle
    // before counting the feedback requests.
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_EQ (rig.engine.count ("POST /v1/artifacts/" + id + "/feedback"), 1);

    const auto target = rig.dir / "export/kick.wav";
    rig.session->exportResult (juce::String (id), target);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.statusLine == "Exported WAV"; }));
    EXPECT_EQ (rig.views.back().lastExport, target.getFullPathName());
    juce::MemoryBlock exported;
    target.loadFileAsData (exported);
    // The id is the SHA-256 of the audio, so equality here means that the export is the same byte
    // for byte.
    EXPECT_EQ (qvtest::sha256Hex (std::string (static_cast<const char*> (exported.getData()), exported.getSize())), id);
    // No temporary file may remain next to the export; the check is repeated after the refused
    // export below.
    EXPECT_TRUE (target.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.qvtmp").isEmpty());

    const auto targetSize = target.getSize();
    rig.session->exportResult (juce::String (id), target);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.userMessage == "Choose a new export filename; existing files are preserved."; }));
    EXPECT_EQ (target.getSize(), targetSize);

    // A cache file changed on disk is never exported under the sound's name.
    const auto cacheFile = marrowick::soundCacheFile (rig.stateFolder(), juce::String (id));
    juce::MemoryBlock cached;
    ASSERT_TRUE (cacheFile.loadFileAsData (cached));
    // One bit of the last byte is flipped, which keeps the size as it was. Only a check of the
    // content can notice this.
    static_cast<char*> (cached.getData())[cached.getSize() - 1] ^= 1;
    ASSERT_TRUE (cacheFile.replaceWithData (cached.getData(), cached.getSize()));
    rig.session->exportResult (juce::String (id), rig.dir / "export/changed.wav");
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.userMessage == "Audio cache is missing or its content hash changed."; }));
    EXPECT_FALSE ((rig.dir / "export/changed.wav").exists());
    EXPECT_TRUE (target.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.qvtmp").isEmpty());

    // Each case holds the engine's reply to a bounce and the outcome the view must show.
    struct Bounce { int status; const char* body; bool ok; const char* error; };
    // The two 404 replies mean different things. Without an error body the engine does not know
    // the bounce request at all; with one it knows it and refuses, and its own message is shown.
    // The 400 has a code but no message, so the general text for that code is used.
    const Bounce bounces[] = {
        { 201, "{\"artifactId\":\"abc\"}", true, "" },
        { 404, "", false, "This sound engine has no Bounce to Library yet. Install the engine and QUORVANE from a build that has the bounce." },
        { 404, "{\"error\":{\"code\":\"NOT_FOUND\",\"message\":\"no such file\"}}", false, "Bounce to Library refused: no such file" },
        { 400, "{\"error\":{\"code\":\"INVALID_REQUEST\"}}", false, "These settings could not be accepted. Check the source, region and generation controls." },
    };
    int n = 0;
    for (const auto& b : bounces)
    {
        {
            std::lock_guard<std::mutex> g (rig.engine.lock);
            rig.engine.bounceStatus = b.status;
            rig.engine.bounceBody = b.body;
        }
        // Each round has its own request id, and the wait looks for it, so the outcome of an
        // earlier bounce cannot pass for this one.
        const juce::String requestId = "lab-00000000000" + juce::String (++n) + "-bounce";
        const int listings = rig.engine.count ("GET /v1/library");
        rig.session->bounceFileToLibrary (target, "my_bounce", juce::var(), requestId);
        ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.bounce.requestId == requestId; }));
        EXPECT_EQ (rig.views.back().bounce.succeeded, b.ok) << b.body;
        EXPECT_EQ (rig.views.back().bounce.error, b.error) << b.body;
        // Only a success refreshes the Library (the handler lists it before the thread moves on).
        rig.session->requestLibrary();
        // The explicit request adds one listing and a successful bounce adds another: from a count
        // of 3, success leads to 5 and a refusal to 4.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("GET /v1/library") == listings + (b.ok ? 2 : 1); },
                                        std::chrono::seconds (5))) << b.body;
    }
    const auto bounceRequest = rig.engine.server.requests();
    auto it = std::find_if (bounceRequest.begin(), bounceRequest.end(), [] (const auto& r) { return r.path == "/v1/library/bounce"; });
    ASSERT_NE (it, bounceRequest.end());
    // Position 0 means that the body starts with exactly this text, so the order of the two fields
    // and the spacing are checked too.
    EXPECT_EQ (it->body.find ("{\"schema\": \"marrowick.bounce_request.v1\", \"requestId\":"), 0u);
}

// One bad or repeated entry must not cost the user the rest of the Library, but a listing of the
// wrong shape is refused as a whole.
TEST (SessionLibrary, AListingKeepsEachValidSoundOnce)
{
    Rig rig;
    const auto a = rig.engine.addSound (1, 0.5, true);
    const auto b = rig.engine.addSound (2, 0.5, true);
    // Repeated 32 times this gives 64 hex digits, the form of a real id, and the record uses it
    // for the file hash too. The zero duration is what sets this entry apart.
    const auto bad = juce::String::repeatedString ("ab", 32).toStdString();
    // Five entries: two good sounds, the first one again, the one with zero duration, and a plain
    // string where an object belongs. Two items remain, in the order of the listing.
    rig.engine.libraryBody = "{\"items\":[" + rig.engine.recordOf (a) + "," + rig.engine.recordOf (b) + "," + rig.engine.recordOf (a)
                             + ",{\"artifactId\":\"" + bad + "\",\"files\":{\"final\":{\"sha256\":\"" + bad
                             + "\"}},\"audio\":{\"durationSec\":0}},\"text\"]}";
    rig.start();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.connected && ! v.connecting && ! v.libraryItems.empty(); }));
    const auto& items = rig.views.back().libraryItems;
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].artifactId, juce::String (a));
    EXPECT_EQ (items[1].artifactId, juce::String (b));
    EXPECT_TRUE (items[0].kept && items[1].kept);

    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        // Here "items" is an object instead of an array. The session reports it and keeps the two
        // items it had, so a bad reply does not empty the Library.
        rig.engine.libraryBody = "{\"items\":{}}";
    }
    rig.session->requestLibrary();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.userMessage == "Engine returned an invalid Library listing."; }));
    EXPECT_EQ (rig.views.back().libraryItems.size(), 2u);
}

// Selects by id a sound that no list holds: first one the engine does not know, then one it can
// serve.
TEST (SessionSelection, UnknownAndUnlistedSounds)
{
    Rig rig;
    rig.useSavedSessionFile();
    rig.start();
    ASSERT_TRUE (rig.waitConnected());

    // The id is well formed, so the failure comes from the lookup and not from the shape of the
    // id.
    const juce::String unknown = juce::String::repeatedString ("ab", 32);
    rig.session->selectResult (unknown);
    ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.selectFailureId == unknown; }));
    EXPECT_EQ (rig.views.back().selectFailureMessage, "This result is unavailable. Choose another sound.");
    // The view carries the failed id and a counter besides the message. The selection itself stays
    // empty.
    EXPECT_EQ (rig.views.back().selectFailureCounter, 1u);
    EXPECT_TRUE (rig.views.back().selectedId.isEmpty());

    // A kept sound that no list holds yet joins the Library items, not the results.
    const auto kept = rig.engine.addSound (9, 0.5, true);
    rig.session->selectResult (juce::String (kept));
    ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.selectedId == juce::String (kept); }));
    const auto& v = rig.views.back();
    // Selecting was enough to bring the audio into the cache; nothing else here asks for it.
    EXPECT_TRUE (v.selectedItem.cached);
    EXPECT_TRUE (v.braxelResults.empty());
    ASSERT_EQ (v.libraryItems.size(), 1u);
    EXPECT_EQ (v.libraryItems[0].artifactId, juce::String (kept));
    // A selection that succeeds clears the failure left by the one before.
    EXPECT_TRUE (v.selectFailureId.isEmpty());
}
