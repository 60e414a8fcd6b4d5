/*
 * Works out how far a clip must stretch to fill a choice of bars, picks the choice that changes it
 * least, and finds a source tempo by trying one origin after another. fitRatios feeds
 * nearestFitChoice, which skips missing ratios and those isFitInRange rejects.
 */
#include "lab/FitToBars.h"

#include "model/PitchTimeEdits.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"

#include <cmath>

namespace marrowick::lab
{
juce::String fitBarLabel (size_t choiceIndex)
{
    switch (choiceIndex)
    {
        case 0: return "1/4 bar";
        case 1: return "1/2 bar";
        case 2: return "1 bar";
        // An index past the last choice throws from at().
        default: return juce::String ((int) fitBarChoices.at (choiceIndex)) + " bars";
    }
}

FitRatios fitRatios (const Project& project, const Clip& clip)
{
    FitRatios ratios {};
    const auto grid = tempoGrid (project);
    if (! grid.has_value())
        return ratios;
    const auto rate = project.projectSampleRate;
    const auto start = snappedWholeNotes (*grid, rate, clip.timelineStartFrame);
    // At least one frame, so that the division below never meets zero.
    const auto natural = (double) std::max<int64_t> (1, clipSourceLengthInProjectFrames (project, clip));
    for (size_t i = 0; i < fitBarChoices.size(); ++i)
    {
        // The end the model's fit gives, so that the menu shows the ratio the fit will have.
        const auto span = (double) grid->numerator / (double) grid->denominator * fitBarChoices[i];
        // A whole note lasts 240 / bpm seconds: at 120 BPM, 48000 Hz and 4/4, one bar from frame 0
        // ends at 96000, a ratio of 2 for a clip of 48000 frames.
        const auto end = roundToFrames (std::floor ((double) rate * ((span + start) * 240.0) / grid->bpm + 0.5));
        ratios[i] = (double) (end - clip.timelineStartFrame) / natural;
    }
    return ratios;
}

bool isFitInRange (double ratio)
{
    return ratio >= 0.5 && ratio <= 2.0;
}

std::optional<size_t> nearestFitChoice (const FitRatios& ratios)
{
    std::optional<size_t> best;
    double bestDistance = 0.0;
    for (size_t i = 0; i < ratios.size(); ++i)
    {
        if (! ratios[i].has_value() || ! isFitInRange (*ratios[i]))
            continue;
        // Logarithms weigh halving and doubling alike: 1.3 (0.262) beats 0.75 (0.288), though 0.75
        // is closer to 1 by subtraction.
        const auto distance = std::abs (std::log (*ratios[i]));
        if (! best.has_value() || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<TempoSource> followTempoSource (const Project& project, const Clip& clip, std::optional<double> typedTempo)
{
    // A stored tempo of 0 counts as none and falls through to the next origin.
    if (const auto settings = pitchTimeSettings (clip); settings.has_value() && settings->sourceBpm > 0.0)
        return TempoSource { settings->sourceBpm, {} };
    if (typedTempo.has_value())
        return TempoSource { *typedTempo, "typed" };
    if (const auto* asset = findAsset (project, clip.assetSha256))
    {
        // The path serves only for its last component when the sound has no source name; the file
        // is not opened.
        const auto name = asset->sourceName.isNotEmpty() ? asset->sourceName
                                                         : juce::File::createFileWithoutCheckingPath (asset->path).getFileName();
        if (const auto named = bpmFromName (name))
            return TempoSource { *named, "from its name" };
    }
    if (const auto grid = tempoGrid (project))
        return TempoSource { grid->bpm / stretchRatio (project, clip), "assumed from its current length; type the real one if you know it" };
    return std::nullopt;
}
} // namespace marrowick::lab
