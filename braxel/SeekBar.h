#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick
{
// The thin playback-position bar of the preview.
class SeekBar : public juce::Component
{
public:
    SeekBar();

    // Asked to move the playback to a fraction 0..1 of the length.
    std::function<void (double)> onSeek;

    void setPosition (double fraction);
    double position() const { return playhead; }
    // The light-on-dark colours of the composer stage; only colours change.
    void setOnDarkStage (bool onDark);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void seekTo (int x);

    double playhead = 0.0;
    bool onDarkStage = false;
};

// The fraction a press at pixel x asks for on a bar of `width`: (x - 5) / max(width - 10, 1), within 0..1.
double seekFraction (int x, int width);
} // namespace marrowick
