/*
 * Takes a session through SavedSessionStorage to disk and back into an empty SessionView, job
 * record and drafts, as happens when the program starts again. One test saves with one storage
 * object and restores with another, so whatever returns must have come from the folder. The other
 * restores from a broken file and then saves over the defaults it was given.
 */
#include "SessionFixtures.h"
#include "session/SavedSessionStorage.h"
#include "session/SoundCache.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace qvtest;

TEST (SavedSessionStorage, ANewSessionGetsBackDraftsResultsAndTheJob)
{
    TempDir dir;
    const auto wav = toneWav (2, 44100, 4410);
    const auto id = sha256Of (wav);
    // The sound is stored under its own SHA-256, which is what lets the restored item count as
    // cached.
    writeBytes (soundCacheFile (dir.file(), id), wav);
    // Has the form of a sound id, but no sound or metadata exists for it; it stands for a result
    // that could not be fetched.
    const auto other = juce::String::repeatedString ("e", 64);

    ArtifactMetadata metadata { { id, artifactRecord (id) } };
    SavedSessionStorage storage (&metadata);
    SessionView state;
    state.prompt = "glass pluck";
    state.durationSec = 2.0;
    state.variants = 3;
    state.selectedId = id;
    state.jobId = "job-7";
    state.jobState = "running";
    state.options.operation = "variation";
    state.options.amount = 0.25;
    state.playRecipe.prompt = "play this";
    state.jobSurface = "play";
    SessionJobRecord job;
    job.requestId = "0123456789abcdef0123456789abcdef";
    job.instanceId = "engine-a";
    job.resultIds = { id, other };
    job.unavailableResultIds = { other };
    juce::var modeDrafts (new juce::DynamicObject());
    // The draft is filed under the current operation, so it is looked up below as "variation".
    saveModeDraft (modeDrafts, state.options, state.source);

    EXPECT_FALSE (storage.sessionFileExists (dir.file()));
    const auto saved = storage.save (dir.file(), state, job, modeDrafts);
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    EXPECT_TRUE (storage.sessionFileExists (dir.file()));

    // The metadata starts empty to show that restore refills it from the file, as the last check
    // of this test confirms.
    ArtifactMetadata restartedMetadata;
    SavedSessionStorage restarted (&restartedMetadata);
    SessionView fresh;
    SessionJobRecord freshJob;
    juce::var freshDrafts;
    const auto notice = restarted.restore (dir.file(), false, fresh, freshJob, freshDrafts);
    EXPECT_FALSE (notice.unreadable);
    EXPECT_TRUE (notice.message.isEmpty());
    EXPECT_EQ (fresh.prompt, "glass pluck");
    EXPECT_EQ (fresh.durationSec, 2.0);
    EXPECT_EQ (fresh.variants, 3);
    EXPECT_EQ (fresh.options, state.options);
    EXPECT_EQ (fresh.playRecipe.prompt, "play this");
    EXPECT_EQ (fresh.jobSurface, "play");
    EXPECT_EQ (static_cast<double> (freshDrafts["variation"]["options"]["amount"]), 0.25);
    EXPECT_EQ (fresh.jobId, "job-7");
    // A job saved as running cannot be assumed to run still, so it returns as lost with recovery
    // pending; its ids are kept so that the results can be asked for.
    EXPECT_EQ (fresh.jobState, "lost");
    EXPECT_TRUE (fresh.resultsRecoveryPending);
    EXPECT_EQ (fresh.statusLine, "Previous job interrupted. Reconnect to check its results; no automatic resubmit.");
    EXPECT_EQ (freshJob.requestId, job.requestId);
    EXPECT_EQ (freshJob.instanceId, "engine-a");
    EXPECT_EQ (freshJob.resultIds, job.resultIds);
    EXPECT_EQ (freshJob.unavailableResultIds, job.unavailableResultIds);
    EXPECT_EQ (fresh.selectedId, id);
    EXPECT_EQ (fresh.selectedItem.artifactId, id);
    EXPECT_TRUE (fresh.selectedItem.cached);
    // Two result ids were saved, but the unavailable one gets no entry in the list. It survives in
    // the job record alone.
    ASSERT_EQ (fresh.braxelResults.size(), 1u);
    EXPECT_EQ (fresh.braxelResults[0].artifactId, id);
    EXPECT_TRUE (fresh.libraryItems.empty());
    EXPECT_EQ (restartedMetadata.count (id), 1u);
}

TEST (SavedSessionStorage, CorruptFileReportedThroughTheView)
{
    TempDir dir;
    (dir / "session.json").replaceWithText ("{");
    SavedSessionStorage storage;
    SessionView state;
    SessionJobRecord job;
    juce::var drafts;
    const auto notice = storage.restore (dir.file(), false, state, job, drafts);
    EXPECT_EQ (notice.message, "Corrupt session preserved; safe defaults restored.");
    EXPECT_EQ (state.userMessage, notice.message);
    EXPECT_EQ (state.startupNotice, notice.message);
    // The drafts went in void. Even after a failed read they come back as an object, ready for
    // properties.
    EXPECT_TRUE (drafts.isObject());
    // The corrupt file was moved away, so the folder counts as having no session.
    EXPECT_FALSE (storage.sessionFileExists (dir.file()));

    // The next save writes a fresh file; the corrupt one stays preserved beside it.
    const auto saved = storage.save (dir.file(), state, job, drafts);
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();
    EXPECT_EQ (dir.file().getNumberOfChildFiles (juce::File::findFiles), 2);
}
