#include "session/SoundItem.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
SoundItem titled (const juce::String& title, const juce::String& sampleClass)
{
    SoundItem s;
    s.title = title;
    s.sampleClass = sampleClass;
    return s;
}
} // namespace

TEST (SoundItem, DisplayNames)
{
    struct Case
    {
        const char *title, *sampleClass, *shown;
    };
    const Case cases[] {
        { "drum_loop_a1b2c3.wav", "drum", "Loop" },
        { "pad-wide_A1B2C3", "", "Pad wide A1B2C3" },      // upper-case letters are no hex tail
        { "kick_punchy_0f0f0f.WAV", "kick", "Punchy" },
        { "kick_punchy_0f0f0f", "snare", "Kick punchy" },  // another class's prefix stays
        { "rain_12345", "", "Rain 12345" },                 // five characters are no tail
        { "rain_1234567", "", "Rain 1234567" },             // seven neither
        { "__-_.wav", "", "__-_.wav" },                     // nothing left: the title unchanged
        { "drum_abcdef", "drum", "Drum" },                  // the class alone is no prefix
        { "drum_", "drum", "drum_" },                       // nothing left after the class
        { "  soft hum  ", "", "Soft hum" },
        { "x", "", "X" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (soundDisplayName (titled (juce::CharPointer_UTF8 (c.title), c.sampleClass)), juce::String (juce::CharPointer_UTF8 (c.shown)))
            << c.title;
}
