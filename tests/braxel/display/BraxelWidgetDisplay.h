#pragma once

#include "visual/Style.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvtest
{
// One mouse event at `local` in `target`'s coordinates, delivered through `peer` as the X server
// would deliver it, the left button held when `down`.
void sendMouse (juce::ComponentPeer& peer, juce::Component& target, juce::Point<float> local, bool down);

// A shown, active window on the test display holding `content` on the palette's paper, and able
// to carry drags; mouse events are delivered through its peer as the X server would deliver them.
class WidgetWindow
{
public:
    explicit WidgetWindow (juce::Component& content);
    ~WidgetWindow();

    // One mouse event at `local` in `target`'s coordinates, the left button held when `down`.
    void mouse (juce::Component& target, juce::Point<float> local, bool down);
    // Press, move through `path` and release.
    void press (juce::Component& target, juce::Point<float> at) { mouse (target, at, true); }
    void release (juce::Component& target, juce::Point<float> at) { mouse (target, at, false); }

    juce::Image snapshot();
    // Asks the window manager to activate the window (it may do so a little later).
    void raise();

    struct Host : juce::Component, juce::DragAndDropContainer
    {
        void paint (juce::Graphics&) override;
    };
    Host host;

private:
    marrowick::visual::Style style;
    juce::DocumentWindow window;
};
} // namespace qvtest
