#pragma once

#include "lab/effects/DecayEnvelopeCache.h"
#include "lab/effects/EffectPlotMath.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
// The picture of what an insert does with its current settings: the dynamics' transfer curve,
// the filter's response (with a handle that sets cutoff and resonance), the chorus' two delay
// lines, the reverb's decay, the delay's echoes and the distortion's curve. It draws from its own
// copy of the values, which the editor refreshes; handle edits go out through onParamChange.
class LabEffectPlot final : public juce::Component
{
public:
    explicit LabEffectPlot (BackgroundRunner& runner);

    void setEffectType (const juce::String& type);
    void setValues (std::vector<float> values, bool bypassed, int sampleRate, double tempoBpm);
    void setInputLevelDb (float db) { inputLevelDb = db; }

    const PlotParams& parameters() const { return params; }
    bool isBypassed() const { return bypassed; }
    float inputLevel() const { return inputLevelDb; }

    std::function<void (const juce::String& paramId, float value, bool final)> onParamChange;

    // The handle gesture at a point of the plot; `final` once it ends.
    void dragFilterHandle (juce::Point<float> position, bool final);
    const DecayEnvelopeCache& decayCache() const { return decay; }
    DecayEnvelopeCache& decayCache() { return decay; }

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    bool handleLive() const;
    juce::Colour curveColour() const;
    void paintFilter (juce::Graphics&, juce::Rectangle<float> area, juce::Path& path);
    void paintDynamics (juce::Graphics&, juce::Rectangle<float> area, juce::Path& path);
    void paintChorus (juce::Graphics&, juce::Rectangle<float> area, juce::Path& path);
    void paintReverb (juce::Graphics&, juce::Rectangle<float> area, juce::Path& path);
    void paintDelay (juce::Graphics&, juce::Rectangle<float> area);
    void paintDistortion (juce::Graphics&, juce::Rectangle<float> area, juce::Path& path);

    PlotParams params;
    float inputLevelDb = -120.0f;
    bool bypassed = false;
    bool dragging = false;
    DecayEnvelopeCache decay;
};
} // namespace marrowick::lab
