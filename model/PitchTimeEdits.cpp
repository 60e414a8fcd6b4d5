/*
 * Turns pitch, stretch, reverse and tempo-follow requests on a clip into a stored processor
 * descriptor and a matching timeline length. Stretching, fitting to bars and switching following
 * on work out a target length, pass through stretchClip for the range check and end in
 * setPitchTime, which edits a copy of the clip and hands it to commitClip. Settings that ask for
 * no processing go to clearPitchTime instead, unless tempo facts have to be kept. Lengths are
 * project frames, while musical positions are whole notes converted through the project's tempo
 * grid.
 */
#include "model/PitchTimeEdits.h"

#include "model/ClipPlacement.h"
#include "model/ProjectOperations.h"
#include "model/EditRefusal.h"
#include "core/FrameArithmetic.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"

#include "PitchTimeProvider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marrowick::lab
{

namespace
{
constexpr int64_t shortestClip = 16;

bool isIdentity (const PitchTimeSettings& settings)
{
    // A negative targetFrames means that no explicit length is asked for. The tempo facts and the
    // bypass flag are left out of the test, so setPitchTime has to look at them separately.
    return settings.pitchSemitones == 0.0 && settings.pitchCents == 0.0 && settings.timeRatio == 1.0
           && settings.targetFrames < 0 && ! settings.reverse;
}

int64_t plainLength (const Project& project, const Clip& clip)
{
    return clipSourceLengthInProjectFrames (project, clip);
}

// The fade-in is trimmed first and the fade-out gets what is left, so the two never overlap. Fades
// of 600 and 500 frames on a clip cut to 800 become 600 and 200.
void fitFades (Clip& clip)
{
    clip.fadeInFrames = std::min (clip.fadeInFrames, clip.timelineDurationFrames);
    clip.fadeOutFrames = std::min (clip.fadeOutFrames, clip.timelineDurationFrames - clip.fadeInFrames);
}
} // namespace

bool isWithinStretchRange (double ratio)
{
    return ratio >= 0.499999999 && ratio <= 2.000000001;
}

juce::String stretchPercentText (double ratio)
{
    const auto percent = std::nearbyint (100.0 * ratio);
    // The limit is 2 to the power 63, one more than the largest 64-bit integer. Converting a
    // double that large is undefined, so the saturation must come before the cast.
    if (percent >= 9.2233720368547758e18)
        return juce::String (std::numeric_limits<juce::int64>::max());
    if (percent <= -9.2233720368547758e18)
        return juce::String (std::numeric_limits<juce::int64>::min());
    return juce::String ((juce::int64) percent);
}

juce::var pitchTimeDescriptor (const PitchTimeSettings& settings)
{
    juce::DynamicObject::Ptr parameters = new juce::DynamicObject();
    parameters->setProperty ("pitchSemitones", settings.pitchSemitones);
    parameters->setProperty ("pitchCents", settings.pitchCents);
    parameters->setProperty ("timeRatio", settings.timeRatio);
    parameters->setProperty ("targetFrames", (juce::int64) settings.targetFrames);
    parameters->setProperty ("quality", "default");
    parameters->setProperty ("provider", pitchTimeProvider);
    parameters->setProperty ("cacheKey", settings.cacheKey);
    parameters->setProperty ("processedSha256", settings.processedSha256);
    parameters->setProperty ("processedFrames", (juce::int64) settings.processedFrames);
    parameters->setProperty ("processedChannels", (int) settings.processedChannels);
    // The tempo and reverse keys are written only when they say something; their absence stands
    // for the defaults 0, false and false.
    if (settings.sourceBpm > 0.0)
        parameters->setProperty ("sourceBpm", settings.sourceBpm);
    if (settings.followTempo)
        parameters->setProperty ("followTempo", true);
    if (settings.reverse)
        parameters->setProperty ("reverse", true);

    juce::DynamicObject::Ptr entry = new juce::DynamicObject();
    entry->setProperty ("processorId", settings.processorId.isNotEmpty() ? settings.processorId
                                                                         : juce::Uuid().toDashedString());
    entry->setProperty ("algorithmId", "drovelin-pt-offline");
    entry->setProperty ("version", "0.1.0-p0");
    entry->setProperty ("bypass", settings.bypass);
    entry->setProperty ("parameters", juce::var (parameters.get()));

    juce::Array<juce::var> entries;
    entries.add (juce::var (entry.get()));
    return entries;
}

double sourceLengthInWholeNotes (const Project& project, const Clip& clip, double sourceBpm)
{
    const auto* asset = findAsset (project, clip.assetSha256);
    if (asset == nullptr || asset->sampleRate <= 0)
        return 0.0;
    // The source range counts frames at the asset's own rate, not the project's. Seconds x BPM /
    // 60 gives quarter notes, and a further division by 4 gives whole notes, hence 240: 2 seconds
    // at 120 BPM are 2 x 120 / 240 = 1.
    const auto wholeNotes = (double) (clip.sourceOutFrame - clip.sourceInFrame) / asset->sampleRate * sourceBpm / 240.0;
    const auto ticks = std::round (wholeNotes * 1920.0);
    return std::abs (wholeNotes - ticks / 1920.0) <= 1e-7 ? ticks / 1920.0 : wholeNotes;
}

juce::Result setPitchTime (Project& project, const juce::String& clipId, PitchTimeSettings settings)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse ("Clip no longer exists.");

    if (settings.processorId.isEmpty())
        settings.processorId = juce::Uuid().toDashedString();
    // Asking for exactly the unprocessed length without a pitch change is no stretch at all. The
    // fields are reset to what isIdentity looks for, so a clip pulled back to its natural length
    // does not keep a processor for nothing.
    if (settings.targetFrames == plainLength (project, *clip) && settings.pitchSemitones == 0.0 && settings.pitchCents == 0.0)
    {
        settings.targetFrames = -1;
        settings.timeRatio = 1.0;
    }
    const bool identity = isIdentity (settings);
    if (identity)
        clearProcessedAudio (settings);
    // A known source tempo or the follow flag is worth storing even when the sound is untouched,
    // so such a clip keeps its descriptor. The negated comparison also counts a NaN tempo as
    // unknown.
    if (identity && ! (settings.sourceBpm > 0.0) && ! settings.followTempo)
        return clearPitchTime (project, clipId);

    auto edited = *clip;
    edited.processors = pitchTimeDescriptor (settings);

    int64_t length = 0;
    if (! settings.bypass && ! identity)
    {
        // Audio that is already rendered must have exactly the length these settings imply;
        // otherwise the clip's duration and its audio would disagree. Without a stored hash there
        // is nothing to compare yet.
        length = processedLengthFrames (project, edited, settings);
        if (settings.processedSha256.isNotEmpty() && length != settings.processedFrames)
            return refuse ("The processed audio does not have the expected length.");
    }
    else
    {
        // A bypassed clip plays its plain source, so it takes the plain length while the
        // descriptor still holds the settings.
        length = plainLength (project, edited);
    }
    if (length < shortestClip)
        return refuse ("That setting makes the clip too short.");

    edited.timelineDurationFrames = length;
    fitFades (edited);
    return commitClip (project, edited);
}

juce::Result clearPitchTime (Project& project, const juce::String& clipId)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse ("Clip no longer exists.");

    auto edited = *clip;
    edited.processors = juce::var (juce::Array<juce::var>());
    // Dropping a stretch can shorten the clip, from 2000 frames to 1000 at a ratio of 2, so the
    // fades have to be fitted again.
    edited.timelineDurationFrames = plainLength (project, edited);
    fitFades (edited);
    return commitClip (project, edited);
}

juce::Result setClipReverse (Project& project, const juce::String& clipId, bool reverse)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse ("Clip no longer exists.");

    auto settings = pitchTimeSettings (*clip).value_or (PitchTimeSettings {});
    // A bypassed clip goes on even when the direction already matches, because this edit also
    // switches the processing back on.
    if (settings.reverse == reverse && ! settings.bypass)
        return juce::Result::ok();
    settings.reverse = reverse;
    settings.bypass = false;
    clearProcessedAudio (settings);
    return setPitchTime (project, clipId, settings);
}

juce::Result stretchClip (Project& project, const juce::String& clipId, PitchTimeSettings settings,
                          int64_t lengthFrames)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse ("Clip no longer exists.");

    // The divisor is at least 1, so an empty source cannot divide by zero. With a plain length of
    // 48000, a request for 96000 gives 2.0 and passes, while 100000 gives 2.083 and is refused as
    // 208 %.
    const auto ratio = (double) lengthFrames / (double) std::max<int64_t> (1, plainLength (project, *clip));
    if (lengthFrames < shortestClip || ! isWithinStretchRange (ratio))
        return refuse ("That length is " + stretchPercentText (ratio) + " % of the original; the stretch range is 50-200 %.");

    // The length is carried by targetFrames alone, so a ratio left from an earlier edit is
    // neutralised.
    settings.timeRatio = 1.0;
    settings.targetFrames = lengthFrames;
    return setPitchTime (project, clipId, settings);
}

juce::Result stretchClipToLength (Project& project, const juce::String& clipId, int64_t lengthFrames)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse ("Clip no longer exists.");

    auto settings = pitchTimeEditBase (*clip);
    if (settings.followTempo)
    {
        if (const auto grid = tempoGrid (project))
        {
            const auto rate = project.projectSampleRate;
            // The clip's new span is measured between snapped grid positions, and the source tempo
            // is derived from it, so that following the tempo agrees with the length just chosen.
            // Without a grid, following is switched off instead.
            const auto span = snappedWholeNotes (*grid, rate, saturatingAdd (clip->timelineStartFrame, lengthFrames))
                              - snappedWholeNotes (*grid, rate, clip->timelineStartFrame);
            settings.sourceBpm = impliedSourceBpm (project, *clip, span);
        }
        else
        {
            settings.followTempo = false;
        }
    }
    return stretchClip (project, clipId, settings, lengthFrames);
}

juce::Result setFollowTempo (Project& project, const juce::String& clipId, std::optional<double> sourceBpm,
                             bool follow)
{
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse ("Clip no longer exists.");
    // Written as a negated range so that a NaN tempo is refused too.
    if (sourceBpm.has_value() && ! (*sourceBpm >= 20.0 && *sourceBpm <= 400.0))
        return refuse ("Source tempo must be between 20 and 400 BPM.");
    if (follow && ! sourceBpm.has_value())
        return refuse ("Follow tempo needs the sound's own tempo.");

    if (! follow)
    {
        // The clip keeps its current stretch; only the tempo facts change.
        auto settings = pitchTimeSettings (*clip).value_or (PitchTimeSettings {});
        settings.sourceBpm = sourceBpm.value_or (0.0);
        settings.followTempo = false;
        return setPitchTime (project, clipId, settings);
    }

    const auto grid = tempoGrid (project);
    if (! grid.has_value())
        return refuse ("Set a project tempo first: following needs one.");

    auto settings = pitchTimeEditBase (*clip);
    settings.sourceBpm = *sourceBpm;
    settings.followTempo = true;
    const auto rate = project.projectSampleRate;
    // The end is found as a musical position and only then turned into frames. Subtracting the
    // unsnapped start makes the clip end on that position even when its start lies slightly off
    // the grid.
    const auto end = wholeNotesToFrames (*grid, rate, snappedWholeNotes (*grid, rate, clip->timelineStartFrame)
                                                          + sourceLengthInWholeNotes (project, *clip, *sourceBpm));
    return stretchClip (project, clipId, settings, saturatingSubtract (end, clip->timelineStartFrame));
}

juce::Result fitClipToBars (Project& project, const juce::String& clipId, double bars)
{
    if (! (project.tempoBpm.has_value() && *project.tempoBpm > 0.0))
        return refuse ("Set a project tempo first: Fit uses its bars.");
    const auto* clip = findClip (project, clipId);
    if (clip == nullptr)
        return refuse ("Clip no longer exists.");
    if (! (bars > 0.0))
        return refuse ("Choose a positive number of bars.");

    // The dereference relies on the tempo check at the top; keep that check ahead of it.
    const auto grid = *tempoGrid (project);
    const auto rate = project.projectSampleRate;
    // The span is in whole notes: 2 bars of 6/8 are 6 / 8 x 2 = 1.5.
    const auto span = (double) grid.numerator / (double) grid.denominator * bars;
    const auto start = snappedWholeNotes (grid, rate, clip->timelineStartFrame);

    auto settings = pitchTimeEditBase (*clip);
    settings.followTempo = true;
    settings.sourceBpm = impliedSourceBpm (project, *clip, span);

    // A whole note lasts 240 / BPM seconds. At 48000 Hz and 120 BPM, a span of 2 from position 0
    // ends at 48000 x 480 / 120 = 192000 frames.
    const auto end = roundToFrames (std::floor ((double) rate * ((span + start) * 240.0) / grid.bpm + 0.5));
    return stretchClip (project, clipId, settings, saturatingSubtract (end, clip->timelineStartFrame));
}

double stretchRatio (const Project& project, const Clip& clip)
{
    return (double) clip.timelineDurationFrames / (double) std::max<int64_t> (1, plainLength (project, clip));
}

} // namespace marrowick::lab
