#pragma once

#include "braxel/AdvancedPanel.h"
#include "braxel/BraxelWaveEditor.h"
#include "proof/RunRecorders.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// The check count and the sentences of the failed checks, in the order the checks ran.
struct InteractionTally
{
    int checks = 0;
    juce::StringArray failures;
};

// The musical options the panel and the recipe row are driven with: rootMidi 60, bpm 120, seed
// 123, strength 0.65, everything else default.
GenerationOptions interactionMusicalOptions();

// One press, drag and release on a 600-pixel region editor, whose time axis runs from x = 7 to
// x = 593 over the span s it shows: from time a to time b at y = 75.
void regionGesture (juce::Component& editor, double a, double b, double s);

// The region editor's four gestures (ordinary drag, end handle, reverse gesture, continuation
// handle); its change callback becomes the region recorder. Four checks.
void checkRegionEditor (BraxelWaveEditor& editor, InteractionTally& tally);

// The advanced panel at the smallest supported window, 1280x800, shown with the musical options
// and custom profiles: one check per direct child (inside the panel), then the count of its
// toggles and sliders and what APPLY hands back (those two add sentences, not checks).
void checkAdvancedPanel (AdvancedPanel& panel, InteractionTally& tally);

// The recipe row's loop toggle, tempo field and musical length box, found among its direct
// children, driven as a user would; `record` is what the row's change callback recorded.
void checkRecipeRow (juce::Component& row, const RecipeRecord& record, InteractionTally& tally);

// Builds a region editor, an advanced panel and a recipe row of its own with `lookAndFeel`,
// runs the three checks and writes "interaction-proof.json" ("passed", "checks", "failures")
// into `folder`. True when no check failed.
bool runInteraction (const juce::File& folder, juce::LookAndFeel& lookAndFeel);
} // namespace marrowick
