/*
 * Moves values between generation options and the advanced panel's edits, and finds the reason why
 * edits cannot be applied.
 */
#include "braxel/workbench/AdvancedRules.h"

namespace marrowick
{
namespace
{
bool isText (const GenerationOptions& options) { return options.operation == "text"; }
} // namespace

GenerationOptions collectAdvancedOptions (const GenerationOptions& base, bool customProfileAvailable, const AdvancedEdits& edits)
{
    auto options = base;
    options.strength = customProfileAvailable ? edits.strength : 0.0;
    options.seed = edits.lock ? edits.seedText.getLargeIntValue() : -1;
    if (isText (base))
    {
        // For a text recipe that is not a loop, the base's own seam repair value is kept, not
        // cleared.
        if (isLoopRecipe (base))
            options.loopRepair = edits.seamRepair;
        options.pitchCorrect = edits.pitchCorrection;
    }
    return options;
}

juce::String advancedMessage (const GenerationOptions& base, bool customProfileAvailable, const AdvancedEdits& edits)
{
    // The seed text is checked before the options are collected, because the number conversion
    // there does not report bad text.
    if (edits.lock && ! isValidSeedText (edits.seedText))
        return "Enter a nonnegative seed or turn Lock off.";
    const auto options = collectAdvancedOptions (base, customProfileAvailable, edits);
    // Tests the collected options, so the edited correction flag is judged together with the root
    // note kept from the base.
    if (isText (options) && options.pitchCorrect && options.rootMidi < 0)
        return "Choose a root note on the recipe for correction.";
    return {};
}

AdvancedEdits advancedEditsFor (const GenerationOptions& options)
{
    AdvancedEdits edits;
    edits.strength = options.strength;
    edits.lock = options.seed >= 0;
    // An unlocked seed loads as 0 with the lock off and is collected as -1 again, while 42 loads
    // locked and comes back as 42.
    edits.seedText = options.seed < 0 ? juce::String ("0") : juce::String (options.seed);
    edits.seamRepair = seamRepairEditable (options) && options.loopRepair;
    edits.pitchCorrection = isText (options) && options.pitchCorrect;
    return edits;
}

bool pitchCorrectionEditable (const GenerationOptions& options) { return isText (options); }

bool seamRepairEditable (const GenerationOptions& options) { return isText (options) && isLoopRecipe (options); }
} // namespace marrowick
