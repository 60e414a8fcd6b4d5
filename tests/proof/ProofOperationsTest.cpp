// The proof run's comparisons: what its fingerprints see and ignore, the meter raise and the inputs
// it takes.
#include "proof/ProofOperations.h"

#include "../lab/TimelineFixtures.h"

#include <gtest/gtest.h>
#include <thread>

using namespace marrowick;
using qvtest::timeline::makeTimelineProject;

TEST (ProofFingerprints, IgnoreViewStateAndBookkeepingButSeeEveryEdit)
{
    // The cases below work on copies of this project, and an edited copy carries a single edit, so
    // a changed fingerprint can be traced to it.
    const auto base = makeTimelineProject();
    const auto graph = graphFingerprint (base);
    const auto tracks = tracksFingerprint (base);

    // Four changes at once, none of them to the music: if any one reached a fingerprint, the
    // comparison would fail.
    auto bookkept = base;
    bookkept.revision += 7;
    bookkept.updatedAt = "2027-01-01T00:00:00.000+00:00";
    bookkept.uiState.mode = "mix";
    bookkept.uiState.shelfTab = "pitch-time";
    EXPECT_EQ (graphFingerprint (bookkept), graph);
    EXPECT_EQ (tracksFingerprint (bookkept), tracks);

    // Edits a user makes are seen: a clip moved, a track's gain, the project's tempo (not a track).
    auto moved = base;
    // One frame is the smallest possible move, so a fingerprint that rounded positions would miss
    // it.
    moved.tracks[0].clips[0].timelineStartFrame += 1;
    EXPECT_NE (graphFingerprint (moved), graph);
    EXPECT_NE (tracksFingerprint (moved), tracks);
    auto louder = base;
    louder.tracks[1].gainDb = -0.5;
    EXPECT_NE (graphFingerprint (louder), graph);
    auto tempo = base;
    tempo.tempoBpm = 128.0;
    EXPECT_NE (graphFingerprint (tempo), graph);
    // The tempo belongs to the project and not to a track, so the two fingerprints must part here.
    EXPECT_EQ (tracksFingerprint (tempo), tracks);

    EXPECT_EQ (totalClipCount (base), 5);
    EXPECT_TRUE (graph.contains ("\n")) << "multi-line text";
}

TEST (ProofMeters, AtomicFloatMaxRaisesOnlyAndHoldsTheLargestAgainstAWriter)
{
    std::atomic<float> cell{0.5f};
    // The return value is the one held before the call, whether or not the cell was raised: 0.5
    // comes back both for 0.25, which loses, and for 1.25, which wins.
    EXPECT_FLOAT_EQ (atomicFloatMax (cell, 0.25f), 0.5f);
    EXPECT_FLOAT_EQ (cell.load(), 0.5f);
    EXPECT_FLOAT_EQ (atomicFloatMax (cell, 1.25f), 0.5f);
    EXPECT_FLOAT_EQ (cell.load(), 1.25f);

    // Two raisers at once: the larger wins whatever the order.
    std::atomic<float> shared{0.0f};
    // This thread reaches at most 0.001 * 499 = 0.499, the loop below 0.0005 * 2999 = 1.4995. A
    // separate read and write could let a small value land on top of a larger one, which the final
    // check would show as a total below 1.4995.
    std::thread other (
        [&]
        {
            for (int i = 0; i < 10000; ++i)
                (void) atomicFloatMax (shared, 0.001f * (float) (i % 500));
        });
    for (int i = 0; i < 10000; ++i)
        (void) atomicFloatMax (shared, 0.0005f * (float) (i % 3000));
    // Joined before the check so that the value is final, and before the cell the thread refers to
    // goes out of scope.
    other.join();
    EXPECT_FLOAT_EQ (shared.load(), 0.0005f * 2999.0f);
}

TEST (ProofInputs, AreTheWavFilesOfInputsByNameWithoutSubfoldersOrOtherFiles)
{
    juce::TemporaryFile temp;
    const auto folder = temp.getFile().getChildFile ("inputs");
    // TemporaryFile only supplies an unused path. Creating the deepest folder turns that path into
    // a folder along with "inputs".
    ASSERT_TRUE (folder.getChildFile ("deep").createDirectory());
    // Written with "sub" before "air", so the order found below comes from sorting and not from
    // creation. The WAV in "deep" has a matching ending and is kept out by its folder alone.
    for (const auto* name : {"sub_impact.wav", "air_layer.wav", "notes.txt", "deep/cand_a.wav"})
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));
    RunState state;
    // The run folder itself is handed over; inputWavs() looks in "inputs" below it.
    state.labRunFolder = temp.getFile();
    const auto found = inputWavs (state);
    ASSERT_EQ (found.size(), 2);
    EXPECT_EQ (found[0].getFileName(), "air_layer.wav");
    EXPECT_EQ (found[1].getFileName(), "sub_impact.wav");
    (void) temp.getFile().deleteRecursively();
}
