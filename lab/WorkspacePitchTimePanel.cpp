// The PITCH / TIME panel's operations of WorkspacePitchTime: reading the selected clip, the
// edits of its controls, the audition of both sides and the buttons that change the clip.
#include "lab/WorkspacePitchTime.h"

#include "lab/PitchTimeSettingsKey.h"
#include "lab/WorkspacePitchTimeAudition.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
// Puts the panel back to its defaults when another project is open. Both generation marks take the
// cycle's current number, so the next reread finds them equal and does not reset again. The
// pendingChanged hook runs last, once the list of running work is empty.
void WorkspacePitchTime::resetForProject()
{
    state = Panel {};
    state.generation = cycle.generation();
    running.clear();
    runningGeneration = cycle.generation();
    if (hooks.pendingChanged)
        hooks.pendingChanged();
}

// The generation is compared first, because syncPanel measures the selected clip against the id
// and summary in state, and those must not come from another project.
void WorkspacePitchTime::reread (bool dropShownClip)
{
    if (state.generation != cycle.generation())
        resetForProject();
    // The dash differs from the empty id that stands for no selection, so syncPanel sees a changed
    // clip even when nothing is selected, and drops both staged renders.
    if (dropShownClip)
        state.clipId = "-";
    syncPanel (false);
    renderMissing();
}

// Copies the selected clip's stored settings into the panel. Without force it returns while id and
// summary are unchanged, which is what lets unapplied slider edits survive an ordinary refresh;
// once past that test, state.edited is overwritten.
void WorkspacePitchTime::syncPanel (bool force)
{
    const auto& project = cycle.project();
    const auto* clip = cycle.selectedClip();
    const auto settings = clip != nullptr ? pitchTimeSettings (*clip) : std::nullopt;
    const auto id = clip != nullptr ? clip->clipId : juce::String();
    // The source range, timeline length and settings key are part of the summary, so a trim or a
    // settings change under the same clip id is noticed too.
    const auto summary = clip == nullptr ? juce::String()
                                         : id + "|" + juce::String (clip->sourceInFrame) + "|" + juce::String (clip->sourceOutFrame)
                                               + "|" + juce::String (clip->timelineDurationFrames) + "|" + pitchTimeSettingsKey (*clip);
    if (! force && id == state.clipId && summary == state.summary)
        return;

    state.summary = summary;
    const bool clipChanged = id != state.clipId;
    state.clipId = id;
    state.edited = settings.value_or (PitchTimeSettings {});
    const auto sourceFrames = clip != nullptr ? clipSourceLengthInProjectFrames (project, *clip) : 0;
    state.sliders = pitchTimeSliderValues (clip != nullptr ? &state.edited : nullptr, sourceFrames);
    state.lastLength = state.sliders.length;
    ++state.slidersSynced;
    // If the same clip merely changed, the staged renders stay. They are matched again before
    // reuse: previewFile compares cache keys, toggleAudition the clip and its source range.
    if (clipChanged || force)
    {
        state.preview.reset();
        state.original.reset();
    }
    // A forced sync leaves the info line standing, even if the clip changed.
    if (clipChanged && ! force)
        setInfo ({}, false);
    changed();
}

// Slider moves go into state.edited alone. The clip in the project stays as it is until
// applyPitchTime, so nothing is committed here.
void WorkspacePitchTime::slidersMoved (const PitchTimeSliderValues& sliders)
{
    if (cycle.selectedClip() == nullptr)
        return;
    applyPitchTimeSliders (state.edited, state.lastLength, sliders);
    setInfo ({}, false);
    changed();
}

// Unlike the sliders, a typed tempo is written to the project at once. An entry that would change
// nothing returns before any edit, so no commit is made for it.
void WorkspacePitchTime::setSourceTempo (const juce::String& text)
{
    const auto* clip = cycle.selectedClip();
    if (clip == nullptr)
        return;
    const auto entry = parseSourceTempo (text);
    const auto stored = pitchTimeSettings (*clip);
    if (! sourceTempoChanges (entry, stored.has_value() ? &*stored : nullptr))
        return;
    // A new tempo keeps the clip's stored follow choice, while clearing the tempo also turns
    // following off: 120 typed on a following clip passes 120 and true, clearing passes no tempo
    // and false.
    const bool follows = ! entry.clearing && stored.has_value() && stored->followTempo;
    const auto id = clip->clipId;
    const auto result = lab::setFollowTempo (cycle.project(), id, entry.clearing ? std::nullopt : std::optional<double> (entry.bpm), follows);
    if (result.failed())
    {
        cycle.setStatus (result.getErrorMessage(), StatusKind::error);
        changed();
        cycle.refreshControls();
        return;
    }
    // Forced, so the staged renders go and unapplied slider edits give way to the stored settings,
    // before the edit is committed.
    syncPanel (true);
    cycle.commitEdit (true);
    cycle.setStatus (sourceTempoStatus (entry, follows), StatusKind::information);
}

void WorkspacePitchTime::preview()
{
    // Marks this render as a plain preview, in contrast to the one toggleAudition starts for the A
    // / B switch.
    state.abRenderPending = false;
    startRender (Kind::preview, state.edited);
}

// Switches to the side not recorded in state.side, as long as an audition file is set; otherwise
// it begins with the processed side. A side without a usable render is rendered first.
void WorkspacePitchTime::toggleAudition()
{
    if (state.side == AuditionSide::processed && state.auditionFile != juce::File())
    {
        const auto request = pitchTimeRequestFor (cycle.project(), cycle.selectedClip(), state.edited);
        if (! request.has_value())
            return;
        const auto& original = state.original;
        // The original is reused by clip and source range alone. Pitch and length edits do not
        // matter to it, since it plays the range at its own length.
        if (original.has_value() && original->request.clipId == request->clipId && original->request.sourceIn == request->sourceIn
            && original->request.sourceOut == request->sourceOut)
            playAuditionSide (AuditionSide::original, true);
        else
            startRender (Kind::original, state.edited, request);
        return;
    }
    if (previewFile() != juce::File())
        playAuditionSide (AuditionSide::processed, true);
    else
    {
        state.abRenderPending = true;
        startRender (Kind::preview, state.edited);
    }
}

// Finds the processed file for the current edits: first the staged preview with the same cache
// key, then the clip's applied render if its settings equal the edits. An empty file means a
// render is needed. Existence on disk is not tested here.
juce::File WorkspacePitchTime::previewFile() const
{
    const auto* clip = cycle.selectedClip();
    const auto request = pitchTimeRequestFor (cycle.project(), clip, state.edited);
    if (! request.has_value())
        return {};
    if (state.preview.has_value() && pitchTimeCacheKey (state.preview->request) == pitchTimeCacheKey (*request))
        return state.preview->render.file;
    const auto stored = pitchTimeSettings (*clip);
    if (stored.has_value() && pitchTimeSettingsEqual (*stored, state.edited) && stored->cacheKey.isNotEmpty())
        return pitchTimeCacheFile (cycle.projectFolder(), stored->cacheKey);
    return {};
}

void WorkspacePitchTime::playAuditionSide (AuditionSide side, bool continuing)
{
    const auto file = side == AuditionSide::processed ? previewFile()
                      : state.original.has_value()    ? state.original->render.file
                                                      : juce::File();
    // One look at the file, on the user's gesture or a finished render, never on a refresh.
    if (file == juce::File() || ! file.existsAsFile() || ! hooks.playAudition)
        return;
    // Asked while the other side still plays, on the gesture or when its render arrives.
    const auto startSec = continuing ? continueFrom (file, side) : 0.0;
    // The start position has to be worked out before this stop and the two assignments below,
    // because continueFrom reads the file and side that were playing until now.
    cycle.engine.stop();
    state.auditionFile = file;
    state.side = side;
    hooks.playAudition (file, startSec);
    changed();
}

// Returns 0 if no other side was playing or no position is known. Example at 48000 Hz: 1.0 s
// reached in a side of 96000 frames is frame 48000, which becomes 72000 in a side of 144000
// frames, so 1.5 s.
double WorkspacePitchTime::continueFrom (const juce::File& next, AuditionSide nextSide) const
{
    const auto& playing = state.auditionFile;
    if (playing == juce::File() || playing == next || nextSide == state.side || ! hooks.auditionPosition)
        return 0.0;
    const auto reached = hooks.auditionPosition (playing);
    if (! reached.has_value())
        return 0.0;
    return auditionContinueSeconds (*reached, renderedFrames (playing), renderedFrames (next), cycle.project().projectSampleRate);
}

int64_t WorkspacePitchTime::renderedFrames (const juce::File& file) const
{
    for (const auto* staged : { &state.preview, &state.original })
        if (staged->has_value() && (*staged)->render.file == file)
            return (*staged)->render.frames;
    // The new side may be the clip's own applied render.
    if (const auto* clip = cycle.selectedClip())
        if (const auto stored = pitchTimeSettings (*clip); stored.has_value() && stored->cacheKey.isNotEmpty()
                                                          && pitchTimeCacheFile (cycle.projectFolder(), stored->cacheKey) == file)
            return stored->processedFrames;
    // An unknown length is 0, which auditionContinueFrame answers with a start from the beginning.
    return 0;
}

void WorkspacePitchTime::applyPitchTime()
{
    const auto* clip = cycle.selectedClip();
    if (clip == nullptr)
        return;
    // Neutral edits are not rendered. They remove the stored settings if the clip has some, and
    // otherwise leave the project untouched.
    if (isNeutralPitchTime (state.edited))
    {
        if (pitchTimeSettings (*clip).has_value() && clearPitchTime (cycle.project(), clip->clipId).wasOk())
        {
            setInfo ("Neutral settings: pitch/time removed.", false);
            cycle.commitEdit (true);
        }
        return;
    }
    const auto request = pitchTimeRequestFor (cycle.project(), clip, state.edited);
    if (! request.has_value())
        return;
    // The preview of these very settings is in the cache, decoded: it is applied as it is.
    if (state.preview.has_value() && pitchTimeCacheKey (state.preview->request) == pitchTimeCacheKey (*request))
    {
        // A copy, so what is handed on does not depend on state.preview, which syncPanel can
        // reset.
        const auto staged = *state.preview;
        renderFinished (Kind::apply, *request, staged.render, staged.decoded);
        return;
    }
    startRender (Kind::apply, state.edited, request);
}

void WorkspacePitchTime::toggleBypass()
{
    const auto* clip = cycle.selectedClip();
    if (clip == nullptr)
        return;
    auto settings = pitchTimeSettings (*clip);
    if (! settings.has_value())
        return;
    // Works on the clip's stored settings, not on state.edited, so unapplied slider edits are not
    // written along with the bypass.
    settings->bypass = ! settings->bypass;
    if (const auto result = setPitchTime (cycle.project(), clip->clipId, *settings); result.failed())
    {
        setInfo (result.getErrorMessage(), true);
        changed();
        return;
    }
    cycle.commitEdit (true);
    cycle.setStatus (settings->bypass ? "Bypassed: the original plays; settings kept." : "Pitch/time on.", StatusKind::information);
}

void WorkspacePitchTime::revert()
{
    const auto* clip = cycle.selectedClip();
    if (clip == nullptr)
        return;
    if (const auto result = clearPitchTime (cycle.project(), clip->clipId); result.failed())
    {
        cycle.setStatus (result.getErrorMessage(), StatusKind::error);
        cycle.refreshControls();
        return;
    }
    // With the settings cleared, the forced sync returns the controls to defaults and drops both
    // staged renders.
    syncPanel (true);
    cycle.commitEdit (true);
    cycle.setStatus ("Pitch/time removed; the original clip is back.", StatusKind::information);
}

PitchTimePanelFacts WorkspacePitchTime::facts() const
{
    PitchTimePanelFacts f;
    const auto* clip = cycle.selectedClip();
    f.clipSelected = clip != nullptr;
    f.busy = state.busy;
    f.edited = state.edited;
    if (clip != nullptr)
        f.clipSettings = pitchTimeSettings (*clip);
    // True when previewFile can name a file; the disk is not asked.
    f.previewFileExists = previewFile() != juce::File();
    f.auditionFileSet = state.auditionFile != juce::File();
    f.previewPlaying = hooks.isAuditionPlaying && hooks.isAuditionPlaying();
    f.side = state.side;
    return f;
}

// A clip without settings is compared as if it had default ones. Equal settings are not enough:
// the Apply control must also be off.
bool WorkspacePitchTime::panelMatchesClip() const
{
    const auto f = facts();
    const auto stored = f.clipSettings.value_or (PitchTimeSettings {});
    return f.clipSelected && pitchTimeSettingsEqual (stored, state.edited) && stored.followTempo == state.edited.followTempo
           && ! pitchTimeControls (f).apply;
}
} // namespace marrowick::lab
