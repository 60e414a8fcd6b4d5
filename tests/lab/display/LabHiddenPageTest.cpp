// The LAB page in a window on screen whose mode is not shown: its timer draws nothing (the meters
// are not advanced, nothing is repainted) and takes up its work again once the page shows.
#include "../../visual/display/ShellDisplay.h"

#include "lab/LabWorkspace.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
// The MIX view's face, counting the timer's meter steps.
class CountingMixer final : public LabMixerPanel
{
public:
    explicit CountingMixer (int& steps) : count (steps) {}
    void updateMeters (LabEngine&, bool) override { ++count; }
    bool metersActive() const override { return false; }
    const MeterState* meterState (const juce::String&) const override { return nullptr; }
    std::array<float, 3> trackMeter (int) const override { return { -120.0f, -120.0f, 0.0f }; }

private:
    int& count;
};

// The page inside a stand-in for the workbench's LAB pane, which the workbench hides in its other modes.
struct Page : juce::Component
{
    Page (juce::AudioDeviceManager& devices, int& meterSteps)
    {
        LabWorkspace::Options options;
        options.clock = [] { return 0.0; };
        options.reopenLastProject = false;
        options.panels.mixer = [&meterSteps] (const Project&) { return std::make_unique<CountingMixer> (meterSteps); };
        workspace = std::make_unique<LabWorkspace> (devices, std::move (options));
        addAndMakeVisible (*workspace);
        setSize (1280, 800);
        workspace->setBounds (getLocalBounds());
    }

    std::unique_ptr<LabWorkspace> workspace;
};
} // namespace

TEST (LabHiddenPage, ItsTimerDrawsNothingWhileThePageIsHiddenAndResumesWhenShown)
{
    qvtest::TempDir root;
    qvtest::ScopedEnvironment labRoot ("MW_LAB_ROOT", root.file().getFullPathName().toRawUTF8());
    juce::AudioDeviceManager devices;
    int meterSteps = 0;
    Page page (devices, meterSteps);
    qvtest::StyledWindow shown { page };
    ASSERT_TRUE (page.workspace->isShowing());

    const auto ticks = [&] (int n) {
        const int before = meterSteps;
        for (int i = 0; i < n; ++i)
            page.workspace->timerCallback();
        return meterSteps - before;
    };
    struct Case
    {
        const char* what;
        bool paneVisible;
        int meterSteps;
    };
    for (const auto& c : { Case { "shown", true, 10 }, Case { "in BRAXEL", false, 0 }, Case { "shown again", true, 10 } })
    {
        SCOPED_TRACE (c.what);
        page.setVisible (c.paneVisible);
        EXPECT_EQ (page.workspace->isShowing(), c.paneVisible);
        EXPECT_EQ (ticks (10), c.meterSteps);
    }
}
