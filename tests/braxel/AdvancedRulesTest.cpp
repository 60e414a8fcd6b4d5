/*
 * Tests the rules behind the advanced options: which seed texts are valid, which message blocks
 * applying, and how options turn into edits and back. Edits are opened from a set of options and
 * later collected onto it, and a value that doesn't apply to the recipe must come through from the
 * base unchanged.
 */
#include "braxel/workbench/AdvancedRules.h"

#include <gtest/gtest.h>

using namespace marrowick;

TEST (AdvancedRules, SeedTexts)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    // Two limits work together: at most 19 digits, and no more than the largest signed 64-bit
    // value. 9999999999999999999 has 19 digits but is too large, while nineteen zeros pass.
    const Case cases[] {
        { "0", true },
        { "42", true },
        { "9223372036854775807", true },
        { "9223372036854775808", false },
        { "9999999999999999999", false },
        { "1000000000000000000", true },
        { "0000000000000000000", true },
        { "10000000000000000000", false }, // 20 digits
        { "00000000000000000001", false }, // 20 digits, however small
        { "", false },
        { "-1", false },
        { "12 ", false },
        { "1.5", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isValidSeedText (c.text), c.valid) << '"' << c.text << '"';
}

TEST (AdvancedRules, MessagesBlockApply)
{
    const juce::String seedMessage = "Enter a nonnegative seed or turn Lock off.";
    const juce::String rootMessage = "Choose a root note on the recipe for correction.";
    GenerationOptions text;
    GenerationOptions variation;
    variation.operation = "variation";
    struct Case
    {
        GenerationOptions base;
        // In the rows below the second value is the lock, the third the seed text, the fourth seam
        // repair and the fifth pitch correction.
        AdvancedEdits edits;
        juce::String message;
    };
    const Case cases[] {
        { text, { 0, true, "", false, false }, seedMessage },
        { text, { 0, false, "not a seed", false, false }, {} },          // ignored while unlocked
        { text, { 0, true, "5", false, true }, rootMessage },
        { text, { 0, true, "x", false, true }, seedMessage },            // the seed speaks first
        { variation, { 0, false, "", false, true }, {} },                // corrections do not apply
    };
    for (const auto& c : cases)
        EXPECT_EQ (advancedMessage (c.base, false, c.edits), c.message) << c.edits.seedText;

    auto rooted = text;
    // With a root set, the same pitch correction that asked for one gives no message.
    rooted.rootMidi = 60;
    EXPECT_EQ (advancedMessage (rooted, false, { 0, false, "", false, true }), "");
}

TEST (AdvancedRules, OpenedValuesAndCollectedOptions)
{
    GenerationOptions base;
    // A negative seed opens as unlocked with the text "0". Locking then collects 0, while
    // unlocking collects -1 again, whatever the text says.
    base.seed = -1;
    base.strength = 1.5;
    auto edits = advancedEditsFor (base);
    EXPECT_FALSE (edits.lock);
    EXPECT_EQ (edits.seedText, "0");
    edits.lock = true;
    EXPECT_EQ (collectAdvancedOptions (base, false, edits).seed, 0);
    EXPECT_DOUBLE_EQ (collectAdvancedOptions (base, false, edits).strength, 0.0);
    // The second argument decides about the strength: true keeps the base's 1.5, where false gave
    // 0.0.
    EXPECT_DOUBLE_EQ (collectAdvancedOptions (base, true, edits).strength, 1.5);
    edits.lock = false;
    edits.seedText = "123";
    EXPECT_EQ (collectAdvancedOptions (base, false, edits).seed, -1);

    // The largest seed must survive the trip through text exactly; passing through a double would
    // round it up to 2^63.
    base.seed = 9223372036854775807LL;
    EXPECT_EQ (advancedEditsFor (base).seedText, "9223372036854775807");
    EXPECT_EQ (collectAdvancedOptions (base, false, advancedEditsFor (base)).seed, 9223372036854775807LL);

    // A variation keeps its corrections whatever the toggles say.
    GenerationOptions variation;
    variation.operation = "variation";
    variation.loop = true;
    variation.loopRepair = true;
    variation.pitchCorrect = true;
    EXPECT_FALSE (pitchCorrectionEditable (variation));
    EXPECT_FALSE (seamRepairEditable (variation));
    // Both correction toggles are off here, yet the base's values win because neither is editable
    // for a variation.
    const auto kept = collectAdvancedOptions (variation, false, { 0, false, "0", false, false });
    EXPECT_TRUE (kept.loopRepair);
    EXPECT_TRUE (kept.pitchCorrect);

    // Seam repair applies to a text loop only; a free text recipe keeps its value.
    GenerationOptions loop;
    loop.sampleClass = "loop_rhythmic";
    EXPECT_TRUE (seamRepairEditable (loop));
    EXPECT_TRUE (collectAdvancedOptions (loop, false, { 0, false, "0", true, false }).loopRepair);
    GenerationOptions free;
    free.loopRepair = true;
    EXPECT_TRUE (collectAdvancedOptions (free, false, { 0, false, "0", false, false }).loopRepair);
    // The toggle opens as off although the base has repair on, so collecting must not take it as
    // the user's choice.
    EXPECT_FALSE (advancedEditsFor (free).seamRepair);
}
