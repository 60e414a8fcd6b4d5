/*
 * Checks the rules behind the effect browser and the effect windows as plain functions, without
 * opening a window. Search text gives a list of type ids, a key step or a click gives a row, and
 * sizes and rectangles give a window position. The expected pixels follow from fixed margins and
 * steps, so a layout change has to be carried over to the numbers here.
 */
#include "lab/LabMenuResults.h"
#include "lab/effects/EffectBrowserRules.h"
#include "lab/effects/EffectWindowRules.h"

#include "model/ProjectOperations.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
std::vector<juce::String> ids (std::initializer_list<const char*> list)
{
    return { list.begin(), list.end() };
}
} // namespace

TEST (EffectBrowserRules, SearchFiltersByNameCategoryDescriptionAndId)
{
    EXPECT_EQ (filterEffectTypes (""), ids ({ "osken", "stereo-filter", "distortion", "chorus", "reverb", "delay" }));
    EXPECT_EQ (filterEffectTypes ("  "), filterEffectTypes (""));
    // The ids "chorus" and "delay" do not contain the word, so they match through another field.
    // Matches keep the order of the full list.
    EXPECT_EQ (filterEffectTypes ("stereo"), ids ({ "stereo-filter", "chorus", "delay" }));
    EXPECT_EQ (filterEffectTypes ("DYN"), ids ({ "osken" }));
    EXPECT_EQ (filterEffectTypes (" Reverb "), ids ({ "reverb" }));
    EXPECT_TRUE (filterEffectTypes ("zzz").empty());
}

TEST (EffectBrowserRules, ArrowsStayInsideTheListAndClicksFindCards)
{
    int s = 0;
    for (int i = 0; i < 5; ++i)
        s = stepSelection (s, 1, 6);
    EXPECT_EQ (s, 5);
    EXPECT_EQ (stepSelection (s, 1, 6), 5);
    EXPECT_EQ (stepSelection (0, -1, 6), 0);
    // No rows: Down keeps -1, Up gives 0.
    EXPECT_EQ (stepSelection (-1, 1, 0), -1);
    // The two results for an empty list fit one limit per direction: min(-1 + 1, 0 - 1) = -1 going
    // down and max(-1 - 1, 0) = 0 going up.
    EXPECT_EQ (stepSelection (-1, -1, 0), 0);

    // Cards start at y = 128, are 56 px high and repeat every 64 px, with 20 px free at either
    // side. Row 1 thus covers 192 up to 248, and y = 184 is just past row 0.
    EXPECT_EQ (browserRowAt (100.0f, 128.0f, 640.0f, 6), 0);
    EXPECT_EQ (browserRowAt (100.0f, 192.0f + 55.9f, 640.0f, 6), 1);
    EXPECT_EQ (browserRowAt (100.0f, 184.0f, 640.0f, 6), std::nullopt);  // the gap between cards
    EXPECT_EQ (browserRowAt (19.9f, 130.0f, 640.0f, 6), std::nullopt);
    EXPECT_EQ (browserRowAt (620.0f, 130.0f, 640.0f, 6), std::nullopt);
    EXPECT_EQ (browserRowAt (100.0f, 128.0f + 64.0f * 3, 640.0f, 3), std::nullopt);
}

TEST (EffectWindowRules, SizeCascadeAndTitle)
{
    EXPECT_EQ (effectWindowSize ("osken"), juce::Rectangle<int> (1000, 680));
    EXPECT_EQ (effectWindowSize ("reverb"), juce::Rectangle<int> (900, 600));
    const juce::Rectangle<int> display (0, 0, 1920, 1080), anchor (100, 50, 1440, 900);
    // Centred on the anchor: 100 + (1440 - 900) / 2 = 370 and 50 + (900 - 600) / 2 = 200. Each
    // further window moves 28 px right and down, so the third is at 426, 256.
    EXPECT_EQ (placeEffectWindow ({}, { 900, 600 }, anchor, display, 1), juce::Rectangle<int> (370, 200, 900, 600));
    EXPECT_EQ (placeEffectWindow ({}, { 900, 600 }, anchor, display, 3), juce::Rectangle<int> (426, 256, 900, 600));
    // The 28 px step applies to a given rectangle too: 1000 + 28 = 1028 is then limited to 1920 -
    // 900 = 1020, and y to 1080 - 600 = 480.
    EXPECT_EQ (placeEffectWindow (juce::Rectangle<int> (1000, 700, 900, 600), { 900, 600 }, anchor, display, 2),
               juce::Rectangle<int> (1020, 480, 900, 600));  // kept on the display
    // A window larger than the display shrinks to it.
    EXPECT_EQ (placeEffectWindow ({}, { 1000, 680 }, { 0, 0, 800, 500 }, { 0, 0, 800, 500 }, 1), juce::Rectangle<int> (0, 0, 800, 500));

    Project p;
    p.projectSampleRate = 44100;
    Track t;
    t.trackId = "t1";
    t.name = "DRUMS";
    p.tracks.push_back (t);
    InsertSlot first, second;
    ASSERT_TRUE (addInsert (p, "t1", "osken", -1, &first).wasOk());
    ASSERT_TRUE (addInsert (p, "t1", "reverb", -1, &second).wasOk());
    // Position -1 appends, and the title counts inserts from 1, so the second one added reads
    // "insert 2".
    EXPECT_EQ (effectWindowTitle (p, second.instanceId), "Reverb  -  DRUMS  -  insert 2");
    EXPECT_EQ (effectWindowTitle (p, "gone"), "");
}

