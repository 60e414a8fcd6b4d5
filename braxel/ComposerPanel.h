#pragma once

#include "braxel/RecipeControls.h"
#include "braxel/WorkbenchPainting.h"
#include "braxel/workbench/WorkbenchLayout.h"

namespace marrowick
{
// The composer of PLAY and BRAXEL on its own: the workspace's backdrop, mode header and stage card
// painted from a scene, with the recipe bar placed where the workspace layout puts it and shown only
// for TEXT TO AUDIO.
class ComposerPanel : public juce::Component
{
public:
    ComposerPanel();

    void setScene (ComposerScene scene);
    const ComposerScene& scene() const { return current; }
    const WorkbenchLayout& layout() const { return placed; }
    // The stage's waveform rectangle of the last paint.
    juce::Rectangle<float> waveformArea() const { return waveform; }

    void paint (juce::Graphics&) override;
    void resized() override;

    RecipeControls recipe;

private:
    ComposerScene current;
    WorkbenchLayout placed;
    juce::Rectangle<float> waveform;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComposerPanel)
};
} // namespace marrowick
