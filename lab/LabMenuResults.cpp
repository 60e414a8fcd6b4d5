/*
 * Carries out the item chosen from a LAB menu, given as the number that the builders in
 * LabMenus.cpp put on it. Items that edit the project go through the LabEditCycle, mostly as calls
 * into commands; the rest are handed to callbacks supplied by the workspace. Both sides must keep
 * the same numbers, as nothing else links an item to its effect. The menu's state may be out of
 * date when the choice arrives, so several handlers look up the clip, track or selection again
 * before acting.
 */
#include "lab/LabMenuResults.h"

#include "lab/CrossfadeCommands.h"
#include "model/ClipPlacement.h"
#include "model/ProjectQueries.h"

#include <utility>

namespace marrowick::lab
{
namespace
{
// Calling an empty std::function throws std::bad_function_call, so the test here lets the
// workspace leave out callbacks it does not offer.
template <typename Action, typename... Args>
void run (const Action& action, Args&&... args)
{
    if (action)
        action (std::forward<Args> (args)...);
}

// The track swaps places with its neighbour `step` away; false at either end.
bool swapTrack (LabEditCycle& cycle, const juce::String& trackId, int step)
{
    auto& tracks = cycle.project().tracks;
    const auto index = trackIndex (cycle.project(), trackId);
    const auto other = index + step;
    // The test of index is needed besides the one of other: an unknown track gives -1, and a step
    // of 1 would turn that into 0, a valid neighbour. With three tracks, index 2 and step 1 give
    // 3, which is refused.
    if (index < 0 || other < 0 || other >= (int) tracks.size())
        return false;
    std::swap (tracks[(size_t) index], tracks[(size_t) other]);
    cycle.commitEdit (true);
    return true;
}

// The first selected clip stands for the selection in items that take one clip; the id is empty
// when nothing is selected.
juce::String primaryId (const LabEditCycle& cycle)
{
    const auto& ids = cycle.project().uiState.selectedClipIds;
    return ids.empty() ? juce::String() : ids.front();
}
} // namespace

void handleClipMenuResult (int id, LabEditCycle& cycle, LabClipboard& clipboard, const MenuPointer& pointer,
                           const ClipMenuActions& actions)
{
    // Held as a value, so it stays the same even if a command below changes the selection.
    const auto primary = primaryId (cycle);
    switch (id)
    {
        case 1: (void) commands::splitAtPlayhead (cycle); break;
        case 2: (void) commands::duplicateClips (cycle); break;
        case 3: (void) commands::copyClips (cycle, clipboard); break;
        case 4: (void) commands::cutClips (cycle, clipboard); break;
        case 5:
        {
            // startPaste hands back a job only when work remains for the job thread. The job is
            // moved out, so it must not be used again here.
            auto start = commands::startPaste (cycle, clipboard, pointer.laneIndex, pointer.frame);
            if (start.job.has_value())
                run (actions.runPasteJob, std::move (*start.job));
            break;
        }
        case 6: run (actions.showPitchTime); break;
        case 7: commands::removeClips (cycle); break;
        case 8: commands::selectAllClips (cycle); break;
        case 9: run (actions.loopToSelection); break;
        case 10: run (actions.toggleLoop); break;
        case 11: run (actions.clearLoopRange); break;
        case 30:
            // A toggle: a clip without pitch/time settings counts as not following, so the first
            // choice turns following on. A tempo typed in the panel goes along if the panel has
            // one for this clip.
            if (const auto* clip = findClip (cycle.project(), primary))
            {
                const auto settings = pitchTimeSettings (*clip);
                const auto typed = actions.typedTempoFor ? actions.typedTempoFor (primary) : std::nullopt;
                (void) commands::setFollowTempo (cycle, primary, ! (settings.has_value() && settings->followTempo), typed);
            }
            break;
        case 31: (void) commands::reverseClips (cycle); break;
        case 40: run (actions.bounceInPlace, false); break;
        case 41: run (actions.bounceInPlace, true); break;
        case 42:
            // Checked again although the menu disables the item without a selection; here the user
            // gets a message instead of silence.
            if (cycle.project().uiState.selectedClipIds.empty())
                cycle.setStatus ("Select the clips to render.", StatusKind::error);
            else
                run (actions.renderSelection);
            break;
        case 43: run (actions.floatClip, primary); break;
        case 44: run (actions.copyClipAsFile, primary); break;
        case 45: run (actions.openClipAi, primary); break;
        default:
            // These are the "Fit to bars" entries, which clipMenu numbers from 20: 20 gives choice
            // 0, the nearest, and 23 gives choice 3. A dismissed menu's 0 also ends up here and
            // falls outside the range.
            if (id >= 20 && id <= 27)
                (void) commands::fitToBars (cycle, primary, id - 20);
            break;
    }
}

void handleRenderedSoundResult (int id, const RenderedSoundActions& actions)
{
    switch (id)
    {
        case 1: run (actions.offer, 0); break;
        case 2: run (actions.offer, 1); break;
        case 3: run (actions.sendToBraxel); break;
        case 4: run (actions.bounceToLibrary); break;
        default: break;
    }
}

void handleCrossfadeCurveResult (int id, LabEditCycle& cycle, const juce::String& outgoingId, const juce::String& incomingId)
{
    // The names must match those crossfadeCurveMenu compares with, in its item order: id 3 reads
    // curves[2], "s-curve". The range test below keeps the index inside the array.
    static const char* const curves[] { "linear", "equal-power", "s-curve" };
    if (id >= 1 && id <= 3)
        (void) commands::setCrossfadeCurve (cycle, outgoingId, incomingId, curves[id - 1]);
    else if (id == 4)
        (void) commands::removeCrossfade (cycle, outgoingId, incomingId);
}

void handleOverlapChoiceResult (int id, LabEditCycle& cycle, const juce::String& clipId, const juce::String& trackId,
                                int64_t frame)
{
    // The clip may have gone while the menu was open. Of the remaining ids only 3 and 1 act; 2 is
    // the menu's "Cancel".
    if (findClip (cycle.project(), clipId) == nullptr)
        return;
    if (id == 3)
        (void) commands::replaceUnderClip (cycle, clipId, trackId, frame);
    else if (id == 1)
        (void) commands::placeOnNewTrack (cycle, clipId, frame);
}

void handleTrimMenuResult (int id, LabEditCycle& cycle)
{
    // One command serves both items: the flag is true for item 1, the start, and false for item 2,
    // the end.
    if (id == 1 || id == 2)
        (void) commands::trimToPlayhead (cycle, id == 1);
}

void handleProjectMenuResult (int id, const ProjectMenuActions& actions)
{
    switch (id)
    {
        case 1: run (actions.newProject); break;
        case 2: run (actions.openProject); break;
        case 3: run (actions.saveProject); break;
        case 4: run (actions.renameProject); break;
        case 5: run (actions.revealFolder); break;
        case 6: run (actions.fitInView); break;
        default: break;
    }
}

void handleTrackMenuResult (int id, LabEditCycle& cycle, const juce::String& trackId, const TrackMenuActions& actions)
{
    // Without this test, item 4 would commit an edit and report a removal for a track that no
    // longer exists.
    if (findTrack (cycle.project(), trackId) == nullptr)
        return;
    switch (id)
    {
        case 1: run (actions.renameTrack, trackId); break;
        case 2: (void) swapTrack (cycle, trackId, -1); break;
        case 3: (void) swapTrack (cycle, trackId, 1); break;
        case 4:
            (void) deleteTrack (cycle.project(), trackId);
            cycle.commitEdit (true);
            cycle.setStatus ("Track removed from the project (media stays in the project folder)", StatusKind::information);
            break;
        case 5: run (actions.channelSettings, trackId); break;
        case 6: run (actions.addEffect, trackId); break;
        case 7: run (actions.renderStem, trackId); break;
        case 8: run (actions.exportStem, trackId); break;
        case 9: run (actions.bounceTrack, trackId); break;
        case 10: run (actions.floatStem, trackId); break;
        case 11: run (actions.copyStemAsFile, trackId); break;
        default: break;
    }
}
} // namespace marrowick::lab
