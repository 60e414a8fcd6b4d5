// The mixer's components without a window: the fader and the pan knob under synthetic gestures, a
// strip's readout, clicks and state, and the MIX view's strips, meters, scrolling and densities.
#include "SyntheticMouse.h"

#include "lab/mixer/LabMixerView.h"
#include "model/ProjectOperations.h"
#include "model/ProjectPackage.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

using namespace marrowick::lab;
using qvtest::timeline::SyntheticMouse;

namespace
{
using Reports = std::vector<std::pair<double, bool>>;
using P = juce::Point<float>;

// Only builds the event. Callers hand it to mouseDown or mouseUp themselves, so one helper serves
// both ends of a right-click.
juce::MouseEvent rightClick (SyntheticMouse& mouse, P at)
{
    return mouse.event (at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), false);
}

// The framework's order for a double-click: press, release, press, double-click, release.
void doubleClick (SyntheticMouse& mouse, juce::Component& target, P at)
{
    // The clicks pass false to release, unlike the drags in these tests, which keep its default.
    // The second press carries a click count of 2, as the framework's would.
    mouse.press (at);
    mouse.release (at, {}, false);
    mouse.press (at, {}, 2);
    // The double-click handler is called directly on the target, between the second press and its
    // release, so a control that also reports on release would show an extra entry.
    target.mouseDoubleClick (mouse.event (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), false, 2));
    mouse.release (at, {}, false);
}

Project tracks (const juce::StringArray& names)
{
    // The project name turns up again in upper case in the view's title, which
    // StripsAreRebuiltOnlyWhenTheTrackListChanges compares in full.
    auto project = newProject ("Night drive", 48000);
    for (const auto& name : names)
        addTrack (project, name);
    return project;
}

// A view at a size, with a clock the test moves.
struct ViewRig
{
    // The default size matters to the scrolling test: 40 strips of 108 px are far wider than 1000
    // px, so there is something to scroll.
    explicit ViewRig (int width = 1000, int height = 600)
    {
        view.setSize (width, height);
    }
    // The member order counts. The framework is started before the view is built and shut down
    // after it is destroyed, and the clock value exists before the view can ask for it.
    juce::ScopedJuceInitialiser_GUI juceInit;
    double now = 50.0;
    // The clock captures this, so a rig has to stay where it was built. Tests advance time by
    // adding to now, in seconds.
    LabMixerView view { [this] { return now; } };
};
} // namespace

TEST (MixerControls, AFaderDragReportsEachStepAndOneFinalAndAPressAloneReportsNothing)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    LabFader fader;
    fader.setBounds (0, 0, 26, 220);   // a track of 200 px
    Reports reports;
    fader.onChange = [&] (double dB, bool final) { reports.emplace_back (dB, final); };
    SyntheticMouse mouse (fader);

    mouse.stroke ({ 13.0f, 100.0f }, { 13.0f, 50.0f });   // a quarter of the track up from 0 dB
    // At least one live step and the final one. The number of steps in between is left open,
    // because it depends on how stroke divides the path.
    ASSERT_GE (reports.size(), 2u);
    EXPECT_FALSE (reports.front().second);
    EXPECT_EQ (reports.back(), std::make_pair (6.0, true));
    // Exactly one final report per gesture, since the page turns each final value into an undo
    // step.
    EXPECT_EQ (std::count_if (reports.begin(), reports.end(), [] (auto& r) { return r.second; }), 1);
    EXPECT_FALSE (fader.dragging);

    reports.clear();
    // The press is away from where the last drag ended and still changes nothing, so a fader moves
    // by the distance dragged and does not jump to the pointer.
    mouse.press ({ 13.0f, 80.0f });
    mouse.release ({ 13.0f, 80.0f }, {}, false);
    EXPECT_TRUE (reports.empty());

    // A double-click resets to 0 dB once: the release after it reports nothing more.
    doubleClick (mouse, fader, { 13.0f, 80.0f });
    // The whole list is compared, so a report from either press or from either release would fail
    // here too.
    EXPECT_EQ (reports, (Reports { { 0.0, true } }));

    // Keys report final steps.
    reports.clear();
    // Page up from the -120 floor lands on -57, not -117: the step of 3 dB is counted from -60.
    // Shift with the up key then adds 0.1 to reach -56.9, which shows that the fader keeps its own
    // new value without waiting for an owner to set it.
    fader.value = -120.0;
    EXPECT_TRUE (fader.keyPressed (juce::KeyPress (juce::KeyPress::pageUpKey)));
    EXPECT_TRUE (fader.keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    // Returning false leaves the key unhandled, so the framework can offer it to the parent
    // components.
    EXPECT_FALSE (fader.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (reports, (Reports { { -57.0, true }, { -56.9, true } }));

    // A fader without a track's height ignores the drag.
    reports.clear();
    fader.setBounds (0, 0, 26, 20);
    fader.value = -4.0;
    mouse.stroke ({ 13.0f, 10.0f }, { 13.0f, 0.0f });
    EXPECT_EQ (fader.value, -4.0);
    // Live reports would be tolerated here. What must not appear is a final one, which would
    // become an edit.
    EXPECT_TRUE (std::none_of (reports.begin(), reports.end(), [] (auto& r) { return r.second; }));
}

TEST (MixerControls, ThePanKnobDragsTypesAndResets)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    LabPanKnob knob;
    knob.setBounds (0, 0, 32, 32);
    Reports reports;
    int typeIns = 0;
    knob.onChange = [&] (double pan, bool final) { reports.emplace_back (pan, final); };
    knob.onTypeIn = [&] { ++typeIns; };
    SyntheticMouse mouse (knob);

    // 75 px to the right gives half of the way to full right, so at the plain rate the whole
    // half-turn takes 150 px.
    mouse.stroke ({ 16.0f, 16.0f }, { 91.0f, 16.0f });
    EXPECT_EQ (reports.back(), std::make_pair (0.5, true));
    reports.clear();
    mouse.stroke ({ 16.0f, 16.0f }, { 16.0f + 600.0f, 16.0f }, juce::ModifierKeys::shiftModifier);
    // Pan ends at 1.0 however far the pointer goes. The small tolerance allows for rounding over
    // the steps of a drag.
    EXPECT_NEAR (reports.back().first, 1.0, 1e-12);

    // A right-click asks for typed entry and starts no drag.
    reports.clear();
    // Starting from the centre makes a wrongly started drag visible: the 44 px below would report
    // a pan of about 0.29.
    knob.value = 0.0;
    knob.mouseDown (rightClick (mouse, { 16.0f, 16.0f }));
    knob.mouseDrag (mouse.event ({ 60.0f, 16.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), true));
    knob.mouseUp (rightClick (mouse, { 60.0f, 16.0f }));
    EXPECT_EQ (typeIns, 1);
    EXPECT_TRUE (reports.empty());
    EXPECT_FALSE (knob.dragging);

    doubleClick (mouse, knob, { 16.0f, 16.0f });
    // The value is already 0 here, so a reset reports its final step even when nothing changes.
    EXPECT_EQ (reports, (Reports { { 0.0, true } }));
    reports.clear();
    EXPECT_TRUE (knob.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    // One arrow key is a hundredth of the range to one side. The up key is refused above and adds
    // no entry.
    EXPECT_EQ (reports, (Reports { { -0.01, true } }));
}

TEST (MixerControls, AStripKeepsADraggedFaderAndReadsTypedGains)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    LabMixerStrip strip (false);
    strip.setSize (108, 600);
    Reports gains;
    strip.onGain = [&] (double dB, bool final) { gains.emplace_back (dB, final); };
    // The second flag after the pan is solo, as the toggle state below reads back.
    strip.setState ("t1", "Drums", juce::Colours::red, -6.0, 0.25, false, true, false);
    EXPECT_EQ (strip.gainFader().value, -6.0);
    EXPECT_EQ (strip.panKnob().value, 0.25);
    EXPECT_TRUE (strip.soloButton().getToggleState());
    EXPECT_EQ (strip.gainReadout().getText(), "-6.0 dB");
    EXPECT_EQ (strip.getTooltip(), "Drums");

    // While the fader is dragged the project's value does not move it; the readout follows the fader.
    auto& fader = strip.gainFader();
    SyntheticMouse mouse (fader);
    // Fader position 1 is the top of the track while y grows downwards, hence the 1 minus
    // position: this is the height at which -6 dB is drawn.
    const float y = fader.trackBounds().getY() + fader.trackBounds().getHeight() * (float) (1.0 - dbToFaderPosition (-6.0));
    mouse.press ({ 13.0f, y });
    mouse.drag ({ 13.0f, y - 40.0f });
    const double dragged = fader.value;
    ASSERT_GT (dragged, -6.0);
    // This stands for a project refresh arriving in the middle of a drag. If it moved the fader,
    // the value would jump away from under the pointer.
    strip.setState ("t1", "Drums", juce::Colours::red, -20.0, 0.25, false, true, false);
    EXPECT_EQ (fader.value, dragged);
    EXPECT_EQ (strip.gainReadout().getText(), juce::String (dragged, 1) + " dB");
    mouse.release ({ 13.0f, y - 40.0f });
    // The final report carries the dragged value, not the -20 that arrived meanwhile.
    EXPECT_EQ (gains.back(), std::make_pair (dragged, true));

    gains.clear();
    // With the drag over, setState moves the fader again. It also makes -6 the project's value,
    // which the last check of this test relies on.
    strip.setState ("t1", "Drums", juce::Colours::red, -6.0, 0.25, false, true, false);
    // The synchronous notification runs the readout's handler inside this call, so the results can
    // be checked on the next line without a message loop.
    strip.gainReadout().setText ("+3.5 dB", juce::sendNotificationSync);
    EXPECT_EQ (gains, (Reports { { 3.5, true } }));
    EXPECT_EQ (fader.value, 3.5);
    EXPECT_EQ (strip.gainReadout().getText(), "+3.5 dB");
    // Text that is no number reports nothing and restores the readout to -6.0, the last value
    // given by setState. The 3.5 typed before is not restored, because no project ever confirmed
    // it through setState.
    strip.gainReadout().setText ("abc", juce::sendNotificationSync);
    EXPECT_EQ (gains.size(), 1u);
    EXPECT_EQ (strip.gainReadout().getText(), "-6.0 dB");
}

TEST (MixerControls, StripClicksSelectOpenTheMenuClearTheLampAndDragTheStem)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    LabMixerStrip strip (false);
    strip.setSize (164, 600);
    strip.setState ("t1", "Drums", juce::Colours::red, 0.0, 0.0, false, false, false);
    int selects = 0, menus = 0, settings = 0, stems = 0;
    strip.onSelect = [&] { ++selects; };
    strip.onMenu = [&] (juce::Rectangle<int>) { ++menus; };
    strip.onOpenChannelSettings = [&] { ++settings; };
    strip.onStemDragOut = [&] { ++stems; };
    // A reference into the strip, taken after setSize so that the boxes below are the laid-out
    // ones.
    const auto& l = strip.currentLayout();
    SyntheticMouse mouse (strip);

    strip.mouseDown (rightClick (mouse, l.header.getCentre().toFloat()));
    EXPECT_EQ (menus, 1);
    // A plain left press near the header's right end opens the menu too.
    mouse.press ({ (float) l.header.getRight() - 4.0f, (float) l.header.getCentreY() });
    EXPECT_EQ (menus, 2);
    // On the strip's body a right-click neither opens the menu nor selects. The zero below also
    // covers both header clicks.
    strip.mouseDown (rightClick (mouse, { 20.0f, (float) l.readout.getY() - 30.0f }));
    EXPECT_EQ (menus, 2);
    EXPECT_EQ (selects, 0);
    mouse.press ({ 20.0f, (float) l.readout.getY() - 30.0f });
    EXPECT_EQ (selects, 1);
    // One press on the badge does two things: it selects the strip and opens the channel settings,
    // so both counters move.
    mouse.press (stripBadgeBox (l).getCentre().toFloat());
    EXPECT_EQ (selects, 2);
    EXPECT_EQ (settings, 1);

    // Any click on the meter or its lamp clears the lamp and the peak markers, not the levels.
    strip.meter.update (1.5f, 0.5f, 10.0, 0.1);
    ASSERT_TRUE (strip.meter.clipped);
    // 6 px above the meter is the lamp. The click is a right one, and the menu count below must
    // stay at 2.
    strip.mouseDown (rightClick (mouse, { (float) l.meter.getCentreX(), (float) l.meter.getY() - 6.0f }));
    EXPECT_FALSE (strip.meter.clipped);
    EXPECT_EQ (strip.meter.peakLeft, -120.0f);
    EXPECT_GT (strip.meter.levelLeft, 0.0f);
    EXPECT_EQ (menus, 2);

    // A drag from the colour dot starts one stem drag per press.
    const auto dot = strip.gripBounds().getCentre();
    mouse.press (dot);
    // 4 px is still too short to count as a drag, and 12 px is enough. The further move to 30 px
    // belongs to the same press and must not start a second one.
    mouse.drag (dot + P (4.0f, 0.0f));
    EXPECT_EQ (stems, 0);
    mouse.drag (dot + P (12.0f, 0.0f));
    mouse.drag (dot + P (30.0f, 0.0f));
    mouse.release (dot + P (30.0f, 0.0f));
    EXPECT_EQ (stems, 1);
}

TEST (MixerView, StripsAreRebuiltOnlyWhenTheTrackListChanges)
{
    ViewRig rig;
    auto& view = rig.view;
    auto project = tracks ({ "Drums", "Keys", "Bass" });
    view.syncProject (project, project.tracks[1].trackId);
    ASSERT_EQ (view.stripCount(), 3);
    EXPECT_EQ (view.title(), "PROJECT  /  NIGHT DRIVE  /  LAB  /  MIX");
    auto* first = view.stripAt (0);
    EXPECT_EQ (first->id(), project.tracks[0].trackId);
    EXPECT_EQ (view.stripAt (3), nullptr);

    // The lit lamp serves as a mark: setState does not carry it, so it survives only if the strip
    // object itself does.
    first->meter.update (1.5f, 1.5f, 1.0, 0.1);
    project.tracks[0].gainDb = -9.0;
    view.syncProject (project, {});
    EXPECT_EQ (view.stripAt (0), first);
    EXPECT_EQ (first->gainFader().value, -9.0);
    EXPECT_TRUE (first->meter.clipped);   // kept with its strip

    // Peaks collected before a rebuild reach no strip; the next ones do.
    MixMeters peaks {};
    // A new track changes the list and rebuilds the strips. The pointer in first must not be used
    // after the sync below, so strips are fetched again through stripAt.
    addTrack (project, "Pads");
    view.syncProject (project, {});
    ASSERT_EQ (view.stripCount(), 4);
    EXPECT_FALSE (view.stripAt (0)->meter.clipped);
    peaks[0].store (0.5f);
    peaks[masterMeterIndex].store (0.5f);
    // The first update after a rebuild throws its peaks away, since they may have been collected
    // for the old track order. Both the track and the master stay at the -120 floor.
    view.updateMetersFrom (peaks, false);
    EXPECT_EQ (view.trackMeter (0)[0], -120.0f);
    EXPECT_EQ (view.masterStrip().meter.levelLeft, -120.0f);
    EXPECT_FALSE (view.metersActive());
    rig.now += 0.1;
    // Each track owns two neighbouring entries, left then right, so 2 * 3 + 1 is the right side of
    // the fourth track. A peak of 2.0 is 20 * log10 (2) = 6.02 dB and sets the clip flag in
    // meter[2].
    peaks[2 * 3 + 1].store (2.0f);
    peaks[masterMeterIndex + 1].store (0.5f);
    view.updateMetersFrom (peaks, true);
    const auto meter = view.trackMeter (3);
    EXPECT_EQ (meter[0], -120.0f);
    EXPECT_NEAR (meter[1], 6.0206f, 1e-3);
    EXPECT_EQ (meter[2], 1.0f);
    EXPECT_NEAR (view.meterState ("MASTER")->levelRight, -6.0206f, 1e-3);
    EXPECT_EQ (view.meterState (project.tracks[3].trackId), &view.stripAt (3)->meter);
    EXPECT_EQ (view.meterState ("nobody"), nullptr);
    // An index past the strips reads as silence with the clip flag off, so callers need no range
    // check of their own.
    EXPECT_EQ (view.trackMeter (9), (std::array<float, 3> { -120.0f, -120.0f, 0.0f }));
    EXPECT_TRUE (view.metersActive());
}

TEST (MixerView, MetersComeToRestAndTracksPastTheArrayStaySilent)
{
    ViewRig rig;
    auto& view = rig.view;
    EXPECT_FALSE (view.metersActive());   // no strips, no signal
    const auto names = [] {
        juce::StringArray n;
        // 258 tracks are two more than the meter array serves: index 255 is the last with entries,
        // 256 and 257 have none.
        for (int i = 0; i < 258; ++i)
            n.add ("T" + juce::String (i));
        return n;
    }();
    view.syncProject (tracks (names), {});
    MixMeters peaks {};
    view.updateMetersFrom (peaks, false);   // the first update after the rebuild discards
    // Every entry is filled, the master's included, so a track that read from any wrong slot would
    // show -6 dB instead of silence.
    for (auto& entry : peaks)
        entry.store (0.5f);
    rig.now += 0.05;
    view.updateMetersFrom (peaks, false);
    EXPECT_NEAR (view.trackMeter (255)[0], -6.0206f, 1e-3);
    EXPECT_EQ (view.trackMeter (256)[0], -120.0f);
    EXPECT_EQ (view.trackMeter (257)[1], -120.0f);
    // The master holds its peak above -119 dB for a while after the signal stops.
    for (int tick = 0; tick < 30 * 3; ++tick)
    {
        rig.now += 1.0 / 30.0;
        // The test stores no more peaks and never zeroes the old ones, so an update has to take
        // the values out of the array. Otherwise the meters could not come to rest.
        view.updateMetersFrom (peaks, false);
        // About one second after the signal, with the peak still held.
        if (tick == 30)
        {
            EXPECT_TRUE (view.metersActive());
        }
    }
    rig.now += 10.0;
    // A jump of 10 s passes the hold time, then six seconds of ordinary ticks let the meters fall,
    // as they move by elapsed time per update.
    for (int tick = 0; tick < 30 * 6; ++tick)
    {
        rig.now += 1.0 / 30.0;
        view.updateMetersFrom (peaks, false);
    }
    EXPECT_FALSE (view.metersActive());
}

TEST (MixerView, DensityPillsArrowsWheelAndTheScrollTrack)
{
    ViewRig rig;
    auto& view = rig.view;
    juce::StringArray names;
    for (int i = 0; i < 40; ++i)
        names.add ("T" + juce::String (i));
    const auto project = tracks (names);
    view.syncProject (project, {});
    std::vector<bool> densities;
    view.onDensityChanged = [&] (bool narrow) { densities.push_back (narrow); };
    // Later lines ask for the layout again, because the boxes and the strip width depend on the
    // density.
    const auto& l = view.currentLayout();
    SyntheticMouse mouse (view);

    EXPECT_TRUE (view.isNarrow());
    EXPECT_EQ (view.stripAt (0)->getWidth(), 108);
    mouse.press (densityPill (l, true).getCentre().toFloat());   // the current one still reports
    mouse.press (densityPill (view.currentLayout(), false).getCentre().toFloat());
    EXPECT_EQ (densities, (std::vector<bool> { true, false }));
    EXPECT_FALSE (view.isNarrow());
    EXPECT_EQ (view.stripAt (0)->getWidth(), view.currentLayout().stripWidth);
    // Only a press on a pill reports. If setNarrow did too, a refresh from the project would write
    // the setting back again.
    view.setNarrow (true);
    EXPECT_EQ (densities.size(), 2u);   // set from the project: nothing reported

    const int step = mixerArrowStep (view.currentLayout());
    mouse.press (scrollArrow (view.currentLayout(), true).getCentre().toFloat());
    EXPECT_EQ (view.scrollX(), step);
    mouse.press (scrollArrow (view.currentLayout(), false).getCentre().toFloat());
    // One step right and two left: the second is stopped at 0.
    mouse.press (scrollArrow (view.currentLayout(), false).getCentre().toFloat());
    EXPECT_EQ (view.scrollX(), 0);

    juce::MouseWheelDetails wheel {};
    // A delta of 0.1 moves 40 px, and a negative deltaY scrolls to the right.
    wheel.deltaY = -0.1f;
    view.mouseWheelMove (mouse.event ({ 300.0f, 300.0f }, {}, false), wheel);
    EXPECT_EQ (view.scrollX(), 40);
    // deltaY still holds -0.1, which alone would go on to 80. The sideways delta outweighs it and
    // takes the scroll back to the left end.
    wheel.deltaX = 0.2f;
    view.mouseWheelMove (mouse.event ({ 300.0f, 300.0f }, {}, false), wheel);
    EXPECT_EQ (view.scrollX(), 0);

    const auto track = scrollTrack (view.currentLayout());
    mouse.press ({ track.getCentreX(), track.getCentreY() });
    // The pointer leaves the track to the right and below. The drag keeps following and stops
    // where the last strip meets the viewport's edge: content width minus viewport width.
    mouse.drag ({ track.getRight() + 50.0f, track.getCentreY() + 40.0f });
    const int end = mixerContentWidth (view.currentLayout(), 40) - view.currentLayout().viewport.getWidth();
    EXPECT_EQ (view.scrollX(), end);
    mouse.release ({ track.getRight(), track.getCentreY() });
    mouse.drag ({ track.getX(), track.getCentreY() });
    EXPECT_EQ (view.scrollX(), end);   // released: no longer following

    // The view stands at the far end, so this scrolls back to the left: two arrow steps in, less 8
    // px that stay visible before the strip.
    view.revealStrip (project.tracks[2].trackId);
    EXPECT_EQ (view.scrollX(), 2 * step - 8);
    view.revealStrip (project.tracks[3].trackId);   // already whole in view
    EXPECT_EQ (view.scrollX(), 2 * step - 8);
}

TEST (MixerView, StripGesturesReachTheViewsCallbacksWithTheTrackId)
{
    ViewRig rig;
    auto& view = rig.view;
    const auto project = tracks ({ "Drums", "Keys" });
    view.syncProject (project, {});
    juce::StringArray calls;
    view.onTrackGain = [&] (const juce::String& id, double dB, bool final) { calls.add ("gain " + id + " " + juce::String (dB) + (final ? " final" : "")); };
    view.onTrackToggle = [&] (const juce::String& id, bool solo) { calls.add ((solo ? "solo " : "mute ") + id); };
    view.onTrackSelected = [&] (const juce::String& id) { calls.add ("select " + id); };
    view.onPanEntry = [&] (const juce::String& id) { calls.add ("pan entry " + id); };
    view.onOpenChannelSettings = [&] (const juce::String& id) { calls.add ("settings " + id); };
    view.onMasterGain = [&] (double dB, bool final) { calls.add ("master " + juce::String (dB) + (final ? " final" : "")); };

    auto* keys = view.stripAt (1);
    const auto id = project.tracks[1].trackId;
    // The unit is optional in typed gains, and a typed value is reported as final at once.
    keys->gainReadout().setText ("-3", juce::sendNotificationSync);
    // triggerClick only posts a message, while the callbacks around it run directly. That is why
    // mute comes last in the expected list although it is the second gesture.
    keys->muteButton().triggerClick();
    keys->soloButton().onClick();
    keys->panKnob().onTypeIn();
    SyntheticMouse mouse (*keys);
    mouse.press (stripBadgeBox (keys->currentLayout()).getCentre().toFloat());
    view.masterStrip().gainReadout().setText ("-inf", juce::sendNotificationSync);
    SyntheticMouse masterMouse (view.masterStrip());
    // The master's badge reports its settings but no selection, unlike a track's badge.
    masterMouse.press (stripBadgeBox (view.masterStrip().currentLayout()).getCentre().toFloat());
    // The button's click is delivered through the message loop.
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return calls.size() == 8; }, std::chrono::seconds (10)));
    EXPECT_EQ (calls, (juce::StringArray { "gain " + id + " -3 final", "solo " + id, "pan entry " + id, "select " + id, "settings " + id,
                                           "master -120 final", "settings MASTER", "mute " + id }));
}
