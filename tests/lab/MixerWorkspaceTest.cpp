// The MIX view on the LAB page: its gestures become the page's channel edits (live while dragging,
// one undo step when released), and what is not built yet says so in the status line.
#include "SyntheticMouse.h"
#include "WorkspaceFixture.h"

#include "lab/ControlState.h"
#include "lab/ViewSettings.h"
#include "lab/mixer/MixerTexts.h"
#include "lab/mixer/LabMixerView.h"

using namespace labtest;
using qvtest::timeline::SyntheticMouse;

TEST_F (WorkspaceFixture, TheMixViewsGesturesAreTheChannelEditsOfThePage)
{
    Project saved;
    const auto package = savePackage ("Mix", { "Drums", "Keys" }, &saved);
    auto& w = makeWorkspace();
    openAndSettle (package);
    auto& cycle = w.editCycle();
    auto* view = dynamic_cast<LabMixerView*> (&w.mixer());
    ASSERT_NE (view, nullptr);
    ASSERT_EQ (view->stripCount(), 2);
    const auto drums = saved.tracks[0].trackId;
    const auto keys = saved.tracks[1].trackId;
    const auto steps = cycle.history.size();

    // A fader drag changes the gain at each step and is one undo step.
    auto* strip = view->stripAt (0);
    auto& fader = strip->gainFader();
    SyntheticMouse mouse (fader);
    const float y = fader.trackBounds().getY() + fader.trackBounds().getHeight() / 7.0f;   // 0 dB
    mouse.press ({ 10.0f, y });
    mouse.drag ({ 10.0f, y + 30.0f });
    const double live = findTrack (cycle.project(), drums)->gainDb;
    EXPECT_LT (live, 0.0);
    EXPECT_EQ (cycle.history.size(), steps);
    mouse.drag ({ 10.0f, y + 60.0f });
    mouse.release ({ 10.0f, y + 60.0f });
    const double released = findTrack (cycle.project(), drums)->gainDb;
    EXPECT_LT (released, live);
    EXPECT_EQ (fader.value, released);
    EXPECT_EQ (cycle.history.size(), steps + 1);
    cycle.undo();
    EXPECT_EQ (findTrack (cycle.project(), drums)->gainDb, 0.0);
    EXPECT_EQ (view->stripAt (0)->gainFader().value, 0.0);   // the refresh reached the strip

    // Typed gains: the readout keeps to +12; the page's own limits are +48 on a track, +12 on MASTER.
    strip = view->stripAt (0);
    strip->gainReadout().setText ("+60", juce::sendNotificationSync);
    EXPECT_EQ (findTrack (cycle.project(), drums)->gainDb, 12.0);
    w.mixer().onTrackGain (keys, 60.0, true);
    EXPECT_EQ (findTrack (cycle.project(), keys)->gainDb, 48.0);
    w.mixer().onMasterGain (-200.0, true);
    EXPECT_EQ (cycle.project().masterGainDb, -120.0);
    EXPECT_EQ (status(), masterGainStatus (-120.0));
    w.mixer().onMasterGain (60.0, true);
    EXPECT_EQ (cycle.project().masterGainDb, 12.0);
    EXPECT_EQ (view->masterStrip().gainFader().value, 12.0);
    w.mixer().onTrackPan (keys, -3.0, true);
    EXPECT_EQ (findTrack (cycle.project(), keys)->pan, -1.0);
    EXPECT_EQ (view->stripAt (1)->panKnob().value, -1.0);

    // Mute, solo and selection; the strip shows the selected track.
    view->stripAt (1)->muteButton().onClick();
    EXPECT_TRUE (findTrack (cycle.project(), keys)->mute);
    EXPECT_TRUE (view->stripAt (1)->muteButton().getToggleState());
    view->stripAt (0)->soloButton().onClick();
    EXPECT_TRUE (findTrack (cycle.project(), drums)->solo);
    SyntheticMouse stripMouse (*view->stripAt (1));
    stripMouse.press ({ 20.0f, (float) view->stripAt (1)->currentLayout().readout.getY() - 30.0f });
    EXPECT_EQ (cycle.focusedTrackIdText(), keys);

    // The density goes into the view settings without an undo step and comes back from them.
    const auto before = cycle.history.size();
    w.mixer().onDensityChanged (false);
    EXPECT_EQ (viewSettingText (cycle.project(), "mixDensity", {}), "wide");
    EXPECT_EQ (cycle.history.size(), before);
    setViewSetting (cycle.project(), "mixDensity", "narrow");
    cycle.commitEdit (false);
    EXPECT_TRUE (view->isNarrow());

    // The track menu and the channel's effects are the timeline headers' own bindings, reached
    // with the strip's track (or "MASTER").
    juce::StringArray forwarded;
    w.timeline().onTrackMenu = [&] (const juce::String& id, juce::Rectangle<int>) { forwarded.add ("menu " + id); };
    w.timeline().onTrackEffects = [&] (const juce::String& id) { forwarded.add ("effects " + id); };
    view->stripAt (1)->menuButton().onClick();
    SyntheticMouse badgeMouse (*view->stripAt (0));
    badgeMouse.press (stripBadgeBox (view->stripAt (0)->currentLayout()).getCentre().toFloat());
    SyntheticMouse masterMouse (view->masterStrip());
    masterMouse.press (stripBadgeBox (view->masterStrip().currentLayout()).getCentre().toFloat());
    EXPECT_EQ (forwarded, (juce::StringArray { "menu " + keys, "effects " + drums, "effects MASTER" }));

    // The knob's type-in asks for the strip's track's pan, and the typed value lands on that track.
    view->stripAt (1)->onPanEntry();
    ASSERT_FALSE (textEntry->requests.empty());
    EXPECT_EQ (textEntry->requests.back().fieldName, "pan");
    EXPECT_EQ (textEntry->requests.back().text, "L 100");
    textEntry->answer ("R 25");
    EXPECT_NEAR (findTrack (cycle.project(), keys)->pan, 0.25, 1e-9);

    // The timeline's header meters and the channel actions read the strips' meters.
    view->stripAt (1)->meter.update (0.5f, 1.5f, 10.0, 0.1);
    const auto meter = w.timeline().getTrackMeter (1);
    EXPECT_NEAR (meter[0], -6.0206f, 1e-3);
    EXPECT_EQ (meter[2], 1.0f);
    EXPECT_EQ (w.channelActions().getMeterState (keys), &view->stripAt (1)->meter);
}
