/*
 * Checks the table of effect types that inserts are built from, along with its exact lookup by id,
 * its default values and the rules that turn a given number into a stored parameter. Parameters
 * are reached both by position and by id, so their order in the table matters as much as their
 * names. Choices and toggles are stored as numbers, and the delay's choice index also leads to a
 * length in quarter notes.
 */
#include "model/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace marrowick::lab;

TEST (EffectCatalogue, SixTypesInBrowserOrderWithTheirParameterCounts)
{
    const auto& catalogue = effectCatalogue();
    ASSERT_EQ (catalogue.size(), 6u);
    const char* ids[] = { "osken", "stereo-filter", "distortion", "chorus", "reverb", "delay" };
    const size_t counts[] = { 24, 6, 7, 6, 8, 7 };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (catalogue[i].id, ids[i]);
        EXPECT_EQ (catalogue[i].params.size(), counts[i]) << ids[i];
        EXPECT_EQ (catalogue[i].version, 1);
        for (const auto& p : catalogue[i].params)
        {
            EXPECT_LE (p.min, p.defaultValue) << p.id;
            EXPECT_LE (p.defaultValue, p.max) << p.id;
            // A default must come through normalise unchanged, or a new insert would hold a value
            // that setting it again would alter.
            EXPECT_EQ (p.normalise (p.defaultValue), p.defaultValue) << p.id;
            if (p.kind == ParamKind::choice)
            {
                // A choice holds an index from 0, so a highest value of 11 needs 12 names.
                EXPECT_EQ ((size_t) p.max + 1, p.choices.size()) << p.id;
            }
        }
    }
    // The same object on each call, not a fresh copy.
    EXPECT_EQ (&catalogue, &effectCatalogue());
}

TEST (EffectCatalogue, LookupIsExact)
{
    ASSERT_NE (findEffectType ("reverb"), nullptr);
    EXPECT_EQ (findEffectType ("reverb")->name, "Reverb");
    EXPECT_EQ (findEffectType ("channel-eq"), nullptr);
    EXPECT_EQ (findEffectType ("OSKEN"), nullptr);
    EXPECT_EQ (findEffectType (""), nullptr);
}

TEST (EffectCatalogue, NewInsertDefaults)
{
    auto reverb = findEffectType ("reverb")->defaultParameters();
    EXPECT_EQ (reverb[0], 1.0f);  // DUSKLINE
    const auto* delay = findEffectType ("delay");
    auto values = delay->defaultParameters();
    EXPECT_EQ (values[(size_t) delay->paramIndex ("sync")], 1.0f);
    // The default index 6 leads to "1/8D", an eighth and a half, which is the 0.75 quarter notes
    // checked below.
    EXPECT_EQ (delay->params[1].choices[(size_t) values[1]], "1/8D");
    EXPECT_EQ (delay->paramIndex ("nope"), -1);
}

TEST (EffectCatalogue, NormalisationTable)
{
    const auto& osken = *findEffectType ("osken");
    const auto& delay = *findEffectType ("delay");
    const auto& mode = osken.params[0];          // choice 0..4, default 0
    const auto& ratio = osken.params[2];         // continuous 1..20
    const auto& autoMakeup = osken.params[12];   // toggle, default 1
    const auto& division = delay.params[1];      // choice 0..11, default 6
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case { const ParamDescriptor* d; double in; float out; };
    // Infinity and NaN give the default, so plus infinity on mode becomes 0 and not its top value
    // 4. Finite values are clamped, even 1e300, which no float can hold. Choices round to the
    // nearest index, with 2.5 going up to 3.
    const Case cases[] = {
        { &mode, nan, 0.0f }, { &mode, inf, 0.0f }, { &division, -inf, 6.0f }, { &autoMakeup, nan, 1.0f },
        { &ratio, nan, 4.0f },
        { &mode, 2.5, 3.0f }, { &mode, -0.4, 0.0f }, { &mode, -3.0, 0.0f }, { &mode, 99.0, 4.0f },
        { &division, 99.0, 11.0f }, { &mode, 1.49, 1.0f },
        { &autoMakeup, 0.49, 0.0f }, { &autoMakeup, 0.5, 1.0f }, { &autoMakeup, -5.0, 0.0f },
        { &ratio, 0.0, 1.0f }, { &ratio, 1e30, 20.0f }, { &ratio, 1e300, 20.0f }, { &ratio, -1e300, 1.0f }, { &ratio, 7.25, 7.25f },
    };
    for (const auto& c : cases)
    {
        const float result = c.d->normalise (c.in);
        EXPECT_EQ (result, c.out) << c.d->id << " " << c.in;
        // The comparison above treats 0 and -0 as equal, so -0.4 rounded to -0 would pass without
        // this.
        EXPECT_EQ (std::signbit (result), std::signbit (c.out)) << c.d->id << " " << c.in;  // a stored index is never -0
    }
}

TEST (EffectCatalogue, DelayDivisionsInQuarterNotes)
{
    EXPECT_DOUBLE_EQ (delayDivisionBeats (0), 0.125);
    EXPECT_DOUBLE_EQ (delayDivisionBeats (1), 1.0 / 6.0);
    EXPECT_DOUBLE_EQ (delayDivisionBeats (6), 0.75);
    EXPECT_DOUBLE_EQ (delayDivisionBeats (11), 4.0);
    // Indices outside 0 to 11 give 0, so a caller that divides by the result must check for it.
    EXPECT_EQ (delayDivisionBeats (12), 0.0);
    EXPECT_EQ (delayDivisionBeats (-1), 0.0);
}
