/*
 * Turns the selected clip and its track into the panel's display strings. clipPanelTexts fills its
 * result in stages and returns early when there is no clip or no pitch/time settings. The dim
 * flags start true and are cleared as real values arrive, while the small formatters below supply
 * the column texts.
 */
#include "lab/channel/ClipPanelTexts.h"

#include "lab/TimelineTexts.h"
#include "model/ProjectQueries.h"

#include <cmath>

namespace marrowick::lab
{
juce::String clipGainText (double gainDb)
{
    return (gainDb >= 0.0 ? "+" : "") + juce::String (gainDb, 1) + " dB";
}

juce::String clipPanText (double pan)
{
    // Anything smaller would round to 0 and read as L0 or R0. A pan of -0.25 gives L25.
    if (std::abs (pan) < 0.005)
        return "C";
    return (pan < 0.0 ? "L" : "R") + juce::String ((int) std::lround (std::abs (pan) * 100.0));
}

juce::String pitchText (double semitones, double cents)
{
    const double value = semitones + cents / 100.0;
    // The tolerance absorbs floating-point error from adding the cents. 2 semitones and 50 cents
    // give +2.50 st, while -3 and 0 give -3 st.
    const bool whole = std::abs (value - std::round (value)) < 1.0e-9;
    const auto number = whole ? juce::String ((int) std::lround (value)) : juce::String (value, 2);
    return (value > 0.0 ? "+" : "") + number + " st";
}

juce::String lengthRatioText (double ratio, bool followsTempo)
{
    return juce::String ((int) std::lround (ratio * 100.0)) + "%" + (followsTempo ? "  FOLLOW" : "");
}

juce::String sourceRateText (int assetRate, int projectRate)
{
    if (assetRate <= 0 || assetRate == projectRate)
        return {};
    return timeline::nameSeparator + juce::String (assetRate / 1000.0, 1) + " kHz SOURCE";
}

ClipPanelTexts clipPanelTexts (const Project& project, const Clip* clip, const Track* track)
{
    ClipPanelTexts t;
    t.heading = clip != nullptr && track != nullptr ? track->name.toUpperCase() : juce::String ("NO CLIP SELECTED");
    t.pan = "--";
    // Pan belongs to the track, not the clip, so it stays readable while no clip is selected.
    if (track != nullptr)
    {
        t.pan = clipPanText (track->pan);
        t.panDimmed = false;
    }
    if (clip == nullptr)
    {
        t.secondLine = "Select a clip to edit it";
        t.gain = t.pitch = t.time = "--";
        return t;
    }

    const auto* asset = findAsset (project, clip->assetSha256);
    t.secondLine = timeline::timeText (&project, clip->timelineDurationFrames) + timeline::nameSeparator
                   + (asset != nullptr && asset->channels > 1 ? "STEREO" : "MONO")
                   + (asset != nullptr ? sourceRateText (asset->sampleRate, project.projectSampleRate) : juce::String());
    t.gain = clipGainText (clip->gainDb);
    t.gainDimmed = false;

    const auto settings = pitchTimeSettings (*clip);
    // Without settings the clip plays as neutral values, 0 st and 100%, shown undimmed.
    if (! settings)
    {
        t.pitch = pitchText (0.0, 0.0);
        t.time = lengthRatioText (1.0, false);
        t.pitchDimmed = t.timeDimmed = false;
        t.state = "EDIT IN PITCH / TIME";
        return t;
    }
    double ratio = settings->timeRatio;
    if (settings->targetFrames > 0)
    {
        // Fitted to bars: the fitted length over the clip's own.
        const auto own = clipSourceLengthInProjectFrames (project, *clip);
        // The lower bound of 1 prevents a division by zero. 96000 target frames over 48000 of its
        // own give 2.0, shown as 200%.
        ratio = (double) settings->targetFrames / (double) std::max<int64_t> (own, 1);
    }
    t.pitch = pitchText (settings->pitchSemitones, settings->pitchCents);
    t.time = lengthRatioText (ratio, settings->followTempo);
    t.pitchDimmed = t.timeDimmed = settings->bypass;
    // Bypass is tested first, so a bypassed clip never reads as rendering even when it has no
    // processed audio.
    t.state = settings->bypass ? "BYPASSED" : settings->processedSha256.isEmpty() ? "RENDERING" : "APPLIED";
    return t;
}
} // namespace marrowick::lab
