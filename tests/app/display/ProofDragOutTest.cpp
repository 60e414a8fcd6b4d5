// The proof run's DRAG-OUT and STARTUP stage on the program's LAB page: the copies a Library sound,
// a clip and a result bubble drop, a sound not fetched yet, and the quick slots A to D.
#include "ProofStageFixture.h"

#include "core/ContentId.h"
#include "model/DragOut.h"
#include "proof/ProofStages.h"
#include "proof/RunRecorders.h"

using namespace marrowick;

namespace
{
const juce::String localSentence = "DRAG-OUT: the proof Library has a local and a not-yet-downloaded sound";
const juce::String copySentence
    = "DRAG-OUT: a LAB Library bubble drops as a readable-named copy in Drag Out; the source is unchanged and never moved";
const juce::String againSentence = "DRAG-OUT: dragging the same sound again reuses the identical copy";
const juce::String bubbleSentence = "DRAG-OUT: a PLAY / BRAXEL / LIBRARY bubble drops its WAV as a readable copy";

class ProofDragOut : public apptest::ProofStageFixture
{
protected:
    // The chain's end with a Library of one sound on this computer (a copy of a candidate WAV) and
    // the fetch recorder the sourcing run leaves in place.
    void openWithLibrary (bool withLocalSound)
    {
        ASSERT_NO_FATAL_FAILURE (openAtChainEnd (true));
        installFetchRecorder (lab(), bench().runState());
        auto view = bench().sessionView();
        view.libraryItems.clear();
        if (withLocalSound)
        {
            localFile = dir / "client/cache/local-proof.wav";
            ASSERT_TRUE (localFile.getParentDirectory().createDirectory());
            ASSERT_TRUE (chainInputs (bench().runState()).getChildFile (candidateFileName (1)).copyFileTo (localFile));
            SoundItem local;
            local.artifactId = juce::String::repeatedString ("b", 64);
            local.title = "Local Proof Sound";
            local.createdAt = "2026-12-01T10:00:00Z";
            local.file = localFile;
            local.cached = true;
            view.libraryItems.push_back (local);
        }
        bench().applySessionView (view);
    }

    juce::File localFile;
};
} // namespace

TEST_F (ProofDragOut, EveryCopyDropsFromItsFolderTheRemoteSoundIsFetchedAndTheSlotsShowTheNewest)
{
    ASSERT_NO_FATAL_FAILURE (openWithLibrary (true));
    const auto sourceHash = sha256OfFile (localFile);
    const auto view = bench().sessionView();
    const auto& tally = runStage (dragOutStage());
    EXPECT_TRUE (tally.failures.isEmpty()) << tally.failures.joinIntoString ("\n");
    EXPECT_EQ (tally.checks, 11);

    // The Library's own file stays where it was, as it was; one copy of it and one of the clip.
    EXPECT_EQ (sha256OfFile (localFile), sourceHash);
    const auto dragOut = lab::dragOutFolder();
    EXPECT_TRUE (dragOut.getChildFile ("Local Proof Sound.wav").existsAsFile());
    EXPECT_TRUE (dragOut.getChildFile ("First clip.wav").existsAsFile());
    EXPECT_TRUE (bench().runState().fetchRequests.contains ("dragout-proof-remote"));
    // The session view is the one the stage found.
    EXPECT_EQ (bench().sessionView().libraryItems.size(), view.libraryItems.size());
    EXPECT_EQ (bench().sessionView().braxelResults.size(), view.braxelResults.size());
}

TEST_F (ProofDragOut, WithoutADownloadedSoundTheLocalChecksFailAndTheRemoteOnesStillRun)
{
    ASSERT_NO_FATAL_FAILURE (openWithLibrary (false));
    const auto& tally = runStage (dragOutStage());
    EXPECT_EQ (tally.failures, juce::StringArray (localSentence, bubbleSentence)) << tally.failures.joinIntoString ("\n");
    EXPECT_EQ (tally.checks, 9) << "the two checks of a local copy are skipped";
    EXPECT_TRUE (bench().runState().fetchRequests.contains ("dragout-proof-remote"));
}

TEST_F (ProofDragOut, ASoundChangedOnDiskSinceItsCopyWasMadeCannotTakeTheReadableName)
{
    ASSERT_NO_FATAL_FAILURE (openWithLibrary (true));
    ASSERT_TRUE (runStage (dragOutStage()).failures.isEmpty()) << tally.failures.joinIntoString ("\n");
    // Between two runs the Library's file changes: its new copy cannot take the name the old one holds.
    ASSERT_TRUE (chainInputs (bench().runState()).getChildFile (candidateFileName (0)).copyFileTo (localFile));
    tally = {};
    const auto& again = runStage (dragOutStage());
    EXPECT_EQ (again.failures, juce::StringArray (copySentence)) << again.failures.joinIntoString ("\n");
}
