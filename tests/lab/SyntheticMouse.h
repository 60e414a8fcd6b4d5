/*
 * Calls a component's mouse handlers directly with events built by hand, so a test can play a
 * gesture without a real pointer. press() stores the position and time that event() puts into each
 * later drag and release, so a gesture has to start with it. The target is held by reference and
 * must outlive this object.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qvtest::timeline
{
// Presses, drags and releases as the framework would deliver them to the component.
struct SyntheticMouse
{
    explicit SyntheticMouse (juce::Component& c) : target (c) {}

    juce::MouseEvent event (juce::Point<float> p, juce::ModifierKeys mods, bool dragged, int clicks = 1) const
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods, juce::MouseInputSource::defaultPressure,
                                 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, juce::Time::getCurrentTime(), down, downTime, clicks, dragged);
    }
    void press (juce::Point<float> p, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        // Stored before event() is called, or the press would carry the start of the previous
        // gesture.
        down = p;
        downTime = juce::Time::getCurrentTime();
        target.mouseDown (event (p, mods.withFlags (juce::ModifierKeys::leftButtonModifier), false, clicks));
    }
    void drag (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        target.mouseDrag (event (p, mods.withFlags (juce::ModifierKeys::leftButtonModifier), true));
    }
    void release (juce::Point<float> p, juce::ModifierKeys mods = {}, bool dragged = true)
    {
        target.mouseUp (event (p, mods.withFlags (juce::ModifierKeys::leftButtonModifier), dragged));
    }
    // Press, drag in steps to the end point, and release there.
    void stroke (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = {}, int steps = 6)
    {
        press (from, mods);
        // Starts at 1, so the first drag has already moved and the last lands on the end point: 60
        // pixels in 6 steps drag at 10, 20 and on to 60.
        for (int i = 1; i <= steps; ++i)
            drag (from + (to - from) * (static_cast<float> (i) / static_cast<float> (steps)), mods);
        release (to, mods);
    }

    juce::Component& target;
    juce::Point<float> down;
    juce::Time downTime;
};
} // namespace qvtest::timeline
