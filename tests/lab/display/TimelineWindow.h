#pragma once

// The timeline shown in a real window on the test display, with a workspace stand-in bound to it,
// and a mouse that sends synthetic events straight to the component.

#include "lab/TimelineFixtures.h"
#include "visual/Palette.h"
#include "visual/display/ShellDisplay.h"

#include "support/MessagePump.h"

namespace qvtest::timeline
{
// The LAB's panel behind the timeline, as the workspace paints it.
struct TimelineHost : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF17191A)); }
};

struct TimelineWindow
{
    explicit TimelineWindow (int width = 1400, int height = 560)
    {
        qvtest::useShellDisplay();
        host.setSize (width, height);
        timeline.setBounds (host.getLocalBounds());
        host.addAndMakeVisible (timeline);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&host, true);
        window.setTopLeftPosition (0, 0);
        window.setVisible (true);
        qvtest::pumpMessagesUntil ([this] { return window.isShowing() && window.getPeer() != nullptr; }, std::chrono::seconds (10));
        workspace = std::make_unique<FakeTimelineWorkspace> (timeline);
        timeline.refresh();
    }
    ~TimelineWindow() { window.clearContentComponent(); }

    TimelineHost host;
    LabTimeline timeline;
    juce::DocumentWindow window { "timeline", juce::Colour (0xFF17191A), 0 };
    std::unique_ptr<FakeTimelineWorkspace> workspace;
};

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
        for (int i = 1; i <= steps; ++i)
            drag (from + (to - from) * (static_cast<float> (i) / static_cast<float> (steps)), mods);
        release (to, mods);
    }

    juce::Component& target;
    juce::Point<float> down;
    juce::Time downTime;
};
} // namespace qvtest::timeline
