// The Channel Settings view and the Channel Inspector on a project of their own, their gestures
// reported through a recording bundle; then pictures of both in both themes.

#include "../../visual/display/ShellDisplay.h"
#include "../SyntheticMouse.h"
#include "EditedChannelEq.h"
#include "visual/VisualTestSupport.h"

#include "lab/MeterState.h"
#include "lab/channel/LabChannelSettings.h"
#include "lab/channel/LabInspector.h"
#include "model/ClipPlacement.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"
#include "visual/Palette.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;
using visual::Role;
using Mouse = qvtest::timeline::SyntheticMouse;

namespace
{
// One reported gesture. The four fields are shared by all the callbacks, so those without a number
// or a final flag of their own fill in 0.0 and true; `final` tells the last step of a gesture from
// the steps sent during a drag.
struct Call
{
    // `what` is the name the tests count by. For the settings callback it also carries the insert:
    // "settings eq", or "settings " with its trailing space when the insert is empty.
    juce::String what, channel;
    double value;
    bool final;
};

// Three tracks and a bundle that records each call by name.
struct Recorder
{
    // The callbacks capture `this`, so a recorder has to stay where it was built: a copy's
    // callbacks would still write into the first one. They record without editing `project`, which
    // is why the tests change the project by hand and then sync the view.
    explicit Recorder (int tracks = 3)
    {
        for (int i = 0; i < tracks; ++i)
            addTrack (project, juce::StringArray { "Kick", "Snare", "Pad" }[i % 3]);
        a.getProject = [this]() -> const Project& { return project; };
        // There is no meter behind any channel: the answer is null for every id, and a view has to
        // paint with that. What counts is the id it asked for, kept in `meters`.
        a.getMeterState = [this] (const juce::String& id) -> const MeterState* {
            meters.add (id);
            return nullptr;
        };
        // Makes the callbacks that share the shape id, value, final flag. The inner lambda copies
        // the pointer `what`, which stays valid because it points to a string literal.
        const auto record = [this] (const char* what) {
            return [this, what] (const juce::String& id, double v, bool f) { calls.push_back ({ what, id, v, f }); };
        };
        a.setGain = record ("gain");
        a.setPan = record ("pan");
        a.selectTrack = [this] (const juce::String& id) { calls.push_back ({ "select", id, 0.0, true }); };
        a.toggleTrack = [this] (const juce::String& id, bool solo) { calls.push_back ({ solo ? "solo" : "mute", id, 0.0, true }); };
        a.showAddEffect = [this] (const juce::String& id) { calls.push_back ({ "add", id, 0.0, true }); };
        a.openChannelSettings = [this] (const juce::String& id, const juce::String& insert) {
            calls.push_back ({ "settings " + insert, id, 0.0, true });
        };
        // Of the whole EQ just the on switch is kept, as 1.0 or 0.0; a test that cares about bands
        // has to look elsewhere.
        a.setChannelEq = [this] (const juce::String& id, const ChannelEq& eq, bool f) { calls.push_back ({ "eq", id, eq.on ? 1.0 : 0.0, f }); };
    }
    juce::String track (int i) const { return project.tracks[(size_t) i].trackId; }
    // Compares the whole name, so "settings eq" is not counted under "settings ".
    int count (const juce::String& what) const
    {
        return (int) std::count_if (calls.begin(), calls.end(), [&] (const Call& c) { return c.what == what; });
    }
    // Adds `n` inserts on top of those already there: `fill (c, 7)` followed by `fill (c, 1)`
    // leaves eight. The types start over after six, so the seventh is a second "osken". A failed
    // ASSERT leaves this helper but not the test that called it.
    void fill (const juce::String& channel, int n)
    {
        static const char* const types[] = { "osken", "stereo-filter", "distortion", "chorus", "delay", "reverb" };
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (addInsert (project, channel, types[i % 6], -1, nullptr).wasOk());
    }

    Project project;
    ChannelActions a;
    std::vector<Call> calls;
    juce::StringArray meters;
};

// The recorder is a base class rather than a member so that it is complete before `view` is made
// from `a`, and still alive while the view is destroyed.
struct SettingsBench : Recorder
{
    explicit SettingsBench (int tracks = 3) : Recorder (tracks)
    {
        view.setSize (1320, 820);
        view.onClose = [this] { ++closes; };
        view.onChannelChanged = [this] { ++changes; };
    }
    LabChannelSettings view { a };
    int closes = 0, changes = 0;
};
} // namespace

TEST (ChannelSettingsView, ArrowsWrapOverTheTracksAndMasterAndOnlyTracksAreSelected)
{
    qvtest::useShellDisplay();
    SettingsBench b;
    // The box's ids count from 1 in track order, with MASTER after the last track: the third track
    // is 3 and MASTER is 4.
    b.view.showChannel (b.track (2));
    EXPECT_EQ (b.view.channelBox().getSelectedId(), 3);
    EXPECT_TRUE (b.view.panKnob().isVisible());
    // Drops whatever showing the track has reported, so that the selections counted below come
    // from the arrows.
    b.calls.clear();

    b.view.nextButton().onClick();
    EXPECT_EQ (b.view.channel(), "MASTER");
    EXPECT_EQ (b.view.channelBox().getSelectedId(), 4);
    EXPECT_EQ (b.view.channelBox().getText(), "MASTER");
    EXPECT_FALSE (b.view.panKnob().isVisible());
    EXPECT_EQ (b.count ("select"), 0) << "the master is no track to select";
    b.view.nextButton().onClick();
    EXPECT_EQ (b.view.channel(), b.track (0));
    ASSERT_EQ (b.count ("select"), 1);
    EXPECT_EQ (b.calls.back().channel, b.track (0));
    b.view.previousButton().onClick();
    EXPECT_EQ (b.view.channel(), "MASTER");
    // Four changes: the first `showChannel`, then the steps to MASTER, to the first track and back
    // to MASTER.
    EXPECT_EQ (b.changes, 4);

    // Showing the channel it shows changes nothing.
    b.view.showChannel ("MASTER");
    EXPECT_EQ (b.changes, 4);

    // The box: MASTER past the tracks, a track by its item; no selection for MASTER.
    b.calls.clear();
    // The synchronous notification runs the box's handler before the call returns, so the checks
    // can follow without pumping messages.
    b.view.channelBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (b.view.channel(), b.track (1));
    EXPECT_EQ (b.count ("select"), 1);
    b.view.channelBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (b.view.channel(), "MASTER");
    EXPECT_EQ (b.count ("select"), 1);
}

TEST (ChannelSettingsView, WithoutTracksOnlyMasterAndRenamesRebuildTheBox)
{
    qvtest::useShellDisplay();
    SettingsBench empty (0);
    // With no track to fall back to, a sync lands on MASTER; both arrows then wrap from that one
    // entry to itself.
    empty.view.sync();
    EXPECT_EQ (empty.view.channel(), "MASTER");
    EXPECT_EQ (empty.view.channelBox().getNumItems(), 1);
    EXPECT_FALSE (empty.view.panKnob().isVisible());
    empty.view.nextButton().onClick();
    empty.view.previousButton().onClick();
    EXPECT_EQ (empty.view.channel(), "MASTER");

    SettingsBench b;
    b.view.showChannel (b.track (1));
    // Renamed directly in the project, so nothing tells the view; the sync has to notice it. The
    // item shows the number from 1 in two digits and the name in capitals, and rebuilding the
    // items must keep the second track selected.
    b.project.tracks[0].name = "Bass";
    b.view.sync();
    EXPECT_EQ (b.view.channelBox().getItemText (0), juce::String::fromUTF8 ("TRACK 01 \xc2\xb7 BASS"));
    EXPECT_EQ (b.view.channelBox().getSelectedId(), 2);
    // Its track deleted, the view falls back to the first track at the next sync.
    ASSERT_TRUE (deleteTrack (b.project, b.track (1)));
    b.view.sync();
    EXPECT_EQ (b.view.channel(), b.track (0));
    // Two tracks are left, plus MASTER.
    EXPECT_EQ (b.view.channelBox().getNumItems(), 3);
}

TEST (ChannelSettingsView, SevenInsertsAddAndEightDoNot)
{
    qvtest::useShellDisplay();
    SettingsBench b;
    b.fill (b.track (0), 7);
    b.view.showChannel (b.track (0));
    EXPECT_TRUE (b.view.addEffectButton().isEnabled());
    EXPECT_TRUE (b.view.plusButton().isEnabled());
    b.view.addEffectButton().onClick();
    ASSERT_EQ (b.count ("add"), 1);
    EXPECT_EQ (b.calls.back().channel, b.track (0));
    // The eighth insert goes into the project behind the view's back, so the buttons are looked at
    // after the sync that brings it in.
    b.fill (b.track (0), 1);
    b.view.sync();
    EXPECT_FALSE (b.view.addEffectButton().isEnabled());
    EXPECT_FALSE (b.view.plusButton().isEnabled());
    EXPECT_EQ (b.view.insertList().rows().size(), 8u);
    EXPECT_EQ (b.view.insertList().getHeight(), 8 * 44 - 6);
}

TEST (ChannelSettingsView, AFaderDragSendsStepsThenOneFinalAndASyncLeavesItAlone)
{
    qvtest::useShellDisplay();
    SettingsBench b;
    b.project.tracks[1].gainDb = -6.0;
    b.view.showChannel (b.track (1));
    EXPECT_DOUBLE_EQ (b.view.fader().value, -6.0);
    b.calls.clear();

    Mouse mouse (b.view.fader());
    const auto start = b.view.fader().getLocalBounds().getCentre().toFloat();
    mouse.press (start);
    // Up is towards smaller y, so subtracting 20 moves the mouse above the press point.
    mouse.drag (start - juce::Point<float> (0.0f, 20.0f));
    const double dragged = b.view.fader().value;
    b.project.tracks[1].gainDb = -30.0;  // what a refresh during the drag would bring
    b.view.sync();
    EXPECT_DOUBLE_EQ (b.view.fader().value, dragged) << "the dragged fader stays under the mouse";
    mouse.drag (start - juce::Point<float> (0.0f, 40.0f));
    mouse.release (start - juce::Point<float> (0.0f, 40.0f));
    // One call for each of the two drags and one for the release, although the release is at the
    // point of the second drag. The press sends nothing. The checks index `calls` directly, so
    // they also rely on no other callback having run in between.
    ASSERT_EQ (b.count ("gain"), 3);
    EXPECT_FALSE (b.calls[0].final);
    EXPECT_FALSE (b.calls[1].final);
    EXPECT_TRUE (b.calls[2].final);
    for (const auto& c : b.calls)
        EXPECT_EQ (c.channel, b.track (1));

    // The master's fader sends for MASTER, its pan knob is hidden and sends nothing.
    b.calls.clear();
    b.view.showChannel ("MASTER");
    // Calls the handler directly, since a hidden knob cannot be reached with the mouse: hiding it
    // is not enough, the handler itself must ignore MASTER.
    b.view.panKnob().onChange (0.5, true);
    EXPECT_EQ (b.count ("pan"), 0);
    b.view.fader().onChange (-3.0, true);
    ASSERT_EQ (b.count ("gain"), 1);
    EXPECT_EQ (b.calls.back().channel, "MASTER");
}

TEST (ChannelSettingsView, EscapeAsksToCloseAndHidingStopsTheMeter)
{
    qvtest::useShellDisplay();
    SettingsBench b;
    b.view.showChannel ("MASTER");
    EXPECT_TRUE (b.view.getWantsKeyboardFocus());
    // A key the view does not use must come back as false, or JUCE would take it as handled and
    // not offer it to anyone else.
    EXPECT_FALSE (b.view.keyPressed (juce::KeyPress ('x')));
    EXPECT_EQ (b.closes, 0);
    EXPECT_TRUE (b.view.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (b.closes, 1);
    // No button takes the focus from the view on a click.
    for (auto* button : { &b.view.previousButton(), &b.view.nextButton(), &b.view.plusButton(), &b.view.addEffectButton() })
        EXPECT_FALSE (button->getMouseClickGrabsKeyboardFocus()) << button->getButtonText();

    b.view.setVisible (true);
    b.view.startMeters();
    EXPECT_TRUE (b.view.metersRunning());
    b.view.setVisible (false);
    EXPECT_FALSE (b.view.metersRunning());
    // The meter reads the master's levels for MASTER.
    juce::Image image (juce::Image::ARGB, 1320, 820, true);
    juce::Graphics g (image);
    // Painting into an image makes the view ask for its levels without a window or a running
    // timer; the recorder's list then shows which channel it asked for.
    b.view.paintEntireComponent (g, false);
    EXPECT_TRUE (b.meters.contains ("MASTER"));
}

namespace
{
struct InspectorBench : Recorder
{
    InspectorBench()
    {
        inspector.setSize (330, 700);
        // `showTrack` is also how the tests refresh the inspector: called again with the same id,
        // it reads the project's values anew.
        inspector.showTrack (track (0));
    }
    LabInspector inspector { a };
    LabInspector::Content& content() { return inspector.content(); }
};
} // namespace

TEST (InspectorView, AnUnknownTrackHidesEveryControlAndKeepsTheirValues)
{
    qvtest::useShellDisplay();
    InspectorBench b;
    b.project.tracks[0].pan = -0.4;
    b.project.tracks[0].mute = true;
    b.inspector.showTrack (b.track (0));
    auto& c = b.content();
    EXPECT_TRUE (c.level.isVisible());
    EXPECT_TRUE (c.mute.getToggleState());
    const double position = c.level.getValue();

    b.inspector.showTrack ("gone");
    // The controls are of different classes, so the list has to name their common base; a plain
    // braced list would have no single type to deduce.
    for (juce::Component* control : std::initializer_list<juce::Component*> { &c.settings, &c.mute, &c.solo, &c.eqSwitch, &c.openSettings,
                                                                            &c.addEffect, &c.level, &c.inserts, &c.pan })
        EXPECT_FALSE (control->isVisible()) << control->getName();
    EXPECT_EQ (c.getHeight(), 120);
    EXPECT_DOUBLE_EQ (c.level.getValue(), position);
    EXPECT_DOUBLE_EQ (c.pan.value, -0.4);
    EXPECT_TRUE (c.mute.getToggleState());
}

TEST (InspectorView, ASyncDuringADragLeavesTheDraggedControlAndSyncingSendsNothing)
{
    qvtest::useShellDisplay();
    InspectorBench b;
    b.project.tracks[0].gainDb = -12.0;
    b.inspector.showTrack (b.track (0));
    auto& c = b.content();
    // The slider holds a fader position, not decibels, so the project's gain has to be converted
    // before the two are compared.
    EXPECT_NEAR (c.level.getValue(), dbToFaderPosition (-12.0), 0.001);
    EXPECT_EQ (b.count ("gain"), 0) << "setting the slider from the project sends no edit";

    Mouse mouse (c.level);
    const auto bounds = c.level.getLocalBounds().toFloat();
    const juce::Point<float> from (bounds.getWidth() * 0.3f, bounds.getCentreY()), to (bounds.getWidth() * 0.8f, bounds.getCentreY());
    mouse.press (from);
    mouse.drag (to);
    const double dragged = c.level.getValue();
    // At least one, because it is left open whether the press reports a step as well as the drag;
    // what matters is that the latest is not final.
    ASSERT_GE (b.count ("gain"), 1);
    EXPECT_FALSE (b.calls.back().final);
    b.project.tracks[0].gainDb = -40.0;
    b.inspector.showTrack (b.track (0));
    EXPECT_DOUBLE_EQ (c.level.getValue(), dragged) << "the dragged slider stays under the mouse";
    mouse.release (to);
    ASSERT_TRUE (b.calls.back().final);
    EXPECT_EQ (b.calls.back().channel, b.track (0));
    // The gain sent is the position turned into decibels and rounded to a tenth: -7.34 becomes
    // -73.4, then -73, and is sent as -7.3.
    EXPECT_DOUBLE_EQ (b.calls.back().value, std::round (faderPositionToDb (dragged) * 10.0) / 10.0);

    // The pan knob likewise.
    c.pan.dragging = true;
    c.pan.value = 0.7;
    b.project.tracks[0].pan = -1.0;
    b.inspector.showTrack (b.track (0));
    EXPECT_DOUBLE_EQ (c.pan.value, 0.7);
    c.pan.dragging = false;
    b.inspector.showTrack (b.track (0));
    EXPECT_DOUBLE_EQ (c.pan.value, -1.0);
}

TEST (InspectorView, ButtonsReachTheBundleAndEightInsertsStopAdding)
{
    qvtest::useShellDisplay();
    InspectorBench b;
    auto& c = b.content();
    const auto t = b.track (0);
    c.settings.onClick();
    c.openSettings.onClick();
    c.mute.onClick();
    c.solo.onClick();
    c.eqSwitch.onClick();
    c.addEffect.onClick();
    // The calls must arrive in the order of the clicks above, as the checks go by index.
    ASSERT_EQ (b.calls.size(), 6u);
    EXPECT_EQ (b.calls[0].what, "settings ");
    EXPECT_EQ (b.calls[1].what, "settings eq");
    EXPECT_EQ (b.calls[2].what, "mute");
    EXPECT_EQ (b.calls[3].what, "solo");
    EXPECT_EQ (b.calls[4].what, "eq");
    // The track's EQ starts switched off, so the click reports it on. The recorder does not store
    // that in the project.
    EXPECT_EQ (b.calls[4].value, 1.0) << "the EQ switched on";
    EXPECT_TRUE (b.calls[4].final);
    EXPECT_EQ (b.calls[5].what, "add");
    for (const auto& call : b.calls)
        EXPECT_EQ (call.channel, t);
    for (juce::TextButton* button : std::initializer_list<juce::TextButton*> { &c.settings, &c.mute, &c.solo, &c.eqSwitch, &c.openSettings, &c.addEffect })
        EXPECT_FALSE (button->getMouseClickGrabsKeyboardFocus());

    b.fill (t, 7);
    b.inspector.showTrack (t);
    EXPECT_TRUE (c.addEffect.isEnabled());
    b.fill (t, 1);
    b.inspector.showTrack (t);
    EXPECT_FALSE (c.addEffect.isEnabled());
}

TEST (InspectorView, AHeaderClickFoldsOnlyItsSectionAndTheScrollRangeFollows)
{
    qvtest::useShellDisplay();
    InspectorBench b;
    b.fill (b.track (0), 3);
    b.inspector.showTrack (b.track (0));
    auto& c = b.content();
    const int tall = c.getHeight();
    EXPECT_TRUE (c.sections().eqOpen);
    EXPECT_TRUE (c.sections().insertsOpen);
    EXPECT_FALSE (c.sections().panOpen);
    EXPECT_EQ (c.getWidth(), b.inspector.viewport().getWidth() - 7);

    Mouse mouse (c);
    mouse.press (c.layout().eqHeader.getCentre().toFloat());
    mouse.release (c.layout().eqHeader.getCentre().toFloat(), {}, false);
    EXPECT_FALSE (c.sections().eqOpen);
    EXPECT_TRUE (c.sections().insertsOpen);
    EXPECT_FALSE (c.sections().panOpen);
    // Folding EQ takes 154 from the height; unfolding PAN below adds 54, which leaves the content
    // 100 shorter than at first.
    EXPECT_EQ (c.getHeight(), tall - 154);
    EXPECT_FALSE (c.openSettings.isVisible());

    mouse.press (c.layout().panHeader.getCentre().toFloat());
    EXPECT_TRUE (c.sections().panOpen);
    EXPECT_TRUE (c.pan.isVisible());
    EXPECT_EQ (c.getHeight(), tall - 154 + 54);

    // Re-targeting keeps the folds; a click in the EQ area (when open) opens the EQ, one in the
    // header selects the track.
    b.inspector.showTrack (b.track (1));
    EXPECT_FALSE (c.sections().eqOpen);
    // Opens EQ again, since its plot can be clicked just while the section is open. The calls are
    // cleared afterwards so that the next two presses are the only ones counted.
    mouse.press (c.layout().eqHeader.getCentre().toFloat());
    b.calls.clear();
    mouse.press (c.layout().eqPlot.getCentre().toFloat());
    mouse.press ({ 100.0f, 20.0f });
    ASSERT_EQ (b.calls.size(), 2u);
    EXPECT_EQ (b.calls[0].what, "settings eq");
    EXPECT_EQ (b.calls[1].what, "select");
    EXPECT_EQ (b.calls[1].channel, b.track (1));
}

TEST (ChannelSettingsDisplay, TheInspectorAndChannelSettingsInBothThemes)
{
    qvtest::useShellDisplay();
    for (auto theme : { visual::Theme::light, visual::Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        const juce::String name = theme == visual::Theme::dark ? "dark" : "light";
        InspectorBench b;
        b.fill (b.track (0), 3);
        b.fill (b.track (1), 8);
        b.project.tracks[0].gainDb = -4.5;
        b.project.tracks[0].pan = -0.25;
        const auto eq = labtest::editedChannelEq (b.project.tracks[0].channelEq);
        // Written straight into the project, because the bundle's own EQ callback would merely
        // record it.
        ASSERT_TRUE (setChannelEq (b.project, b.track (0), eq).wasOk());

        // The inspector, EQ and inserts open, then with PAN unfolded too.
        b.inspector.setSize (330, 760);
        b.inspector.showTrack (b.track (0));
        qvtest::StyledWindow shownInspector (b.inspector);
        auto image = qvtest::renderComponent (b.inspector);
        qvtest::saveScreenshot (image, "lab-inspector-" + name);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (200, 20), juce::Colour (0xFF17191A))) << name;
        EXPECT_GT (qvtest::countPixels (image, { 12, 0, 200, 40 }, juce::Colour (0xFFF1F0EC), 40), 40) << name << " title";
        const auto& l = b.content().layout();
        // The layout is in the content's coordinates and the picture in the inspector's, where the
        // content starts 41 lower: a plot at y 100 is found at 141.
        const auto plot = l.eqPlot + juce::Point<int> (0, 41);
        EXPECT_GT (qvtest::countPixels (image, plot.reduced (8), visual::colour (Role::orange), 40), 60) << name << " EQ curve";
        // A 34 by 34 square centred on the header's height, 1156 pixels in all; asking for 500
        // leaves room for what is drawn on top of the colour.
        EXPECT_GT (qvtest::countPixels (image, juce::Rectangle<int> (12, 41 + l.header.getCentreY() - 17, 34, 34),
                                        visual::colour (Role::orange), 12), 500) << name << " track square";

        // Channel Settings: an edited EQ with 3 inserts, 8 inserts, and MASTER without any.
        struct Shot
        {
            juce::String channel, file;
            int rows;
        } shots[] = { { b.track (0), "3-inserts", 3 }, { b.track (1), "8-inserts", 8 }, { "MASTER", "0-inserts", 0 } };
        for (const auto& shot : shots)
        {
            LabChannelSettings view (b.a);
            view.setSize (1320, 820);
            view.showChannel (shot.channel);
            qvtest::StyledWindow shown (view);
            const auto settingsImage = qvtest::renderComponent (view);
            qvtest::saveScreenshot (settingsImage, "lab-channel-settings-" + shot.file + "-" + name);
            const auto& p = view.layout();
            EXPECT_TRUE (qvtest::nearColour (settingsImage.getPixelAt (p.left.getX() + 5, p.left.getBottom() - 20), visual::colour (Role::panel)))
                << name << shot.file;
            EXPECT_TRUE (qvtest::nearColour (settingsImage.getPixelAt (600, 62), visual::colour (Role::paper))) << name << shot.file;
            EXPECT_GT (qvtest::countPixels (settingsImage, p.insertsTitle, visual::colour (Role::ink), 40), 30) << name << shot.file;
            EXPECT_GT (qvtest::countPixels (settingsImage, p.gainText, visual::colour (Role::ink), 40), 20) << name << shot.file;
            EXPECT_EQ (view.insertList().rows().size(), (size_t) shot.rows);
            // The shot with three inserts is the track whose EQ was edited above, so its curve is
            // the one looked for.
            if (shot.rows == 3)
            {
                // The graph's area is relative to the EQ editor; adding the editor's position
                // brings it into the view's coordinates, which are those of the picture.
                const auto graph = view.eqEditor().graphArea().toNearestInt() + view.eqEditor().getPosition();
                EXPECT_GT (qvtest::countPixels (settingsImage, graph.reduced (40, 14), visual::colour (Role::orange), 40), 300) << name;
            }
        }
    }
}
