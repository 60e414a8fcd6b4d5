/*
 * Checks opening a project package while its media are verified on a job thread. The project is
 * adopted at once; each medium's result is then posted as a message, which the test holds back
 * until it chooses to run it. That makes the in-between states visible: the status while checking,
 * results that arrive after another open, and results that outlive their opener. A test therefore
 * waits for the pool to go idle first and runs the queued messages afterwards.
 */
#include "LabEditFixture.h"

#include "lab/LabProjectOpening.h"

#include <mutex>

using namespace labtest;

namespace
{
// The message loop of the test: completions posted from the job thread wait here until run.
struct QueuedPoster final : MessagePoster
{
    // Called from the job thread while the test thread may be reading the queue, hence the lock.
    // The work is stored here and not run.
    void post (std::function<void()> work) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        queue.push_back (std::move (work));
    }

    size_t waiting()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return queue.size();
    }

    // Runs the oldest message alone; false when none waits.
    bool runOne()
    {
        // The message is moved out under the lock and run after it is released. A message may post
        // another one, and this mutex is not recursive, so running it while locked could deadlock.
        std::function<void()> work;
        {
            const std::lock_guard<std::mutex> guard (lock);
            if (queue.empty())
                return false;
            work = std::move (queue.front());
            queue.erase (queue.begin());
        }
        work();
        return true;
    }

    void runAll()
    {
        // Swapping takes just the messages waiting now. Whatever they post while running stays
        // queued for the next call, so a chain of background steps needs one call per step.
        std::vector<std::function<void()>> work;
        {
            const std::lock_guard<std::mutex> guard (lock);
            work.swap (queue);
        }
        for (auto& w : work)
            w();
    }

    std::mutex lock;
    std::vector<std::function<void()>> queue;
};

class ProjectOpeningTest : public LabEditFixture
{
protected:
    // A saved package with one clip per tone, each tone its own media file.
    juce::File savePackage (const juce::String& name, int tones)
    {
        // Names and frequencies differ per tone (220 Hz, 440 Hz and so on), so the files differ in
        // content and hash and count as separate assets. Each lasts 4800 frames, a tenth of a
        // second.
        auto project = newProject (name, 48000);
        auto folder = packageFolder (name);
        DecodedAssetMap media;
        for (int n = 0; n < tones; ++n)
        {
            addTrack (project, "Track " + juce::String (n + 1));
            const auto asset = importInto (project, folder, writeTone (name + juce::String (n) + ".wav", 48000, 4800, 220.0 * (n + 1)), media);
            place (project, (size_t) n, asset, 0, 0, 4800);
        }
        EXPECT_TRUE (saveToPackage (project, folder).wasOk());
        return folder;
    }

    static juce::File mediaFile (const juce::File& folder, const Project& project, size_t index)
    {
        return folder.getChildFile (project.assets.at (index).path);
    }

    // Lets the job thread finish and runs its posted completions.
    void finishJobs()
    {
        // The messages run on the test thread after the pool has gone idle. Jobs started by those
        // messages are not waited for; that takes another call.
        while (pool.pendingJobs() > 0)
            juce::Thread::sleep (2);
        poster.runAll();
    }

    LabJobPool pool;
    QueuedPoster poster;
    // Declared last because it is given the pool and the poster: it is built after them and
    // destroyed before them.
    LabProjectOpening opening { cycle, pool, poster };
};
} // namespace

TEST_F (ProjectOpeningTest, VerifiedMediaAreReportedAndPlayable)
{
    const auto package = savePackage ("Clean", 2);
    ASSERT_TRUE (opening.openProject (package, true));
    EXPECT_TRUE (cycle.status.text().endsWith ("  /  checking media...")) << cycle.status.text();
    // Nothing counts as loaded until the posted results have run, even if the job thread is
    // already done.
    EXPECT_TRUE (cycle.media.empty());
    finishJobs();
    EXPECT_EQ (cycle.status.text(), "Opened Clean.kestrap  /  revision " + juce::String (cycle.project().revision) + "  /  all media verified");
    EXPECT_EQ (cycle.media.size(), 2u);
    EXPECT_TRUE (cycle.playingMix()->missingClipIds.empty());
}

TEST_F (ProjectOpeningTest, TheMixIsRebuiltOnceAfterTheLastMediumIsVerified)
{
    const auto package = savePackage ("Many", 6);
    int rebuilds = 0;
    // The hook stands as the counter for rebuilds of the mix.
    cycle.hooks.syncViewSettings = [&] { ++rebuilds; };
    ASSERT_TRUE (opening.openProject (package, true));
    // Opening the project may already have called the hook; the reset leaves just the calls made
    // while results arrive.
    rebuilds = 0;
    finishJobs();
    EXPECT_EQ (rebuilds, 1);
    EXPECT_EQ (cycle.media.size(), 6u);
    EXPECT_TRUE (cycle.playingMix()->missingClipIds.empty()) << "the one rebuild holds every medium";
}

TEST_F (ProjectOpeningTest, MissingAndChangedMediaAreEachReportedAndTheirClipsStay)
{
    const auto package = savePackage ("Damaged", 2);
    auto saved = openPackage (package);
    ASSERT_TRUE (saved.wasOk());
    const auto changed = mediaFile (package, saved.value(), 0);
    const auto missing = mediaFile (package, saved.value(), 1);
    // One extra byte changes the hash but leaves the file in place, so this medium must be told
    // apart from the deleted one.
    ASSERT_TRUE (changed.appendText ("x"));
    ASSERT_TRUE (missing.deleteFile());

    juce::StringArray statuses;
    // A later status replaces an earlier one, so the texts are collected at each refresh. Reading
    // the status at the end would show one of the two failures at most.
    cycle.hooks.refreshControls = [&] { statuses.addIfNotAlreadyThere (cycle.status.text()); };
    ASSERT_TRUE (opening.openProject (package, true));
    finishJobs();

    const auto changedName = saved.value().assets[0].sourceName;
    const auto missingName = saved.value().assets[1].sourceName;
    EXPECT_TRUE (statuses.contains ("Media changed on disk (hash mismatch): " + changedName
                                    + ". Its clips keep their place and are not played or bounced."))
        << statuses.joinIntoString ("\n");
    EXPECT_TRUE (statuses.contains ("Missing media: " + missingName + ". Its clips keep their place and are not played or bounced."))
        << statuses.joinIntoString ("\n");
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_EQ (opening.mediaStatus().at (saved.value().assets[0].sha256), DecodeResult::hashMismatch);
    EXPECT_EQ (opening.mediaStatus().at (saved.value().assets[1].sha256), DecodeResult::fileMissing);
    EXPECT_EQ (cycle.project().tracks[0].clips.size(), 1u);
    // Both clips are still in the project, but the mix lists them as missing.
    EXPECT_EQ (cycle.playingMix()->missingClipIds.size(), 2u);
}

// The verdict waits for the last medium; a medium that failed keeps its sentence showing even when
// every other one, the last included, is fine.
TEST_F (ProjectOpeningTest, AllMediaVerifiedOnlyAfterTheLastMediumAndNeverOverAFailure)
{
    for (const bool firstMissing : { false, true })
    {
        const juce::String name = firstMissing ? "OneMissing" : "AllThere";
        const auto package = savePackage (name, 3);
        auto saved = openPackage (package);
        ASSERT_TRUE (saved.wasOk());
        if (firstMissing)
        {
            ASSERT_TRUE (mediaFile (package, saved.value(), 0).deleteFile());
        }

        ASSERT_TRUE (opening.openProject (package, true));
        const auto checking = "Opened " + package.getFileName() + "  /  revision " + juce::String (cycle.project().revision);
        EXPECT_EQ (cycle.status.text(), checking + "  /  checking media...");
        while (pool.pendingJobs() > 0)
            juce::Thread::sleep (2);
        // One message per medium is waiting, which lets the loop below deliver them one at a time.
        ASSERT_EQ (poster.waiting(), 3u) << name;

        const auto missing = "Missing media: " + saved.value().assets[0].sourceName
                             + ". Its clips keep their place and are not played or bounced.";
        // The deleted file is the first asset, so its failure arrives first. The two good results
        // after it must not replace its sentence; with all files present the status keeps saying
        // that checking goes on until the third.
        for (int n = 1; n <= 2; ++n)
        {
            ASSERT_TRUE (poster.runOne());
            EXPECT_EQ (cycle.status.text(), firstMissing ? missing : checking + "  /  checking media...") << name << " after " << n;
        }
        ASSERT_TRUE (poster.runOne());
        EXPECT_EQ (cycle.status.text(), firstMissing ? missing : checking + "  /  all media verified") << name;
        EXPECT_EQ (cycle.status.isProblem(), firstMissing) << name;
        EXPECT_EQ (opening.mediaStatus().size(), 3u);
    }
}

TEST_F (ProjectOpeningTest, ASecondOpenDropsTheFirstProjectsLateResults)
{
    const auto first = savePackage ("First", 2);
    const auto second = savePackage ("Second", 1);
    ASSERT_TRUE (opening.openProject (first, true));
    while (pool.pendingJobs() > 0)
        juce::Thread::sleep (2);
    ASSERT_EQ (poster.waiting(), 2u);  // the first project's results have not arrived yet

    ASSERT_TRUE (opening.openProject (second, true));
    // Three messages run here: two stale ones from the first project, then the second project's
    // own. Both counts below are 1 because the stale ones are dropped.
    finishJobs();
    EXPECT_EQ (cycle.project().title, "Second");
    EXPECT_EQ (cycle.media.size(), 1u);
    EXPECT_EQ (opening.mediaStatus().size(), 1u);
    EXPECT_TRUE (cycle.status.text().startsWith ("Opened Second.kestrap")) << cycle.status.text();
    EXPECT_TRUE (cycle.status.text().endsWith ("all media verified"));
}

TEST_F (ProjectOpeningTest, ResultsArrivingAfterTheOpenerIsGoneAreDropped)
{
    const auto package = savePackage ("Gone", 1);
    {
        // The opener is destroyed at the end of this block with its result still queued. Running
        // that message afterwards must neither reach the destroyed object nor add media to the
        // cycle, which lives on.
        LabProjectOpening shortLived (cycle, pool, poster);
        ASSERT_TRUE (shortLived.openProject (package, true));
        while (pool.pendingJobs() > 0)
            juce::Thread::sleep (2);
    }
    poster.runAll();
    EXPECT_TRUE (cycle.media.empty());
}

TEST_F (ProjectOpeningTest, ADamagedProjectFileIsKeptAndReported)
{
    adoptStandardProject();
    const auto current = cycle.project().projectId;
    auto damaged = packageFolder ("Broken");
    // The JSON object is never closed, so parsing fails. The text is compared again afterwards to
    // show that a failed open does not rewrite the file.
    const juce::String garbage ("{ \"schema\": \"marrowick.lab_project.v1\", ");
    ASSERT_TRUE (damaged.getChildFile ("project.json").replaceWithText (garbage));

    EXPECT_FALSE (opening.openProject (damaged, true));
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_TRUE (cycle.status.text().isNotEmpty());
    EXPECT_EQ (damaged.getChildFile ("project.json").loadFileAsString(), garbage);
    EXPECT_EQ (cycle.project().projectId, current);  // a valid project is never replaced by a failed open
}

TEST_F (ProjectOpeningTest, AFailedOpenWithoutAProjectStartsUntitled)
{
    // No project was adopted beforehand, so there is none to keep and the failure falls back to a
    // new one at 44100 Hz.
    EXPECT_FALSE (opening.openProject (dir / "nothing.kestrap", true));
    EXPECT_EQ (cycle.project().title, "Untitled");
    EXPECT_EQ (cycle.project().projectSampleRate, 44100);
    EXPECT_TRUE (cycle.status.isProblem());
}

TEST_F (ProjectOpeningTest, ReadingInTheBackgroundAppliesOnlyTheLatestRequest)
{
    const auto first = savePackage ("Early", 1);
    const auto second = savePackage ("Late", 1);
    std::vector<bool> answers;
    // The callback runs later, from a queued message, so the captured vector must still exist
    // then.
    opening.openProjectInBackground (first, true, [&] (bool opened) { answers.push_back (opened); });
    opening.openProjectInBackground (second, true, [&] (bool opened) { answers.push_back (opened); });
    EXPECT_NE (cycle.project().title, "Late");  // nothing is read on this thread
    finishJobs();  // both reads, in order
    // The overtaken request is still answered, with false, so a caller waiting for it is not left
    // hanging.
    EXPECT_EQ (answers, (std::vector<bool> { false, true }));
    EXPECT_EQ (cycle.project().title, "Late");
    // The media checks were started by a message inside the previous call, after its wait for the
    // pool, so their results need this second round.
    finishJobs();  // the media of the project that was opened
    EXPECT_TRUE (cycle.status.text().startsWith ("Opened Late.kestrap")) << cycle.status.text();
    EXPECT_TRUE (cycle.status.text().endsWith ("all media verified"));

    // With a project already open, a failed background read reports the problem and leaves that
    // project in place.
    opening.openProjectInBackground (dir / "missing.kestrap", true, [&] (bool opened) { answers.push_back (opened); });
    finishJobs();
    EXPECT_FALSE (answers.back());
    EXPECT_EQ (cycle.project().title, "Late");
    EXPECT_TRUE (cycle.status.isProblem());
}
