#include "lab/LabMenuResults.h"

#include "lab/CrossfadeCommands.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
namespace
{
template <typename Action, typename... Args>
void run (const Action& action, Args&&... args)
{
    if (action)
        action (std::forward<Args> (args)...);
}

juce::String primaryId (const LabEditCycle& cycle)
{
    const auto& ids = cycle.project().uiState.selectedClipIds;
    return ids.empty() ? juce::String() : ids.front();
}
} // namespace

void handleClipMenuResult (int id, LabEditCycle& cycle, LabClipboard& clipboard, const MenuPointer& pointer,
                           const ClipMenuActions& actions)
{
    const auto primary = primaryId (cycle);
    switch (id)
    {
        case 1: (void) commands::splitAtPlayhead (cycle); break;
        case 2: (void) commands::duplicateClips (cycle); break;
        case 3: (void) commands::copyClips (cycle, clipboard); break;
        case 4: (void) commands::cutClips (cycle, clipboard); break;
        case 5:
        {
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
            if (cycle.project().uiState.selectedClipIds.empty())
                cycle.setStatus ("Select the clips to render.", StatusKind::error);
            else
                run (actions.renderSelection);
            break;
        case 43: run (actions.floatClip, primary); break;
        case 44: run (actions.copyClipAsFile, primary); break;
        case 45: run (actions.openClipAi, primary); break;
        default:
            if (id >= 20 && id <= 27)
                (void) commands::fitToBars (cycle, primary, id - 20);
            break;
    }
}

void handleTrackStemMenuResult (int id, const juce::String& trackId, const TrackStemActions& actions)
{
    switch (id)
    {
        case 7: run (actions.renderStem, trackId); break;
        case 8: run (actions.exportStem, trackId); break;
        case 9: run (actions.bounceTrack, trackId); break;
        case 10: run (actions.floatStem, trackId); break;
        case 11: run (actions.copyStem, trackId); break;
        default: break;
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
    static const char* const curves[] { "linear", "equal-power", "s-curve" };
    if (id >= 1 && id <= 3)
        (void) commands::setCrossfadeCurve (cycle, outgoingId, incomingId, curves[id - 1]);
    else if (id == 4)
        (void) commands::removeCrossfade (cycle, outgoingId, incomingId);
}

void handleOverlapChoiceResult (int id, LabEditCycle& cycle, const juce::String& clipId, const juce::String& trackId,
                                int64_t frame)
{
    if (findClip (cycle.project(), clipId) == nullptr)
        return;
    if (id == 3)
        (void) commands::replaceUnderClip (cycle, clipId, trackId, frame);
    else if (id == 1)
        (void) commands::placeOnNewTrack (cycle, clipId, frame);
}

void handleTrimMenuResult (int id, LabEditCycle& cycle)
{
    if (id == 1 || id == 2)
        (void) commands::trimToPlayhead (cycle, id == 1);
}
} // namespace marrowick::lab
