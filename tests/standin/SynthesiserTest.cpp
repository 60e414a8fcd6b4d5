// The stand-in's synthesis: every class of both models gives usable, reproducible sound.
#include "standin/Synthesiser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using marrowick::standin::SynthesisRecipe;
using marrowick::standin::synthesise;

// A NaN fails every ordered comparison, so a peak measurement can pass over it unnoticed; each
// sample of each channel is tested on its own instead. An empty buffer counts as finite, so the
// length needs its own check.
bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return false;
    return true;
}

TEST (StandinSynthesiser, EveryClassOfBothModelsIsAudibleFiniteAndOfTheAskedLength)
{
    const char* classes[] { "kick", "kick_layer", "sub", "bass_hit", "bass_stab", "tonal_stab", "pluck", "lead_oneshot",
                            "pad", "drone", "atmosphere", "riser", "downlifter", "impact", "metallic_fx", "alien_fx",
                            "laser_zap", "glitch", "texture", "granular", "perc_hit", "loop_rhythmic", "loop_tonal", "other", "" };
    for (const bool music : { false, true })
        for (const auto* cls : classes)
        {
            // Names the class and the model in a failure, since the assertions below read the same
            // for each pair.
            SCOPED_TRACE (std::string (cls) + (music ? " music" : " sfx"));
            SynthesisRecipe recipe;
            recipe.prompt = "dark short test";
            recipe.sampleClass = cls;
            recipe.music = music;
            recipe.seed = 7;
            recipe.durationSec = 0.75;
            const auto audio = synthesise (recipe);
            ASSERT_EQ (audio.getNumChannels(), 2);
            // 0.75 s at 44100 frames a second is 33075 frames.
            EXPECT_EQ (audio.getNumSamples(), 33075);
            EXPECT_TRUE (allFinite (audio));
            // This overload gives the highest absolute value over both channels, not one value for
            // each.
            const auto peak = audio.getMagnitude (0, audio.getNumSamples());
            EXPECT_GT (peak, 0.5f);
            EXPECT_LE (peak, 0.9f);
        }
}

TEST (StandinSynthesiser, TheSeedDecidesTheSound)
{
    SynthesisRecipe recipe;
    recipe.prompt = "metallic impact";
    recipe.seed = 1;
    // Two renderings of one unchanged recipe: state carried over from one call to the next would
    // make them differ.
    const auto a = synthesise (recipe), b = synthesise (recipe);
    recipe.seed = 2;
    const auto c = synthesise (recipe);
    // Compares the first channel bit for bit over the length of x, so y must be at least as long.
    // That holds here because the recipes compared differ in seed or prompt, not in duration.
    const auto same = [] (const juce::AudioBuffer<float>& x, const juce::AudioBuffer<float>& y)
    { return std::memcmp (x.getReadPointer (0), y.getReadPointer (0), sizeof (float) * (size_t) x.getNumSamples()) == 0; };
    EXPECT_TRUE (same (a, b));
    EXPECT_FALSE (same (a, c));
    // At one seed and one class each prompt has its own sound, also without any keyword that
    // shapes the tone.
    for (const auto* cls : { "pad", "kick", "glitch", "pluck", "other" })
    {
        SCOPED_TRACE (cls);
        SynthesisRecipe rain, wind;
        rain.sampleClass = wind.sampleClass = cls;
        rain.seed = wind.seed = 42;
        rain.prompt = "rain on a tin roof";
        wind.prompt = "wind through pines";
        EXPECT_FALSE (same (synthesise (rain), synthesise (wind)));
    }
    // The prompt has a word in common with both metallic_fx and impact; impact must win.
    EXPECT_EQ (marrowick::standin::guessSampleClass ("Metallic impact", false), "impact");
    EXPECT_EQ (marrowick::standin::guessSampleClass ("something", false), "other");
}

TEST (StandinSynthesiser, ALoopKeepsItsLengthAndHasNoFadeAtTheSeam)
{
    SynthesisRecipe recipe;
    recipe.sampleClass = "loop_rhythmic";
    recipe.bpm = 120;
    recipe.durationSec = 2.0;
    recipe.loop = true;
    const auto audio = synthesise (recipe);
    // 2.0 s at 44100 frames a second is 88200 frames, which at 120 bpm is four whole beats of 0.5
    // s.
    EXPECT_EQ (audio.getNumSamples(), 88200);
    // 64 frames last about 1.5 ms, so a fade-in would leave them close to silence.
    EXPECT_GT (audio.getMagnitude (0, 0, 64), 1.0e-3f) << "the first beat starts at once";
}
} // namespace
