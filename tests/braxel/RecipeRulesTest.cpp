/*
 * Checks the rules that turn recipe input into lengths, messages and labels. strictDecimal reads
 * typed numbers, validateDuration accepts or refuses a length, and the musical length functions
 * relate beats to a tempo. All lengths in seconds of a loop follow beats * 60 / BPM and must lie
 * from 0.1 to 120.
 */
#include "braxel/workbench/RecipeRules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace marrowick;

TEST (RecipeRules, StrictDecimal)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // Accepted are digits with at most one point and at least one digit, so ".5" and "5." are
    // numbers but "." is not. Signs, exponents and even a trailing blank give 0, the same value as
    // a typed "0".
    const Case cases[] {
        { "", 0.0 },      { ".", 0.0 },      { "1.2.3", 0.0 },  { "4..", 0.0 },   { ".5", 0.5 },
        { "5.", 5.0 },    { "4.00", 4.0 },   { "120", 120.0 },  { "-3", 0.0 },    { "3 ", 0.0 },
        { "1e3", 0.0 },   { "0", 0.0 },      { "007.50", 7.5 }, { "0.1", 0.1 },   { "12a", 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (strictDecimal (c.text), c.value) << '"' << c.text << '"';
}

TEST (RecipeRules, DurationMessages)
{
    const juce::String freeMessage = "Choose a length from 0.1 to 120 seconds.";
    const juce::String rangeMessage = "That musical length exceeds the 0.1-120 second range. Change tempo or length.";
    const juce::String loopMessage = "Fixed loops need a tempo from 1 to 400 BPM and a musical length.";
    const auto inf = std::numeric_limits<double>::infinity();
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        bool loop;
        juce::String sampleClass;
        double bpm;
        int beats;
        double freeSec;
        double length;
        juce::String message;
    };
    // A loop is asked for by the flag or by a sample class such as "loop_tonal", and then freeSec
    // is ignored: 8 beats at 120 BPM are 8 * 60 / 120 = 4 s. An unusable tempo or beat count gives
    // length 0. A length out of range is still returned beside its message, as with 3 beats at 1
    // BPM, which are 180 s.
    const Case cases[] {
        { false, {}, 0, 4, 4.0, 4.0, {} },
        { false, {}, 0, 4, 0.1, 0.1, {} },
        { false, {}, 0, 4, 120.0, 120.0, {} },
        { false, {}, 0, 4, 0.0, 0.0, freeMessage },        // "." typed in the field
        { false, {}, 0, 4, 120.01, 120.01, freeMessage },
        { false, {}, 120, 64, inf, inf, freeMessage },     // a tempo alone does not make a loop
        { true, {}, 120, 8, 0.0, 4.0, {} },
        { false, "loop_tonal", 120, 4, 0.0, 2.0, {} },
        { true, {}, 1, 2, 0.0, 120.0, {} },
        { true, {}, 1, 3, 0.0, 180.0, rangeMessage },
        { true, {}, 0.5, 1, 0.0, 120.0, {} },              // below 1 BPM, accepted
        { true, {}, 0, 4, 4.0, 0.0, loopMessage },
        { true, {}, 400.1, 4, 4.0, 0.0, loopMessage },
        { true, {}, 120, 0, 4.0, 0.0, loopMessage },
        { true, {}, nan, 4, 4.0, 0.0, loopMessage },
    };
    for (const auto& c : cases)
    {
        GenerationOptions o;
        o.loop = c.loop;
        o.sampleClass = c.sampleClass;
        o.bpm = c.bpm;
        o.beats = c.beats;
        // Holds old text so that an accepted length has to clear the message, not just leave it
        // alone.
        juce::String message = "stale";
        const auto length = validateDuration (o, c.freeSec, message);
        // For the endless free length only the message is checked.
        if (std::isfinite (c.length))
        {
            EXPECT_DOUBLE_EQ (length, c.length) << c.bpm << "/" << c.beats << "/" << c.freeSec;
        }
        EXPECT_EQ (message, c.message) << c.bpm << "/" << c.beats << "/" << c.freeSec;
    }
}

TEST (RecipeRules, MusicalLengthsAndTheirTempo)
{
    juce::StringArray labels;
    for (auto beats : musicalLengthBeats())
        labels.add (musicalLengthLabel (beats));
    // Whole bars of four beats are named as bars from 4 beats on, so 12 beats are "3 bars", while
    // 6 beats stay beats.
    EXPECT_EQ (labels.joinIntoString ("|"), "1 beats|2 beats|3 beats|1 bar|6 beats|2 bars|3 bars|4 bars|6 bars|8 bars|16 bars");
    // A count that is not in the list still gets a label.
    EXPECT_EQ (musicalLengthLabel (5), "5 beats");

    auto allowedAt = [] (double bpm) {
        juce::StringArray allowed;
        for (auto beats : musicalLengthBeats())
            if (musicalLengthAllowed (beats, bpm))
                allowed.add (juce::String (beats));
        return allowed.joinIntoString (",");
    };
    // At 1 BPM a beat lasts 60 s, so 2 beats just fit into 120 s and 3 do not. At 400 BPM one beat
    // is 0.15 s and 64 are 9.6 s, so the whole list fits.
    EXPECT_EQ (allowedAt (1.0), "1,2");
    EXPECT_EQ (allowedAt (400.0), "1,2,3,4,6,8,12,16,24,32,64");
    EXPECT_EQ (allowedAt (0.0), "");
}

TEST (RecipeRules, RootNotesTypesAndTexts)
{
    // The octave is the note divided by 12, less 1: 61 gives 5 with 1 left over, hence C#4.
    EXPECT_EQ (rootNoteName (0), "C-1");
    EXPECT_EQ (rootNoteName (11), "B-1");
    EXPECT_EQ (rootNoteName (12), "C0");
    EXPECT_EQ (rootNoteName (60), "C4");
    EXPECT_EQ (rootNoteName (61), "C#4");
    EXPECT_EQ (rootNoteName (127), "G9");

    // The ids 1 to 4 must survive the way to a type and back; an unknown type falls back to 1.
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ (idForTrackType (trackTypeForId (id)), id);
    EXPECT_EQ (idForTrackType ("something else"), 1);

    GenerationOptions o;
    o.loop = true;
    o.bpm = 120;
    o.beats = 8;
    EXPECT_EQ (loopLengthText (o), "8 beats / 4.00 s");
    // Eight beats at 1 BPM would last 480 s, so the text names the range instead of a length.
    o.bpm = 1;
    EXPECT_EQ (loopLengthText (o), "Outside 0.1-120 s");
    EXPECT_EQ (recipeHeadings (true)[2], "MUSICAL LENGTH / 4/4");
    EXPECT_EQ (recipeHeadings (false)[1], "LENGTH / SECONDS");
}
