/*
 * Builds the MIX view's strings from plain values and keeps no state.
 */
#include "lab/mixer/MixerTexts.h"

namespace marrowick::lab
{
juce::String mixerTitle (const juce::String& projectName)
{
    return "PROJECT  /  " + projectName.toUpperCase() + "  /  LAB  /  MIX";
}

juce::String mixerCountText (int strips, int visibleStrips, bool scrolls)
{
    if (scrolls)
        return juce::String (visibleStrips) + juce::String (juce::CharPointer_UTF8 (" VISIBLE \xc2\xb7 SCROLL FOR MORE"));
    return juce::String (strips) + (strips == 1 ? " TRACK" : " TRACKS");
}

juce::String masterGainStatus (double gainDb)
{
    // Gains at or below -119 dB read as minus infinity; above that one decimal is kept, so -6.04
    // shows as -6.0.
    const auto value = gainDb <= -119.0 ? juce::String (juce::CharPointer_UTF8 ("-\xe2\x88\x9e")) : juce::String (gainDb, 1);
    return "Master mix gain " + value + " dB: playback and every render. The SPEAKER slider stays monitor only.";
}
} // namespace marrowick::lab
