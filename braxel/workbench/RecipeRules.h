#pragma once

#include "session/GenerationChecks.h"

#include <vector>

namespace marrowick
{
// The numbers typed into the recipe's fields: 0 for an empty text, a character outside
// "0123456789.", more than one "." or no digit; otherwise the decimal value (".5" and "5." read).
double strictDecimal (const juce::String& text);

// The musical lengths offered, in beats, and the label of a beat count ("3 beats", "1 bar", "4 bars").
const std::vector<int>& musicalLengthBeats();
juce::String musicalLengthLabel (int beats);

// A musical length can be chosen at this tempo: bpm > 0 and the length within 0.1..120 s.
bool musicalLengthAllowed (int beats, double bpm);

// "C-1" for MIDI 0, "C4" for 60, "G9" for 127.
juce::String rootNoteName (int midiNote);

// The line under the musical length of a loop recipe: "8 beats / 4.00 s", or "Outside 0.1-120 s".
juce::String loopLengthText (const GenerationOptions& options);

// The track type of the type box's ids 1..4 ("", "sfx", "instrument", "music") and back.
juce::String trackTypeForId (int id);
int idForTrackType (const juce::String& trackType);

// The loop classes, always loops: the Loop toggle shows ticked and greyed for them.
bool isLoopClass (const juce::String& sampleClass);

// The column headings of the recipe bar, columns 0 to 4.
juce::StringArray recipeHeadings (bool loopRecipe);
} // namespace marrowick
