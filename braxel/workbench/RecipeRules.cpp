/*
 * Holds the number rules and texts of the recipe bar: typed decimals, musical lengths, note names,
 * track types and headings. Beats become seconds as beats x 60 / bpm before they are held against
 * the allowed generation length.
 */
#include "braxel/workbench/RecipeRules.h"

#include <cmath>

namespace marrowick
{
namespace
{
bool withinLengthRange (double seconds) { return withinGenerationLength (seconds); }
} // namespace

double strictDecimal (const juce::String& text)
{
    // The first and last "." share a position when there is one, and are both -1 when there is
    // none. A refused text and a typed "0" give the same 0.
    if (text.isEmpty() || ! text.containsOnly ("0123456789.") || text.indexOfChar ('.') != text.lastIndexOfChar ('.')
        || ! text.containsAnyOf ("0123456789"))
        return 0.0;
    return text.getDoubleValue();
}

const std::vector<int>& musicalLengthBeats()
{
    static const std::vector<int> beats { 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 64 };
    return beats;
}

juce::String musicalLengthLabel (int beats)
{
    // Four beats make a bar: 8 reads "2 bars", while 6 is no whole number of bars and stays "6
    // beats".
    if (beats % 4 != 0)
        return juce::String (beats) + " beats";
    return juce::String (beats / 4) + (beats == 4 ? " bar" : " bars");
}

bool musicalLengthAllowed (int beats, double bpm)
{
    // The tempo test comes first and prevents a division by zero. At 30 bpm, 64 beats last 128 s
    // and are refused.
    return bpm > 0.0 && withinLengthRange (beats * 60.0 / bpm);
}

juce::String rootNoteName (int midiNote)
{
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Note 61 gives remainder 1 and 61 / 12 - 1 = 4, so "C#4". The note must not be negative, or
    // the index would leave the table.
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
    // An unknown type falls back to the id whose type is empty.
    return 1;
}

bool isLoopClass (const juce::String& sampleClass) { return sampleClass == "loop_rhythmic" || sampleClass == "loop_tonal"; }

juce::StringArray recipeHeadings (bool loopRecipe)
{
    return { "CLASS", loopRecipe ? "TEMPO / BPM" : "LENGTH / SECONDS", loopRecipe ? "MUSICAL LENGTH / 4/4" : "TEMPO / BPM (OPTIONAL)",
             "ROOT NOTE", "CANDIDATES" };
}
} // namespace marrowick
