/*
 * Finds the factories that hold no callable by comparing each std::function with nullptr; none of
 * them is called.
 */
#include "braxel/WorkbenchParts.h"

namespace marrowick
{
juce::StringArray WorkbenchParts::unsetFactories() const
{
    juce::StringArray unset;
    const auto note = [&unset] (bool set, const char* name) {
        if (! set)
            unset.add (name);
    };
    // A factory added to the struct is reported only once it has its own line here, placed in
    // declaration order.
    note (makePreview != nullptr, "makePreview");
    note (makeWaveforms != nullptr, "makeWaveforms");
    note (makeLab != nullptr, "makeLab");
    note (makeTile != nullptr, "makeTile");
    note (makeRecipe != nullptr, "makeRecipe");
    note (makeAdvanced != nullptr, "makeAdvanced");
    note (makeRegionEditor != nullptr, "makeRegionEditor");
    note (makeSeekBar != nullptr, "makeSeekBar");
    note (makeQuickStart != nullptr, "makeQuickStart");
    return unset;
}
} // namespace marrowick
