#include "braxel/workbench/RecipeRules.h"

#include <cmath>

namespace marrowick
{
namespace
{
constexpr double shortestSec = 0.1, longestSec = 120.0;

bool withinLengthRange (double seconds) { return std::isfinite (seconds) && seconds >= shortestSec && seconds <= longestSec; }
} // namespace

double strictDecimal (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789.") || text.indexOfChar ('.') != text.lastIndexOfChar ('.')
        || ! text.containsAnyOf ("0123456789"))
        return 0.0;
    return text.getDoubleValue();
}

double validateDuration (const GenerationOptions& options, double freeDurationSec, juce::String& message)
{
    message.clear();
    if (isLoopRecipe (options))
    {
        if (std::isfinite (options.bpm) && options.bpm > 0.0 && options.bpm <= 400.0 && options.beats >= 1)
        {
            const auto seconds = options.beats * 60.0 / options.bpm;
            if (! withinLengthRange (seconds))
                message = "That musical length exceeds the 0.1-120 second range. Change tempo or length.";
            return seconds;
        }
        message = "Fixed loops need a tempo from 1 to 400 BPM and a musical length.";
        return 0.0;
    }
    if (! withinLengthRange (freeDurationSec))
        message = "Choose a length from 0.1 to 120 seconds.";
    return freeDurationSec;
}

const std::vector<int>& musicalLengthBeats()
{
    static const std::vector<int> beats { 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 64 };
    return beats;
}

juce::String musicalLengthLabel (int beats)
{
    if (beats % 4 != 0)
        return juce::String (beats) + " beats";
    return juce::String (beats / 4) + (beats == 4 ? " bar" : " bars");
}

bool musicalLengthAllowed (int beats, double bpm)
{
    return bpm > 0.0 && withinLengthRange (beats * 60.0 / bpm);
}

juce::String rootNoteName (int midiNote)
{
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return juce::String (names[midiNote % 12]) + juce::String (midiNote / 12 - 1);
}

juce::String loopLengthText (const GenerationOptions& options)
{
    juce::String message;
    const auto seconds = validateDuration (options, 0.0, message);
    if (message.isNotEmpty())
        return "Outside 0.1-120 s";
    return juce::String (options.beats) + " beats / " + juce::String (seconds, 2) + " s";
}

juce::String trackTypeForId (int id)
{
    switch (id)
    {
        case 2: return "sfx";
        case 3: return "instrument";
        case 4: return "music";
        default: return {};
    }
}

int idForTrackType (const juce::String& trackType)
{
    for (int id = 2; id <= 4; ++id)
        if (trackType == trackTypeForId (id))
            return id;
    return 1;
}

bool isLoopClass (const juce::String& sampleClass) { return sampleClass == "loop_rhythmic" || sampleClass == "loop_tonal"; }

juce::StringArray recipeHeadings (bool loopRecipe)
{
    return { "CLASS", loopRecipe ? "TEMPO / BPM" : "LENGTH / SECONDS", loopRecipe ? "MUSICAL LENGTH / 4/4" : "TEMPO / BPM (OPTIONAL)",
             "ROOT NOTE", "CANDIDATES" };
}
} // namespace marrowick
