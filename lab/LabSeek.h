#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick::lab
{
// The playback position bar under the LAB transport: a line with a knob. It reports a fraction of
// the project length; the workspace moves it by writing the position.
class LabSeek final : public juce::Component
{
public:
    LabSeek();

    void setPosition (double fraction);
    double position() const { return pos; }

    // Clicks, drags and the arrow keys (steps of 0.02).
    std::function<void (double fraction)> onSeek;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

    // The fraction a press at x reports on a bar of width w.
    static double fractionAt (float x, int width);

private:
    void seekToPointer (const juce::MouseEvent& e);

    double pos = 0.0;
};
} // namespace marrowick::lab
