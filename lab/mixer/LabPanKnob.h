#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick::lab
{
// The rotary pan control of a track strip: -1 (left) to +1 (right), 0 the centre. It changes its
// value by drag, double-click and the Left and Right keys and reports each change (final false
// during a drag); a right-click asks the owner for typed entry instead.
class LabPanKnob final : public juce::Component, public juce::SettableTooltipClient
{
public:
    LabPanKnob();

    std::function<void (double pan, bool final)> onChange;
    std::function<void()> onTypeIn;

    double value = 0.0;
    double dragStartValue = 0.0;
    juce::Point<float> dragStartPosition;
    bool dragging = false;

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
