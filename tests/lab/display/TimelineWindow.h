#pragma once

// The timeline shown in a real window on the test display, with a workspace stand-in bound to it,
// and a mouse that sends synthetic events straight to the component.

#include "lab/SyntheticMouse.h"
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

} // namespace qvtest::timeline
