#pragma once

#include "braxel/RegionEdit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick
{
// The composer's waveform strip on which the user marks the part of a source to regenerate
// (inpaint) or drags how far new audio extends past it (continue). It only reports the region.
class BraxelWaveEditor : public juce::Component, public juce::SettableTooltipClient
{
public:
    BraxelWaveEditor();

    // Called after every drag step with the region's start and end in seconds.
    std::function<void (double start, double end)> onRegionChanged;

    void setRegionState (const juce::String& mode, double sourceDuration, double start, double end,
                         const std::vector<float>& peaks);

    // The drag step at x, as a drag of the mouse applies it.
    void dragStepAt (float x);
    const RegionEdit& state() const { return edit; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;

private:
    void paintHandle (juce::Graphics&, juce::Rectangle<float> area, float x, const juce::String& label, bool active);
    void paintTimeLabels (juce::Graphics&, juce::Rectangle<float> area);

    RegionEdit edit;
};
} // namespace marrowick
