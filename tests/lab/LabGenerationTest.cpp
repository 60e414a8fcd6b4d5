// The LAB's own generation as the session's states arrive: the outcome told once per state, the
// "Not started" message once, the shelf's new candidates and its dismissal, and which candidate
// may replace the clip it was asked for.
#include "lab/LabGeneration.h"
#include "lab/ReviewShelfRules.h"
#include "lab/SourcePeaks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
// The id doubles as the title. Tests tell new candidates from earlier ones by giving them
// different ids.
SourceItem candidate (const juce::String& id)
{
    SourceItem c;
    c.kind = SourceItem::engineSound;
    c.id = id;
    c.title = id;
    c.durationSeconds = 2.0;
    return c;
}

// A connected, ready session whose job belongs to the LAB. `active` is passed apart from `state`,
// so each call must keep the two consistent: true with "queued" or "running", false with an end
// state.
LabGenerationStatus status (const juce::String& jobId, const juce::String& state, bool active)
{
    LabGenerationStatus s;
    s.connected = s.engineReady = true;
    s.jobId = jobId;
    s.jobState = state;
    s.jobActive = active;
    s.jobIsLabs = true;
    return s;
}

class LabGenerationTest : public ::testing::Test
{
protected:
    LabGenerationTest()
    {
        run.hooks.setStatus = [this] (const juce::String& text, StatusKind kind) { said.push_back ({ text, kind }); };
        run.hooks.bridge = [this] (const LabGenerationRequest& r) { sent.push_back (r); };
        // Counts only the calls that ask for the shelf to be shown; a call with false leaves the
        // count alone.
        run.hooks.shelfChanged = [this] (bool show) { shows += show ? 1 : 0; };
        run.hooks.replaceOnArrival = [this] (const SourceItem& c) { replaced.push_back (c.id); };
    }

    // Sends the request with placement frame 4800, which placementFrame() must give back until
    // markClipAi moves it. Returns whether the run accepted the request.
    bool start (const juce::String& prompt = "dry kick", int variants = 2)
    {
        LabGenerationRequest r;
        r.prompt = prompt;
        r.variants = variants;
        return run.start (r, 4800, "p1", 3);
    }

    juce::StringArray texts() const
    {
        juce::StringArray t;
        for (const auto& s : said)
            t.add (s.first);
        return t;
    }

    LabGeneration run;
    std::vector<std::pair<juce::String, StatusKind>> said;
    std::vector<LabGenerationRequest> sent;
    std::vector<juce::String> replaced;
    int shows = 0;
};
} // namespace

TEST_F (LabGenerationTest, ARefusedRequestNeverReachesTheSession)
{
    EXPECT_FALSE (start ("  "));
    EXPECT_FALSE (start (juce::String::repeatedString ("x", 1001)));
    // The prompt is valid again from here on, so the refusal comes from the access hook, which
    // turns down the "text" operation.
    run.hooks.canUseEngine = [] (const juce::String& op) { return op != "text"; };
    EXPECT_FALSE (start());
    // Without an access hook the request gets past that check, and the missing bridge is what
    // stops it.
    run.hooks.canUseEngine = nullptr;
    run.hooks.bridge = nullptr;
    EXPECT_FALSE (start());
    EXPECT_TRUE (sent.empty());
    EXPECT_FALSE (run.active());
    // Joining the texts checks their order and number too: one message for each of the four
    // refusals. The 1001-character prompt is one over the limit, hence "by 1".
    EXPECT_EQ (texts().joinIntoString ("|"), "Enter a prompt.|Reduce prompt by 1 characters.|Generation access is not available for this operation."
                                             "|Generation needs the sound engine session.");
    for (const auto& s : said)
        EXPECT_EQ (s.second, StatusKind::error);
}

TEST_F (LabGenerationTest, TheOutcomeIsToldOncePerState)
{
    // Sets what is known before the request: job j0 has ended and "old" exists. Neither may count
    // as an outcome of the run that follows.
    run.setStatus (status ("j0", "succeeded", false));
    run.setCandidates ({ candidate ("old") });
    ASSERT_TRUE (start ("dry kick", 1));
    EXPECT_EQ (sent.size(), 1u);
    EXPECT_EQ (run.placementFrame(), 4800);
    EXPECT_EQ (texts()[0], "Generating 1 candidate for this project...");

    // The earlier job's state repeats: nothing; the new job runs, then succeeds without results.
    run.setStatus (status ("j0", "succeeded", false));
    run.setStatus (status ("j1", "queued", true));
    run.setStatus (status ("j1", "succeeded", false));
    run.setStatus (status ("j1", "succeeded", false));
    // Two texts in all: the one from the start and one for j1, although its success arrived twice.
    // No candidates were set since the request, so the count told is 0.
    ASSERT_EQ (texts().size(), 2);
    EXPECT_EQ (texts()[1], "0 new sounds ready below: audition, ADD AS TRACK or drag onto a track. Nothing is kept.");

    ASSERT_TRUE (start());
    run.setStatus (status ("j2", "running", true));
    run.setCandidates ({ candidate ("old"), candidate ("n1") });
    // The error counter stays as it was and only the state and text change, so this reads as a
    // failed job. The refusal in the next test raises the counter.
    auto failed = status ("j2", "failed", false);
    failed.errorText = "Engine stopped.";
    run.setStatus (failed);
    EXPECT_EQ (said.back().first, "Generation failed: Engine stopped.");
    EXPECT_EQ (said.back().second, StatusKind::error);
    EXPECT_EQ (run.shelf().candidates.size(), 1u) << "the candidates that exist stay";
    EXPECT_EQ (shelfStatus (run.shelf()).text, "FAILED: Engine stopped.");

    ASSERT_TRUE (start());
    run.setStatus (status ("j3", "running", true));
    run.setCandidates ({ candidate ("old"), candidate ("n1"), candidate ("n2") });
    run.setStatus (status ("j3", "cancelled", false));
    // The baseline moves with each request: "n1" came with the second run, so only "n2" counts for
    // this one.
    EXPECT_EQ (said.back().first, "Generation cancelled. 1 finished candidate(s) are in the shelf.");
}

TEST_F (LabGenerationTest, NotStartedIsToldOnceAndWinsOverAFailedState)
{
    auto before = status ("j0", "failed", false);
    before.errorText = "old trouble";
    before.errorCounter = 4;
    run.setStatus (before);
    ASSERT_TRUE (start());
    run.setStatus (before);
    EXPECT_EQ (texts().size(), 1) << "the error of before the request is not ours";

    // Still job j0 in state "failed", but with a new text and the counter gone from 4 to 5. That
    // is told as a request that did not start, and the repeat below adds nothing.
    auto refused = before;
    refused.errorText = "The engine is busy.";
    refused.errorCounter = 5;
    run.setStatus (refused);
    run.setStatus (refused);
    EXPECT_EQ (texts().joinIntoString ("|"), "Generating 2 candidates for this project...|Not started: The engine is busy.");
    EXPECT_EQ (shelfStatus (run.shelf()).text, "NOT STARTED: The engine is busy.");
    EXPECT_TRUE (shelfStatus (run.shelf()).problem);
}

TEST_F (LabGenerationTest, TheShelfShowsNewCandidatesUnlessDismissed)
{
    run.setCandidates ({ candidate ("old") });
    ASSERT_TRUE (start());
    EXPECT_EQ (shows, 1) << "the shelf opens with the request";
    run.setStatus (status ("j1", "running", true));
    run.setCandidates ({ candidate ("old"), candidate ("A") });
    EXPECT_EQ (shows, 2);
    // "old" was there before the request, so it stays out of the shelf.
    ASSERT_EQ (run.shelf().candidates.size(), 1u);
    EXPECT_EQ (run.shelf().candidates[0].id, "A");

    run.dismissShelf();
    run.setCandidates ({ candidate ("old"), candidate ("A"), candidate ("B") });
    EXPECT_EQ (shows, 2) << "a dismissed shelf stays hidden";
    // Dismissing hides the shelf without stopping its list: "B" joins "A" while the show count
    // stays at 2.
    EXPECT_EQ (run.shelf().candidates.size(), 2u);
    ASSERT_TRUE (start());
    EXPECT_FALSE (run.shelfDismissed()) << "the next request clears it";
}

TEST_F (LabGenerationTest, OnlyAResultOfTheJobAfterTheRequestReplacesTheClip)
{
    // The earlier job (made from another clip) is still delivering when this request goes out.
    run.setStatus (status ("j1", "running", true));
    ASSERT_TRUE (start());
    // Called after start, it turns the run into one that replaces a clip and moves the placement
    // from 4800 to 96000.
    run.markClipAi ("clip-2", true, 96000);
    EXPECT_EQ (run.placementFrame(), 96000);
    EXPECT_TRUE (run.shelf().clipAi);
    run.setCandidates ({ candidate ("late") });
    EXPECT_TRUE (replaced.empty()) << "a late result of the earlier job";
    EXPECT_EQ (run.shelf().candidates.size(), 1u) << "it still shows in the shelf";

    // A job id other than the one running at the request marks this as the request's own job. From
    // here a new candidate may replace the clip; "late" is already known and is passed over.
    run.setStatus (status ("j2", "running", true));
    run.setCandidates ({ candidate ("late"), candidate ("mine"), candidate ("mine2") });
    ASSERT_EQ (replaced.size(), 1u);
    EXPECT_EQ (replaced[0], "mine");
    run.setCandidates ({ candidate ("late"), candidate ("mine"), candidate ("mine2"), candidate ("mine3") });
    EXPECT_EQ (replaced.size(), 1u) << "only the first";

    // The job's end arriving after the result that replaced the clip leaves that report standing.
    const auto toldBefore = said.size();
    // Compare the next test, where the job ends before any result and the success text is told.
    run.setStatus (status ("j2", "succeeded", false));
    EXPECT_EQ (said.size(), toldBefore);
}

TEST_F (LabGenerationTest, AReplacingRunWhoseJobEndsFirstTellsWhatIsReady)
{
    ASSERT_TRUE (start ("dry kick", 1));
    run.markClipAi ("clip-2", true, 96000);
    run.setStatus (status ("j1", "running", true));
    run.setStatus (status ("j1", "succeeded", false));
    EXPECT_EQ (said.back().first, "0 new sounds ready below: audition, ADD AS TRACK or drag onto a track. Nothing is kept.");
    // The job is already over, yet its first result must still replace the clip: results and
    // states may arrive in either order.
    run.setCandidates ({ candidate ("mine") });
    ASSERT_EQ (replaced.size(), 1u);
    EXPECT_EQ (replaced[0], "mine");
}

TEST_F (LabGenerationTest, ReplacementTargetsBelongToTheirProject)
{
    const auto c = candidate ("A");
    // The target is filed under the candidate and the project number 7; a lookup needs both to
    // match.
    run.addReplacement (c, "clip-1", 7);
    EXPECT_TRUE (run.hasReplacement (c, 7));
    EXPECT_FALSE (run.hasReplacement (c, 8)) << "a project replaced since";
    EXPECT_EQ (run.takeReplacement (c, 7), "clip-1");
    EXPECT_EQ (run.takeReplacement (c, 7), "") << "consumed";
    // Added again because the take above used it up; otherwise the check after dropReplacements
    // would pass with nothing to drop.
    run.addReplacement (c, "clip-1", 7);
    run.dropReplacements();
    EXPECT_FALSE (run.hasReplacement (c, 7));

    // An item with a file and no id set is keyed by its full path.
    SourceItem file;
    file.file = juce::File ("/tmp/x/a.wav");
    EXPECT_EQ (LabGeneration::candidateKey (file), "/tmp/x/a.wav");
}

TEST (SourcePeaks, ThirtyOneSamplesGiveThirtyTwoValues)
{
    juce::AudioBuffer<float> samples (2, 31);
    for (int i = 0; i < 31; ++i)
    {
        samples.setSample (0, i, 0.5f);
        // Only the last sample of the second channel is loud, and it is negative. Part 31 must
        // therefore take the largest magnitude over both channels: 2.0, then capped to 1.
        samples.setSample (1, i, i == 30 ? -2.0f : 0.0f);
    }
    const auto peaks = reducePeaks (samples, 32);
    ASSERT_EQ (peaks.size(), 32u);
    // With bounds rounded down, part i runs from i * 31 / 32 to (i + 1) * 31 / 32: part 0 is 0 to
    // 0 and empty, part 1 is 0 to 1, part 31 is 30 to 31. So exactly one part is empty.
    EXPECT_FLOAT_EQ (peaks[0], 0.0f) << "part 0 covers no sample";
    EXPECT_FLOAT_EQ (peaks[1], 0.5f);
    EXPECT_FLOAT_EQ (peaks[31], 1.0f) << "capped at 1";
    int empty = 0;
    for (auto p : peaks)
        empty += p == 0.0f ? 1 : 0;
    EXPECT_EQ (empty, 1);

    qvtest::TempDir temp;
    // A missing or unreadable file still gives the requested number of values, all zero.
    EXPECT_EQ (readSourcePeaks (temp / "missing.wav", 32), std::vector<float> (32, 0.0f));
    const auto junk = temp / "junk.wav";
    ASSERT_TRUE (junk.replaceWithText ("not a wav"));
    EXPECT_EQ (readSourcePeaks (junk, 32), std::vector<float> (32, 0.0f));
}

TEST (ReviewShelfRules, WhatAPressOnTheShelfDoes)
{
    ShelfContent content;
    content.candidates = { candidate ("A"), candidate ("B") };
    const int W = 1000, H = 120;
    const auto t0 = shelfTile (0, W, H);
    EXPECT_EQ (shelfHit (content, { 990, 10 }, W, H).action, ShelfAction::close);
    // The same point is pressed again after the status changes, so the running job alone makes the
    // difference.
    EXPECT_EQ (shelfHit (content, { 930, 10 }, W, H).action, ShelfAction::none) << "CANCEL only while a job runs";
    content.status = status ("j", "running", true);
    EXPECT_EQ (shelfHit (content, { 930, 10 }, W, H).action, ShelfAction::cancel);
    EXPECT_EQ (shelfHit (content, t0.playHit().getCentre(), W, H).action, ShelfAction::audition);
    // Without `clipAi` the button row is one insert button; with it, the row offers replace and
    // track buttons, and the track button keeps the insert action.
    EXPECT_EQ (shelfHit (content, t0.buttonRow().getCentre(), W, H).action, ShelfAction::insert);
    content.clipAi = true;
    EXPECT_EQ (shelfHit (content, t0.replaceButton().getCentre(), W, H).action, ShelfAction::replace);
    EXPECT_EQ (shelfHit (content, t0.trackButton().getCentre(), W, H).action, ShelfAction::insert);
    // A point on the tile's centre line, 20 pixels in from its left edge, that lies on no button:
    // a press selects the candidate and a drag may start there.
    const auto disc = juce::Point<float> (t0.area.getX() + 20.0f, t0.centreY);
    const auto hit = shelfHit (content, disc, W, H);
    EXPECT_EQ (hit.action, ShelfAction::select);
    EXPECT_EQ (shelfHit (content, shelfTile (2, W, H).area.getCentre(), W, H).action, ShelfAction::none) << "a pending slot";

    // Drags start from the tile but never from its buttons, the play button included.
    EXPECT_TRUE (shelfDragMayStart (content, 0, disc, W, H));
    EXPECT_FALSE (shelfDragMayStart (content, 0, t0.playHit().getCentre(), W, H));
    EXPECT_FALSE (shelfDragMayStart (content, 0, t0.replaceButton().getCentre(), W, H));
    // Index 2 lies past the two candidates, so there is nothing to drag although the tile has an
    // area.
    EXPECT_FALSE (shelfDragMayStart (content, 2, shelfTile (2, W, H).area.getCentre(), W, H));

    EXPECT_EQ (shelfStatus (content).text, "GENERATING  ");
    // With the running job cleared, the line falls back to counting candidates, singular for one.
    content.status = {};
    EXPECT_EQ (shelfStatus (content).text, "2 CANDIDATES");
    content.candidates.resize (1);
    EXPECT_EQ (shelfStatus (content).text, "1 CANDIDATE");
}
