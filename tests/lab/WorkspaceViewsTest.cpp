#include "WorkspaceFixture.h"

#include "lab/ControlState.h"
#include "model/ProjectPackage.h"

using namespace labtest;
using Button = LabWorkspace::Button;

namespace
{
constexpr const char* mixStatus = "Mixer: track strips and the MASTER mix gain (plays and renders). F3 or EDIT returns to the timeline.";
constexpr const char* inspectorShown = "Channel Inspector: the selected track's channel. I hides it; E opens Channel Settings.";

// The mixer as the page drives it: each call it receives, with the width it had then.
class RecordingMixer final : public LabMixerPanel
{
public:
    explicit RecordingMixer (juce::StringArray& callLog) : calls (callLog) {}

    void syncProject (const Project& project, const juce::String& selectedTrackId) override
    {
        calls.add ("sync " + juce::String ((int) project.tracks.size()) + " tracks, " + selectedTrackId + ", width "
                   + juce::String (getWidth()));
    }
    void revealStrip (const juce::String& trackId) override
    {
        calls.add ("reveal " + trackId + ", width " + juce::String (getWidth()) + (isVisible() ? ", shown" : ", hidden"));
    }
    void updateMeters (LabEngine&, bool) override {}
    bool metersActive() const override { return false; }
    const MeterState* meterState (const juce::String&) const override { return nullptr; }
    std::array<float, 3> trackMeter (int) const override { return { -120.0f, -120.0f, 0.0f }; }

private:
    juce::StringArray& calls;
};

// The inspector or process shelf: the tracks it was pointed at.
class RecordingPanel final : public LabPanel
{
public:
    RecordingPanel (const juce::String& panelName, juce::StringArray& callLog) : calls (callLog) { setName (panelName); }
    void showTrack (const juce::String& trackId) override { calls.add (getName() + " " + trackId); }

private:
    juce::StringArray& calls;
};

class WorkspaceViewsTest : public WorkspaceFixture
{
public:
    WorkspaceViewsTest()
    {
        panels.mixer = [this] (const Project&) { return std::make_unique<RecordingMixer> (calls); };
        panels.inspector = [this] { return std::make_unique<RecordingPanel> ("inspector", calls); };
        panels.processShelf = [this] { return std::make_unique<RecordingPanel> ("shelf", calls); };
    }

    // The page on a package of three tracks, one clip each.
    LabWorkspace& openThreeTracks()
    {
        auto& w = makeWorkspace();
        package = savePackage ("Views", { "Drums", "Bass", "Keys" }, &saved);
        openAndSettle (package);
        EXPECT_EQ (w.editCycle().project().tracks.size(), 3u) << status();
        calls.clear();
        return w;
    }

    juce::String trackId (size_t index) const { return saved.tracks.at (index).trackId; }
    juce::String clipOn (size_t index) const { return saved.tracks.at (index).clips.at (0).clipId; }

    juce::StringArray calls;

    // The calls to the panels other than the mixer, which every refresh re-reads.
    juce::StringArray panelCalls() const
    {
        juce::StringArray others;
        for (const auto& call : calls)
            if (! call.startsWith ("sync ") && ! call.startsWith ("reveal "))
                others.add (call);
        return others;
    }
    Project saved;
    juce::File package;
};

juce::KeyPress key (int code)
{
    return juce::KeyPress (code, {}, 0);
}
} // namespace

// MIX hands the mixer the project with the target track marked and, once laid out at its width,
// asks it to bring that track's strip into view; EDIT brings the timeline back and says nothing.
TEST_F (WorkspaceViewsTest, MixSyncsTheMixerOnTheTargetTrackAndRevealsItsStrip)
{
    auto& w = openThreeTracks();
    auto& cycle = w.editCycle();

    struct Case
    {
        const char* name;
        std::function<void()> target;  // sets up the target track
        juce::StringArray expected;
    };
    const Case cases[] = {
        { "the selected clip's track",
          [&] { commands::selectClip (cycle, clipOn (1)); },
          { "sync 3 tracks, " + trackId (1) + ", width 1764", "reveal " + trackId (1) + ", width 1764, shown" } },
        { "the inspector track before the selected clip's",
          [&] {
              commands::selectClip (cycle, clipOn (1));
              w.channelActions().selectTrack (trackId (2));
          },
          { "sync 3 tracks, " + trackId (2) + ", width 1764", "reveal " + trackId (2) + ", width 1764, shown" } },
        { "an inspector track that is gone gives way to the selected clip's",
          [&] {
              commands::selectClip (cycle, clipOn (0));
              cycle.focusedTrackId = "gone";
          },
          { "sync 3 tracks, " + trackId (0) + ", width 1764", "reveal " + trackId (0) + ", width 1764, shown" } },
        { "no target: nothing to reveal",
          [&] {
              commands::selectClip (cycle, {});
              cycle.focusedTrackId = {};
          },
          { "sync 3 tracks, , width 1764" } },
    };
    for (const auto& c : cases)
    {
        c.target();
        cycle.setStatus ("Before.", StatusKind::error);
        calls.clear();
        w.button (Button::mix).onClick();
        EXPECT_EQ (calls, c.expected) << c.name;
        EXPECT_EQ (w.viewMode(), LabViewMode::mix) << c.name;
        EXPECT_TRUE (w.button (Button::mix).getToggleState()) << c.name;
        EXPECT_FALSE (w.button (Button::edit).getToggleState()) << c.name;
        EXPECT_TRUE (w.mixer().isVisible()) << c.name;
        EXPECT_FALSE (w.timeline().isVisible()) << c.name;
        EXPECT_EQ (status(), mixStatus) << c.name;
        EXPECT_FALSE (cycle.status.isProblem()) << c.name;
        EXPECT_EQ (cycle.project().uiState.mode, "mix") << c.name;

        // F3 returns to EDIT: the timeline is back, the status cleared, the mixer left alone.
        calls.clear();
        EXPECT_TRUE (w.keyPressed (key (juce::KeyPress::F3Key))) << c.name;
        EXPECT_EQ (w.viewMode(), LabViewMode::edit) << c.name;
        EXPECT_TRUE (w.button (Button::edit).getToggleState()) << c.name;
        EXPECT_FALSE (w.button (Button::mix).getToggleState()) << c.name;
        EXPECT_TRUE (w.timeline().isVisible()) << c.name;
        EXPECT_FALSE (w.mixer().isVisible()) << c.name;
        EXPECT_TRUE (status().isEmpty()) << c.name;
        EXPECT_TRUE (calls.isEmpty()) << c.name << ": " << calls.joinIntoString ("; ");
        EXPECT_EQ (cycle.project().uiState.mode, "edit") << c.name;
    }

    // F3 from EDIT is the same switch as the MIX button, EDIT the same as F3 from MIX.
    commands::selectClip (cycle, clipOn (2));
    calls.clear();
    EXPECT_TRUE (w.keyPressed (key (juce::KeyPress::F3Key)));
    EXPECT_EQ (calls, (juce::StringArray { "sync 3 tracks, " + trackId (2) + ", width 1764", "reveal " + trackId (2) + ", width 1764, shown" }));
    EXPECT_EQ (status(), mixStatus);
    w.button (Button::edit).onClick();
    EXPECT_EQ (w.viewMode(), LabViewMode::edit);
    EXPECT_TRUE (status().isEmpty());
}

// The INSPECTOR button, the I key and the inspector's close show and hide it, pointed at the
// target track each time, and the status line says how to use it.
TEST_F (WorkspaceViewsTest, TheInspectorFollowsTheTargetTrackAndSaysHowToHideIt)
{
    auto& w = openThreeTracks();
    auto& cycle = w.editCycle();
    commands::selectClip (cycle, clipOn (1));
    calls.clear();

    w.button (Button::inspector).onClick();
    EXPECT_TRUE (w.isInspectorOn());
    EXPECT_TRUE (w.button (Button::inspector).getToggleState());
    EXPECT_TRUE (w.inspectorPanel().isVisible());
    EXPECT_EQ (w.inspectorPanel().getBounds(), juce::Rectangle<int> (78, 262, 330, 428));
    EXPECT_EQ (w.timeline().getBounds(), juce::Rectangle<int> (418, 262, 1424, 428));
    EXPECT_EQ (calls, (juce::StringArray { "inspector " + trackId (1) }));
    EXPECT_EQ (status(), inspectorShown);
    EXPECT_FALSE (cycle.status.isProblem());

    EXPECT_TRUE (w.keyPressed (key ('i')));
    EXPECT_FALSE (w.isInspectorOn());
    EXPECT_FALSE (w.button (Button::inspector).getToggleState());
    EXPECT_FALSE (w.inspectorPanel().isVisible());
    EXPECT_EQ (w.timeline().getBounds(), juce::Rectangle<int> (78, 262, 1764, 428));
    EXPECT_TRUE (status().isEmpty());

    // Nothing selected and no inspector track: the inspector shows no track.
    commands::selectClip (cycle, {});
    cycle.focusedTrackId = {};
    calls.clear();
    EXPECT_TRUE (w.keyPressed (key ('I')));
    EXPECT_EQ (calls, (juce::StringArray { "inspector " }));
    EXPECT_EQ (status(), inspectorShown);

    // Its close hides it as the button does.
    w.inspectorPanel().onClose();
    EXPECT_FALSE (w.isInspectorOn());
    EXPECT_FALSE (w.inspectorPanel().isVisible());
    EXPECT_TRUE (status().isEmpty());
}

// CLIP, PITCH / TIME and PROCESS are stored with the project as the tab asked for; PROCESS points
// the process shelf at the target track. While the pitch/time panel is not built its tab shows the
// CLIP panel but is still what the project keeps.
TEST_F (WorkspaceViewsTest, TheTabAskedForIsStoredAndTheProcessShelfFollowsTheTargetTrack)
{
    auto& w = openThreeTracks();
    auto& cycle = w.editCycle();
    commands::selectClip (cycle, clipOn (2));
    calls.clear();

    struct Case
    {
        LowerTab asked;
        const char* stored;
        LowerTab shown;
    };
    const Case cases[] = {
        { LowerTab::process, "process", LowerTab::process },
        { LowerTab::clip, "clip", LowerTab::clip },
        { LowerTab::pitchTime, "pitch_time", offeredLowerTab (LowerTab::pitchTime) },
        { LowerTab::process, "process", LowerTab::process },
    };
    for (const auto& c : cases)
    {
        calls.clear();
        w.setLowerTab (c.asked);
        EXPECT_EQ (cycle.project().uiState.shelfTab, c.stored);
        EXPECT_EQ (w.lowerTab(), c.shown) << c.stored;
        // Only the tab shown is toggled on.
        EXPECT_EQ (w.button (Button::clipTab).getToggleState(), c.shown == LowerTab::clip) << c.stored;
        EXPECT_EQ (w.button (Button::pitchTimeTab).getToggleState(), c.shown == LowerTab::pitchTime) << c.stored;
        EXPECT_EQ (w.button (Button::processTab).getToggleState(), c.shown == LowerTab::process) << c.stored;
        EXPECT_EQ (w.box (LabWorkspace::Box::fadeIn).isVisible(), c.shown == LowerTab::clip) << c.stored;
        EXPECT_EQ (panelCalls(), c.asked == LowerTab::process ? juce::StringArray { "shelf " + trackId (2) } : juce::StringArray()) << c.stored;
    }

    // The tab buttons are the same switch.
    w.button (Button::clipTab).onClick();
    EXPECT_EQ (cycle.project().uiState.shelfTab, "clip");
    w.button (Button::processTab).onClick();
    EXPECT_EQ (cycle.project().uiState.shelfTab, "process");
}

// Saved with the project and read back: a project opens on the tab it was saved on (PITCH / TIME
// on the CLIP panel until that panel is built), and keeps the stored name through the opening.
TEST_F (WorkspaceViewsTest, TheStoredTabIsSavedAndOpensAgain)
{
    for (const auto tab : { LowerTab::process, LowerTab::pitchTime, LowerTab::clip })
    {
        const auto name = lowerTabName (tab);
        auto& w = openThreeTracks();
        w.setLowerTab (tab);
        w.saveProject();
        settle();
        ASSERT_EQ (status(), "Project saved.") << name;
        const auto read = openPackage (package);
        ASSERT_TRUE (read.wasOk()) << read.getErrorMessage();
        EXPECT_EQ (read.value().uiState.shelfTab, name);
        destroyWorkspace();

        calls.clear();
        auto& again = makeWorkspace (1920, 1080, false);
        openAndSettle (package);
        EXPECT_EQ (again.lowerTab(), offeredLowerTab (tab)) << name;
        // Opened on PROCESS, the shelf is pointed at the target track (none yet).
        EXPECT_EQ (panelCalls(), tab == LowerTab::process ? juce::StringArray { "shelf " } : juce::StringArray()) << name;
        EXPECT_EQ (again.button (Button::processTab).getToggleState(), tab == LowerTab::process) << name;
        EXPECT_EQ (again.editCycle().project().uiState.shelfTab, name);
        destroyWorkspace();
    }
}
