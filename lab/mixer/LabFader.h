#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick::lab
{
// The vertical gain fader of a mixer strip. It holds its value in dB (-120 for silence), changes it
// by drag, double-click and keys, and reports each change: final false during a drag, true when a
// gesture ends. The owner pushes the project's value back in except while `dragging`.
class LabFader final : public juce::Component, public juce::SettableTooltipClient
{
public:
    LabFader();

    std::function<void (double dB, bool final)> onChange;

    double value = 0.0;
    double dragStartValue = 0.0;
    float dragStartY = 0.0f;
    bool dragging = false;

    // The 4 px track, 10 px in from the top and the bottom; the owner sizes the fader 20 px taller
    // than the dB scale beside it so that the two coincide.
    juce::Rectangle<float> trackBounds() const;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

private:
    void report (bool final);
};
} // namespace marrowick::lab
