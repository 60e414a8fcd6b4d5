#pragma once

// The timeline shown in a real window on the test display, with a workspace stand-in bound to it,
// and a mouse that sends synthetic events straight to the component.

#include "lab/SyntheticMouse.h"
#include "lab/TimelineFixtures.h"
#include "visual/Palette.h"
#include "visual/display/ShellDisplay.h"

#include "support/MessagePump.h"
#include "visual/VisualTestSupport.h"

namespace qvtest::timeline
{
// The LAB's panel behind the timeline, as the workspace paints it.
struct TimelineHost : juce::Component
{
    static constexpr juce::uint32 colour = 0xFF17191A;
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (colour)); }
};

struct TimelineWindow
{
    explicit TimelineWindow (int width = 1400, int height = 560) : size (width, height)
    {
        qvtest::useShellDisplay();
        host.setSize (width, height);
        timeline.setBounds (host.getLocalBounds());
        timeline.backdrop = juce::Colour (TimelineHost::colour);
        host.addAndMakeVisible (timeline);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&host, true);
        window.setTopLeftPosition (0, 0);
        window.setVisible (true);
        qvtest::pumpMessagesUntil ([this] { return window.isShowing() && window.getPeer() != nullptr && keepsItsSize(); },
                                   std::chrono::seconds (10));
        workspace = std::make_unique<FakeTimelineWorkspace> (timeline);
        timeline.refresh();
    }
    ~TimelineWindow() { window.clearContentComponent(); }

    // A window manager that is still starting, or starting again, can hand a new window a size of
    // its own for a moment; the timeline is always shown at the size the test asked for.
    bool keepsItsSize()
    {
        if (host.getWidth() == size.x && host.getHeight() == size.y)
            return true;
        host.setSize (size.x, size.y);
        return false;
    }

    // The window's content as it is painted, at the size asked for.
    juce::Image render()
    {
        keepsItsSize();
        return qvtest::renderComponent (host);
    }

    const juce::Point<int> size;
    TimelineHost host;
    LabTimeline timeline;
    juce::DocumentWindow window { "timeline", juce::Colour (0xFF17191A), 0 };
    std::unique_ptr<FakeTimelineWorkspace> workspace;
};

} // namespace qvtest::timeline
