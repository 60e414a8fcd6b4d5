#include "engine/OptionDrafts.h"

#include <gtest/gtest.h>

using namespace marrowick;

TEST (OptionDrafts, ModeDraftRoundTripIsTextOnly)
{
    ModeDraft d;
    d.prompt = "warm pad";
    d.durationSec = 8.5;
    d.variants = 2;
    d.options.operation = "inpaint";
    d.options.sourceArtifactId = juce::String::repeatedString ("c", 64);
    d.options.sourcePath = "/x.wav";
    d.options.sourceSha256 = juce::String::repeatedString ("d", 64);
    d.options.amount = 0.7;

    juce::StringArray keys;
    const auto written = writeModeDraft (d);
    for (const auto& p : written.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    EXPECT_EQ (keys.joinIntoString (","), "prompt,durationSec,variants,options");

    const auto read = readModeDraft (juce::JSON::parse (juce::JSON::toString (written)), ModeDraft());
    auto expected = d;
    expected.options = textOnlyOptions (d.options);
    EXPECT_EQ (read, expected);
    EXPECT_EQ (read.options.operation, "text");
    EXPECT_EQ (read.options.sourcePath, "");
    EXPECT_EQ (read.options.amount, 0.7);
}

TEST (OptionDrafts, InvalidStoredDraftGivesFallbackWhole)
{
    ModeDraft fallback;
    fallback.prompt = "fallback";
    fallback.variants = 1;
    const char* texts[] = {
        R"({"prompt":"p","durationSec":4,"variants":5})",
        R"({"prompt":"p","durationSec":4,"variants":0})",
        R"({"prompt":"p","durationSec":4,"variants":2.5})",
        R"({"prompt":"p","durationSec":0.05,"variants":2})",
        R"({"prompt":"p","durationSec":"4","variants":2})",
        R"({"prompt":3,"durationSec":4,"variants":2})",
        R"({"durationSec":4,"variants":2})",
        R"([1])",
        R"(null)",
    };
    for (const auto* text : texts)
        EXPECT_EQ (readModeDraft (juce::JSON::parse (text), fallback), fallback) << text;

    const auto ok = readModeDraft (juce::JSON::parse (R"({"prompt":"p","durationSec":120,"variants":4})"), fallback);
    EXPECT_EQ (ok.prompt, "p");
    EXPECT_EQ (ok.durationSec, 120.0);
    EXPECT_EQ (ok.options, GenerationOptions());
}

TEST (OptionDrafts, ApplyPlayRecipeKeepsOutOfRangeValues)
{
    ModeDraft recipe;
    recipe.durationSec = 6.0;
    recipe.variants = 3;
    GenerationOptions o;
    o.operation = "variation";
    o.sourceArtifactId = juce::String::repeatedString ("e", 64);
    o.bpm = 100;
    applyPlayRecipeOptions (recipe, "new prompt", 0.0, 9, o);
    EXPECT_EQ (recipe.prompt, "new prompt");
    EXPECT_EQ (recipe.durationSec, 6.0);
    EXPECT_EQ (recipe.variants, 3);
    EXPECT_EQ (recipe.options.operation, "text");
    EXPECT_EQ (recipe.options.sourceArtifactId, "");
    EXPECT_EQ (recipe.options.bpm, 100.0);

    applyPlayRecipeOptions (recipe, "", 2.0, 1, o);
    EXPECT_EQ (recipe.prompt, "");
    EXPECT_EQ (recipe.durationSec, 2.0);
    EXPECT_EQ (recipe.variants, 1);
}

TEST (OptionDrafts, SaveModeDraftStoresUnderOperationWithoutTouchingCopies)
{
    juce::var drafts; // not an object yet
    GenerationOptions o;
    o.operation = "variation";
    o.amount = 0.3;
    GenerationSource s;
    s.title = "take.wav";
    saveModeDraft (drafts, o, s);
    ASSERT_TRUE (drafts.isObject());
    EXPECT_EQ (static_cast<double> (drafts["variation"]["options"]["amount"]), 0.3);
    EXPECT_EQ (drafts["variation"]["source"]["title"].toString(), "take.wav");

    const auto earlier = drafts;
    o.amount = 0.9;
    saveModeDraft (drafts, o, s);
    EXPECT_EQ (static_cast<double> (drafts["variation"]["options"]["amount"]), 0.9);
    EXPECT_EQ (static_cast<double> (earlier["variation"]["options"]["amount"]), 0.3);

    o.operation = "inpaint";
    saveModeDraft (drafts, o, s);
    EXPECT_TRUE (drafts.hasProperty ("variation"));
    EXPECT_TRUE (drafts.hasProperty ("inpaint"));
}
