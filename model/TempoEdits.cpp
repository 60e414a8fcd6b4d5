/*
 * Changes a project's tempo, time signature and loop. setTempoAndTimeSignature does its work on a
 * copy and moves it over the project only at the end, so a refusal at any step leaves the project
 * as it was. On that copy it converts the loop range, re-times the clips that follow the tempo,
 * refuses new overlaps, then reconciles crossfades and validates the result. Positions pass
 * through whole notes: frames are read on the old grid and written back on the new one. The two
 * loop functions write to the project directly.
 */
#include "model/TempoEdits.h"

#include "model/CrossfadeReconciliation.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectOperations.h"
#include "model/EditRefusal.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"
#include "model/ProjectValidation.h"

#include <cmath>
#include <set>
#include <utility>

namespace marrowick::lab
{

namespace
{
constexpr int64_t shortestLoop = 16;

bool isDenominator (int value)
{
    return value == 1 || value == 2 || value == 4 || value == 8 || value == 16 || value == 32;
}

// The frame at which a musical position (whole notes) falls at tempo t.
int64_t framesAtTempo (double wholeNotes, int rate, double tempo)
{
    // A whole note lasts 240 / tempo seconds: at 48000 Hz it is 96000 frames at 120 BPM and 115200
    // at 100 BPM.
    return roundToFrames (std::floor (wholeNotes * 240.0 * rate / tempo + 0.5));  // saturated
}

// The clip order is part of the key, so two clips that swap places form a different pair.
std::set<std::pair<juce::String, juce::String>> crossfadePairs (const Project& project)
{
    std::set<std::pair<juce::String, juce::String>> pairs;
    for (const auto& track : project.tracks)
        for (const auto& crossfade : trackCrossfades (track))
            pairs.emplace (crossfade.firstClipId, crossfade.secondClipId);
    return pairs;
}

// Re-times one clip that follows the tempo; false (with the sentence) when it cannot follow.
[[nodiscard]] juce::Result retimeFollowingClip (Project& work, size_t trackIndexInWork, size_t clipIndex,
                                                const std::optional<TempoGrid>& oldGrid, const TempoGrid& newGrid)
{
    const auto rate = work.projectSampleRate;
    const auto trackName = work.tracks[trackIndexInWork].name;
    const auto clip = work.tracks[trackIndexInWork].clips[clipIndex];
    // Dereferenced without a test: the caller comes here only after finding settings with a
    // positive sourceBpm.
    auto settings = *pitchTimeSettings (clip);

    // Going from 120 to 100 BPM at 48000 Hz, a clip at frame 96000 sits at whole note 1 and moves
    // to 115200. Without an old grid there is no musical position to keep, so the start stays.
    const auto newStart = oldGrid.has_value()
                            ? framesAtTempo (snappedWholeNotes (*oldGrid, rate, clip.timelineStartFrame), rate, newGrid.bpm)
                            : clip.timelineStartFrame;
    const auto span = sourceLengthInWholeNotes (work, clip, settings.sourceBpm);
    const auto newEnd = framesAtTempo (snappedWholeNotes (newGrid, rate, newStart) + span, rate, newGrid.bpm);
    // The length is the distance between two rounded positions, not a rounded span, so the end
    // falls on the frame of its own musical position. From 115200, half a whole note at 100 BPM
    // ends at 172800 and gives 57600 frames.
    const auto newLength = saturatingSubtract (newEnd, newStart);
    // The ratio is measured against the source, not the clip's present length, so repeated tempo
    // changes do not compound. 57600 frames from a source of 48000 give 1.2. The lower bound of 1
    // avoids a division by zero.
    const auto ratio = (double) newLength / (double) std::max<int64_t> (1, clipSourceLengthInProjectFrames (work, clip));
    if (! isWithinStretchRange (ratio))
        return refuse ("\"" + trackName + "\" follows the tempo and would need "
                                + stretchPercentText (ratio)
                                + " % (the stretch range is 50-200 %). Turn its Follow tempo off or pick a closer tempo.");

    clearProcessedAudio (settings);
    // The new length is requested as an exact frame count in targetFrames, so the ratio goes back
    // to neutral.
    settings.timeRatio = 1.0;
    settings.targetFrames = newLength;

    // Re-stretch on a project holding only this clip, so clips not yet re-timed cannot interfere.
    auto tracks = std::move (work.tracks);
    // The tracks are moved out so that this copy takes only the rest of the project, and are put
    // back before anything reads them again.
    auto scratch = work;
    work.tracks = std::move (tracks);
    auto lonely = work.tracks[trackIndexInWork];
    lonely.clips = { clip };
    lonely.clips.front().timelineStartFrame = newStart;
    scratch.tracks = { std::move (lonely) };

    if (auto stretched = setPitchTime (scratch, clip.clipId, settings); stretched.failed())
        return stretched;
    // Only this clip is taken back from the scratch project; its neighbours in the track keep what
    // earlier calls gave them.
    work.tracks[trackIndexInWork].clips[clipIndex] = scratch.tracks.front().clips.front();
    return juce::Result::ok();
}
} // namespace

juce::Result setTempoAndTimeSignature (Project& project, std::optional<double> tempoBpm, int numerator,
                                       int denominator)
{
    if (tempoBpm.has_value() && ! (std::isfinite (*tempoBpm) && *tempoBpm >= 10.0 && *tempoBpm <= 400.0))
        return refuse ("Tempo must be between 10 and 400 BPM.");
    if (numerator < 1 || numerator > 32 || ! isDenominator (denominator))
        return refuse ("Time signature must be 1-32 over 1, 2, 4, 8, 16 or 32.");

    // Taken before the tempo changes, as the old grid is what gives existing frames their musical
    // position.
    const auto oldGrid = tempoGrid (project);
    auto work = project;
    work.numerator = numerator;
    work.denominator = denominator;
    work.hasTimeSignature = true;

    if (! tempoBpm.has_value())
    {
        work.tempoBpm.reset();
        project = std::move (work);
        return juce::Result::ok();
    }

    // Tempos are kept to a thousandth of a BPM, so 120.0004 becomes 120. Rounding first lets the
    // equality test below recognise an unchanged tempo and skip the re-timing.
    const auto tempo = std::round (*tempoBpm * 1000.0) / 1000.0;
    work.tempoBpm = tempo;
    if (oldGrid.has_value() && oldGrid->bpm == tempo)
    {
        project = std::move (work);
        return juce::Result::ok();
    }

    const auto rate = work.projectSampleRate;
    const TempoGrid newGrid { tempo, numerator, denominator };
    if (oldGrid.has_value() && work.renderRange.has_value())
    {
        const RenderRange converted {
            framesAtTempo (snappedWholeNotes (*oldGrid, rate, work.renderRange->startFrame), rate, tempo),
            framesAtTempo (snappedWholeNotes (*oldGrid, rate, work.renderRange->endFrame), rate, tempo)
        };
        // A range that would shrink below the shortest loop keeps its old frames.
        if (converted.endFrame - converted.startFrame >= shortestLoop)
            work.renderRange = converted;
    }

    for (size_t t = 0; t < work.tracks.size(); ++t)
        for (size_t c = 0; c < work.tracks[t].clips.size(); ++c)
        {
            const auto settings = pitchTimeSettings (work.tracks[t].clips[c]);
            if (settings.has_value() && settings->followTempo && settings->sourceBpm > 0.0)
                if (auto retimed = retimeFollowingClip (work, t, c, oldGrid, newGrid); retimed.failed())
                    return retimed;
        }

    // Pairs are compared before reconcileCrossfades runs. Crossfades that already existed may
    // remain, but one that appears only through the re-timing means two clips have run into each
    // other, and the edit is refused.
    const auto pairsBefore = crossfadePairs (project);
    bool newPair = false;
    for (const auto& pair : crossfadePairs (work))
        newPair = newPair || pairsBefore.count (pair) == 0;

    // Reconciling comes before validation, so the state that is checked is the one that gets
    // stored.
    reconcileCrossfades (project, work);
    if (newPair || validateProject (work).failed())
        return refuse ("Following the tempo would make clips overlap on a track. Move them apart or turn Follow tempo off first.");

    project = std::move (work);
    return juce::Result::ok();
}

juce::Result setLoopRange (Project& project, std::optional<RenderRange> range)
{
    if (! range.has_value())
    {
        project.renderRange.reset();
        return juce::Result::ok();
    }
    // The saturating subtraction keeps extreme bounds from overflowing; an end before the start
    // gives a negative length and is refused by the same test.
    if (range->startFrame < 0 || saturatingSubtract (range->endFrame, range->startFrame) < shortestLoop)
        return refuse ("A loop range must start at or after zero and be longer than " + juce::String (shortestLoop) + " frames.");
    project.renderRange = range;
    return juce::Result::ok();
}

void setLoopEnabled (Project& project, bool enabled)
{
    // The view state's kept keys are shared between project copies: build a new object.
    juce::DynamicObject::Ptr kept = new juce::DynamicObject();
    // Only the top level is rebuilt: objects nested in these values are still shared with other
    // project copies and must not be changed through the new object.
    if (const auto* previous = project.uiState.keptKeys.members())
        for (const auto& property : *previous)
            kept->setProperty (property.name, property.value);
    // Set after the copy so that it replaces an older loopEnabled.
    kept->setProperty ("loopEnabled", enabled);
    project.uiState.keptKeys = juce::var (kept.get());
}

} // namespace marrowick::lab
