/*
 * Flattens the settings into text in a fixed field order, so two clips give the same key when
 * these fields agree at the printed precision.
 */
#include "lab/PitchTimeSettingsKey.h"

#include "model/ProjectQueries.h"

namespace marrowick::lab
{
juce::String pitchTimeSettingsKey (const Clip& clip)
{
    const auto settings = pitchTimeSettings (clip);
    if (! settings.has_value())
        return "none";
    const auto flag = [] (bool on) { return juce::String (on ? "1" : "0"); };
    // Anything at or below 0 in targetFrames is written as -1, so 0 and -5 read as the same state.
    juce::StringArray fields { juce::String (settings->pitchSemitones), juce::String (settings->pitchCents),
                               juce::String (settings->timeRatio, 6),
                               juce::String (settings->targetFrames > 0 ? settings->targetFrames : (int64_t) -1),
                               juce::String (settings->sourceBpm, 6), flag (settings->followTempo), flag (settings->bypass),
                               flag (settings->reverse) };
    return fields.joinIntoString ("|");
}
} // namespace marrowick::lab
