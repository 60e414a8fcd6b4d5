// The LAB page in a window on screen whose mode is not shown: its timer draws nothing (the meters
// are not advanced, nothing is repainted) and takes up its work again once the page shows; shown or
// not, its ticks read no file (the LAB root, found through the desktop's user-dirs.dirs, is not
// looked up again on each).
#include "../../visual/display/ShellDisplay.h"

#include "lab/LabWorkspace.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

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
    // The framework connects to the display when the page's first component asks for it.
    qvtest::useShellDisplay();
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

TEST (LabHiddenPage, ItsTicksReadNoFileShownOrHidden)
{
    qvtest::TempDir home;
    const auto userDirs = home.file().getChildFile (".config/user-dirs.dirs");
    ASSERT_TRUE (userDirs.getParentDirectory().createDirectory());
    ASSERT_TRUE (home.file().getChildFile ("Docs").createDirectory());
    ASSERT_TRUE (userDirs.replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"));
    qvtest::ScopedEnvironment homeDir ("HOME", home.file().getFullPathName().toRawUTF8());
    qvtest::ScopedEnvironment labRoot ("MW_LAB_ROOT", nullptr);
    // The framework connects to the display when the page's first component asks for it.
    qvtest::useShellDisplay();
    juce::AudioDeviceManager devices;
    int meterSteps = 0;
    Page page (devices, meterSteps);
    qvtest::StyledWindow shown { page };
    // What the page's start asked of the job thread is done.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return page.workspace->pendingJobs() == 0; }, std::chrono::seconds (20)));
    ASSERT_TRUE (qvtest::pumpPostedMessages());

    const int watch = inotify_init1 (IN_NONBLOCK);
    ASSERT_GE (watch, 0);
    ASSERT_GE (inotify_add_watch (watch, userDirs.getFullPathName().toRawUTF8(), IN_OPEN | IN_ACCESS), 0);
    for (const bool visible : { true, false })
    {
        SCOPED_TRACE (visible ? "shown" : "hidden");
        page.setVisible (visible);
        for (int i = 0; i < 30; ++i)
            page.workspace->timerCallback();
        char events[4096];
        EXPECT_LE (read (watch, events, sizeof (events)), 0) << "the desktop's folder list was read";
    }
    // The watch does see the list being read: looking up the documents folder reads it.
    (void) juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    char events[4096];
    EXPECT_GT (read (watch, events, sizeof (events)), 0);
    close (watch);
}
