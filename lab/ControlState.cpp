/*
 * Turns the edit cycle, the focus of the controls and the transport's facts into one ControlState
 * value, reading them without changing any. The selected clip and its track decide the gain, pan
 * and fade fields, the project's length decides the seek bar, and a walk over the audible tracks
 * decides whether rendering is possible. That walk looks at the decoded media, so its answer can
 * change while the project stays the same. The render fields are filled before the button entries
 * that copy them.
 */
#include "lab/ControlState.h"

#include "core/ValueText.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
juce::String millisecondsText (int64_t frames, int32_t sampleRate)
{
    // Rounded to the nearest whole millisecond: 1000 frames at 48000 give 20.83, shown as "21 ms".
    // The rate must not be zero.
    return juce::String ((juce::int64) std::llround ((double) frames * 1000.0 / (double) sampleRate)) + " ms";
}

// What the render rule needs of the clips that would sound: whether any of them has its audio and
// whether any lacks it. Read from the project and the decoded media as they are now (the engine's
// mix may predate a change of the media), with the test the mix build binds a clip by, so the
// rules never build a mix of their own; a silent track counts for neither, as in a dry mix.
struct AudibleMedia
{
    bool anyBound = false;
    bool anyMissing = false;
};

bool hasDecodedAudio (const Project& project, const DecodedAssetMap& media, const Clip& clip)
{
    const auto key = clipAudioSha256 (clip);
    if (key.isEmpty())
        return false;
    const auto decoded = media.find (key);
    if (decoded == media.end() || decoded->second == nullptr || decoded->second->frames <= 0 || decoded->second->channels <= 0)
        return false;
    // Decoded audio alone is not enough: the clip's asset must also be listed in the project. The
    // media is looked up by the key above, the asset by the clip's own assetSha256.
    return findAsset (project, clip.assetSha256) != nullptr;
}

AudibleMedia audibleMedia (const Project& project, const DecodedAssetMap& media)
{
    // Solo counts over the whole project: one soloed track silences those without solo. Mute wins
    // over solo, so a track with both is skipped.
    const bool anySolo = std::any_of (project.tracks.begin(), project.tracks.end(), [] (const Track& t) { return t.solo; });
    AudibleMedia found;
    for (const auto& track : project.tracks)
    {
        if (track.mute || (anySolo && ! track.solo))
            continue;
        for (const auto& clip : track.clips)
        {
            if (! hasDecodedAudio (project, media, clip))
            {
                found.anyMissing = true;
                return found;  // missing media decides the rule whatever else sounds
            }
            found.anyBound = true;
        }
    }
    // With no clip on an audible track both flags stay false: nothing is missing, yet rendering
    // stays off because no clip is bound.
    return found;
}
} // namespace

LowerTab offeredLowerTab (LowerTab wanted)
{
    return wanted;
}

ControlState computeControlState (const LabEditCycle& cycle, const ControlFocus& focus, const TransportFacts& transport)
{
    const auto& project = cycle.project();
    ControlState state;
    const Track* track = nullptr;
    const auto* clip = cycle.selectedClip (&track);

    state.highlightedTrackId = cycle.focusedTrackIdText();

    if (! focus.tempoBox)
        state.tempoText = project.tempoBpm.has_value() && *project.tempoBpm > 0.0 ? formatNumber (*project.tempoBpm) + " BPM"
                                                                                  : juce::String ("Not set");
    if (! focus.signatureBox)
        state.signatureText = project.hasTimeSignature ? juce::String (project.numerator) + "/" + juce::String (project.denominator)
                                                       : juce::String ("4/4");

    state.clipGainEnabled = state.fadeBoxesEnabled = clip != nullptr;
    state.trackPanEnabled = track != nullptr;
    if (clip != nullptr && ! focus.clipGainDragged)
        state.clipGainDb = clip->gainDb;
    if (track != nullptr && ! focus.trackPanDragged)
        state.trackPan = track->pan;

    // Without a clip both fade boxes are emptied even while one has the focus; with a clip, a box
    // being typed in is left alone.
    if (clip == nullptr)
    {
        state.fadeInText = juce::String();
        state.fadeOutText = juce::String();
    }
    else
    {
        if (! focus.fadeInBox)
            state.fadeInText = millisecondsText (clip->fadeInFrames, project.projectSampleRate);
        if (! focus.fadeOutBox)
            state.fadeOutText = millisecondsText (clip->fadeOutFrames, project.projectSampleRate);
    }

    state.fadeButtonsEnabled = clip != nullptr;
    state.splitCopyCutEnabled = ! project.uiState.selectedClipIds.empty();
    state.undoEnabled = cycle.history.canUndo();

    state.playText = transport.playing ? "Pause" : "Play";
    state.playTooltip = transport.outputDevice ? juce::String ("Play / pause (Space)") : LabEngine::noOutputDeviceText();

    const auto length = projectEndFrame (project);
    // A playhead at 240000 of 480000 frames gives 0.5; a project without length gives 0.0 instead
    // of dividing by zero. Differences up to 0.0001, here 48 frames, leave the bar where it is,
    // and the clamp holds a playhead past the end at 1.0.
    const auto x = length > 0 ? (double) transport.playheadFrame / (double) length : 0.0;
    if (std::abs (x - transport.shownSeekPosition) > 0.0001)
        state.seekPosition = std::clamp (x, 0.0, 1.0);
    state.transportEnabled = length > 0;

    const auto audible = audibleMedia (project, cycle.media);
    state.missingMedia = audible.anyMissing;
    state.renderEnabled = audible.anyBound && ! transport.renderJobRunning && ! state.missingMedia;
    state.renderTooltip = state.missingMedia ? "Some audible clips have missing media; locate or remove them first"
                                             : "Render the project offline to a new WAV inside the project (renders/), with provenance";
    state.renderNew = { state.renderEnabled, state.renderTooltip };
    state.exportButton = { state.renderEnabled, state.missingMedia ? state.renderTooltip
                                                                   : juce::String ("Render the project offline and save the WAV where you choose") };
    state.projectMenu = { true, "Project: new, open, save, rename, reveal folder, fit in view" };
    state.pitchTimeTab = { true, "Independent pitch and length for the selected clip (drovelin pitch/time)" };
    return state;
}
} // namespace marrowick::lab
