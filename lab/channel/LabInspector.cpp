/*
 * Ties one track's level, mute, solo, EQ, inserts and pan to the action bundle. `showTrack` gives
 * the content a track id; the content looks the track up, copies its values into the controls and
 * lays them out, and the frame then sizes it to the height that layout answers. Edits run the
 * other way: the callbacks report to the bundle with the shown id, and the project's values come
 * back with the next sync. The flags for syncing and for a level drag keep the two directions
 * apart. Painting and hit-testing use the rectangles stored by the last layout.
 */
#include "lab/channel/LabInspector.h"

#include "lab/MeterState.h"
#include "lab/TimelineColours.h"
#include "lab/TimelineTexts.h"
#include "lab/channel/ChannelDrawings.h"
#include "model/ProjectQueries.h"
#include "visual/ButtonLook.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
// The inspector keeps the LAB's fixed dark colours in both themes.
const juce::Colour background { 0xFF17191A };
const juce::Colour edge { 0xFF2A2D2E };
const juce::Colour primaryText { 0xFFF1F0EC };
const juce::Colour secondaryText { 0xFF8E9392 };
const juce::Colour band { 0xFF1D2021 };

// Rounds to one decimal, so a fader position that converts to -6.04 dB is reported as -6.0 and one
// at -6.26 dB as -6.3.
double roundedTenth (double dB)
{
    return std::round (dB * 10.0) / 10.0;
}
} // namespace

void LabInspector::ArrowTextButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, findColour (buttonColourId), over, down);
    const visual::ButtonState state { getToggleState(), isEnabled(), over, down };
    // The colour is looked up by the button's name, so the name has to be set before the button is
    // painted; the `Content` constructor does that.
    g.setColour (visual::buttonTextColour (getName(), state, visual::currentPalette()));
    const auto font = visual::uiFont (11.5f);
    g.setFont (font);
    // Cuts the text at its last space, which drops the arrow character and the space before it.
    // Text without a space is kept whole.
    const auto text = getButtonText().upToLastOccurrenceOf (" ", false, false);
    const float arrow = 7.0f, gap = 5.0f;
    // Text, gap and arrow are centred as one block. With text 140 px wide in a 280 px button the
    // block is 152 px, starts at 64, and the arrow starts at 209, 5 px after the text ends.
    const float width = font.getStringWidthFloat (text) + gap + arrow;
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getCentreX() - width / 2.0f;
    g.drawText (text, juce::Rectangle<float> (x, bounds.getY(), width - gap - arrow, bounds.getHeight()), juce::Justification::centredLeft, false);
    // The arrow up and to the right, on the text's cap height.
    const float ax = x + width - arrow, ay = bounds.getCentreY() - arrow / 2.0f;
    juce::Path p;
    p.startNewSubPath (ax, ay + arrow);
    p.lineTo (ax + arrow, ay);
    p.startNewSubPath (ax + 2.5f, ay);
    p.lineTo (ax + arrow, ay);
    p.lineTo (ax + arrow, ay + arrow - 2.5f);
    g.strokePath (p, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Wires each control to the bundle once. The callbacks read `shownTrack` when they run, so
// pointing the content at another track needs no rewiring.
LabInspector::Content::Content (ChannelActions& a) : inserts (a, true), actions (a)
{
    const std::pair<juce::TextButton*, const char*> buttons[] = {
        { &settings, "dark" }, { &mute, "round:mute" }, { &solo, "round:solo" },
        { &eqSwitch, "dark" }, { &openSettings, "dark" }, { &addEffect, "dark" } };
    for (const auto& [b, id] : buttons)
    {
        b->setComponentID (id);
        b->setName (id);  // the look draws buttons by their name
        b->setMouseClickGrabsKeyboardFocus (false);
        // Added hidden; `layOut` shows a control once there is a track and an area for it.
        addChildComponent (*b);
    }
    settings.setTooltip ("Channel Settings (E)");
    mute.setTooltip ("Mute");
    solo.setTooltip ("Solo");
    eqSwitch.setTooltip ("Channel EQ on / off");
    level.setSliderStyle (juce::Slider::LinearHorizontal);
    level.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The slider holds a fader position from 0 to 1, not decibels. `sync` converts on the way in
    // and `reportLevel` on the way out.
    level.setRange (0.0, 1.0, 0.001);
    level.setTitle ("Channel level");
    level.setDoubleClickReturnValue (true, dbToFaderPosition (0.0));
    addChildComponent (level);
    addChildComponent (inserts);
    pan.setTooltip ("Pan: drag, double-click for centre");
    addChildComponent (pan);

    // Builds a click handler that keeps its own copy of the insert id: empty for the "e" button,
    // "eq" for the button that opens the settings at the EQ.
    const auto channelSettings = [this] (const juce::String& insertId) {
        return [this, insertId] {
            if (actions.openChannelSettings)
                actions.openChannelSettings (shownTrack, insertId);
        };
    };
    settings.onClick = channelSettings ({});
    openSettings.onClick = channelSettings ("eq");
    mute.onClick = [this] {
        if (actions.toggleTrack)
            actions.toggleTrack (shownTrack, false);
    };
    solo.onClick = [this] {
        if (actions.toggleTrack)
            actions.toggleTrack (shownTrack, true);
    };
    eqSwitch.onClick = [this] {
        const auto* t = track();
        if (t == nullptr || ! actions.setChannelEq)
            return;
        // The bundle takes a whole EQ, so the track's own is copied and just its switch flipped;
        // the bands go back unchanged.
        auto eq = t->channelEq;
        eq.on = ! eq.on;
        actions.setChannelEq (shownTrack, eq, true);
    };
    addEffect.onClick = [this] {
        if (actions.showAddEffect)
            actions.showAddEffect (shownTrack);
    };
    // Values sent while the drag lasts are marked as not final, and its end sends one final value.
    // A change that comes without a drag is final at once.
    level.onDragStart = [this] { levelDragging = true; };
    level.onValueChange = [this] {
        if (! syncing)
            reportLevel (! levelDragging);
    };
    level.onDragEnd = [this] {
        // Cleared before the report, so a sync that the final value sets off may write to the
        // slider again.
        levelDragging = false;
        reportLevel (true);
    };
    inserts.onOpen = [this] (const juce::String& insertId) {
        if (actions.openEffectEditor)
            actions.openEffectEditor (insertId);
    };
    pan.onChange = [this] (double value, bool final) {
        if (actions.setPan)
            actions.setPan (shownTrack, value, final);
        // The pan text is painted by this component and not by the knob, so it needs its own
        // repaint.
        repaint();
    };
}

// Sends the slider's level in tenths of a decibel, or nothing when the shown track is no longer in
// the project.
void LabInspector::Content::reportLevel (bool final)
{
    if (actions.setGain && track() != nullptr)
        actions.setGain (shownTrack, roundedTenth (faderPositionToDb (level.getValue())), final);
}

// Looks the track up at each use instead of keeping a pointer, which could dangle once the
// project's tracks change. A result other than null also proves that `getProject` is set.
const Track* LabInspector::Content::track() const
{
    return actions.getProject && shownTrack.isNotEmpty() ? findTrack (actions.getProject(), shownTrack) : nullptr;
}

void LabInspector::Content::sync (const juce::String& trackId)
{
    // Set first, because `track()` searches for this id.
    shownTrack = trackId;
    const auto* t = track();
    if (t != nullptr)
    {
        syncing = true;
        // During a drag the slider belongs to the pointer; writing the project's rounded value
        // back would make it jump. The pan knob is spared below for the same reason.
        if (! levelDragging)
            level.setValue (dbToFaderPosition (t->gainDb), juce::dontSendNotification);
        syncing = false;
        mute.setToggleState (t->mute, juce::dontSendNotification);
        solo.setToggleState (t->solo, juce::dontSendNotification);
        eqSwitch.setToggleState (t->channelEq.on, juce::dontSendNotification);
        if (! pan.dragging)
            pan.value = t->pan;
        pan.repaint();
        // The list reads its chain by `channelId`, so the id has to be in place before its own
        // `sync`.
        inserts.channelId = trackId;
        inserts.selectedInsertId = {};
        inserts.sync();
        addEffect.setEnabled ((int) t->inserts.size() < maxInsertChainLength);
    }
    // The width is 0 until the component is first sized; 300 is also the starting width the frame
    // gives it. The height is not applied here: `LabInspector::showTrack` does that through
    // `resized`.
    layOut (getWidth() > 0 ? getWidth() : 300);
    repaint();
}

// Stores the layout that `paint` and `mouseDown` rely on, so it has to run after a change of
// track, width, insert count or open sections. An empty area hides its control, and without a
// track all of them are hidden.
int LabInspector::Content::layOut (int width)
{
    const auto* t = track();
    placed = inspector::layoutContent (width, t != nullptr, open, t != nullptr ? (int) t->inserts.size() : 0);
    const auto place = [this, t] (juce::Component& c, juce::Rectangle<int> area) {
        c.setVisible (t != nullptr && ! area.isEmpty());
        c.setBounds (area);
    };
    place (settings, placed.settings);
    place (mute, placed.mute);
    place (solo, placed.solo);
    place (eqSwitch, placed.eqSwitch);
    place (level, placed.level);
    place (openSettings, placed.openSettings);
    place (inserts, placed.list);
    place (addEffect, placed.addEffect);
    place (pan, placed.panKnob);
    return placed.height;
}

void LabInspector::Content::paintSectionHeader (juce::Graphics& g, juce::Rectangle<int> area, const char* title,
                                                inspector::Section section, const Track& t) const
{
    const auto r = area.toFloat();
    g.setColour (band);
    g.fillRect (r);
    g.setColour (edge);
    g.fillRect (r.getX(), r.getY(), r.getWidth(), 1.0f);
    g.fillRect (r.getX(), r.getBottom() - 1.0f, r.getWidth(), 1.0f);

    juce::Path triangle;
    const float cx = r.getX() + 18.0f, cy = r.getCentreY();
    // The triangle points down when the section is open and right when it is closed.
    if (open.isOpen (section))
        triangle.addTriangle (cx - 4.0f, cy - 2.5f, cx + 4.0f, cy - 2.5f, cx, cy + 3.5f);
    else
        triangle.addTriangle (cx - 2.5f, cy - 4.0f, cx - 2.5f, cy + 4.0f, cx + 3.5f, cy);
    g.setColour (secondaryText);
    g.fillPath (triangle);

    g.setColour (primaryText);
    g.setFont (visual::uiFont (11.5f, juce::Font::bold));
    g.drawText (title, area.withTrimmedLeft (32), juce::Justification::centredLeft, true);

    // Called without a test: `paint` gets here only after `track()` found a track, which needs
    // `getProject`.
    const auto& project = actions.getProject();
    const bool accent = section == inspector::Section::eq && t.channelEq.on;
    g.setColour (accent ? timeline::accentColour() : secondaryText);
    g.setFont (visual::monoFont (9.5f));
    g.drawText (inspector::sectionNote (project, t, section), area.withTrimmedRight (12), juce::Justification::centredRight, true);
}

void LabInspector::Content::paint (juce::Graphics& g)
{
    g.fillAll (background);
    const auto* t = track();
    if (t == nullptr)
    {
        g.setColour (secondaryText);
        g.setFont (visual::uiFont (12.5f));
        g.drawFittedText (inspector::noTrackText, getLocalBounds().reduced (14), juce::Justification::topLeft, 3);
        return;
    }
    const auto& project = actions.getProject();
    const int w = getWidth();

    // A 34 px square centred on the header's height: with the centre at 30 it runs from 13 to 47.
    const auto square = juce::Rectangle<float> (12.0f, (float) placed.header.getCentreY() - 17.0f, 34.0f, 34.0f);
    g.setColour (timeline::trackColour (t->colorToken));
    g.fillRoundedRectangle (square, 6.0f);
    drawTrackGlyph (g, square, juce::Colour (0xFF1B1C1C).withAlpha (0.85f));
    g.setColour (primaryText);
    g.setFont (visual::uiFont (13.0f, juce::Font::bold));
    // The name starts right of the square at 56 and stops 48 px before the right edge.
    g.drawFittedText (t->name.toUpperCase(), { 56, placed.header.getY() + 6, w - 104, 22 }, juce::Justification::centredLeft, 1, 0.85f);
    g.setColour (secondaryText);
    g.setFont (visual::monoFont (10.0f));
    g.drawText (inspector::headerSubline (project, *t), juce::Rectangle<int> (56, placed.header.getY() + 28, w - 104, 16),
                juce::Justification::centredLeft, true);

    g.setFont (visual::monoFont (10.0f));
    g.drawText ("CHANNEL LEVEL", placed.meterStrip, juce::Justification::centredLeft, false);
    g.setColour (primaryText);
    // Shows the project's gain and not the slider's position, so the number changes only once the
    // project has taken the edit.
    g.drawText (timeline::dbText (t->gainDb), placed.meterStrip, juce::Justification::centredRight, false);

    paintSectionHeader (g, placed.eqHeader, "EQUALIZER", inspector::Section::eq, *t);
    paintSectionHeader (g, placed.insertsHeader, "INSERTS", inspector::Section::inserts, *t);
    paintSectionHeader (g, placed.panHeader, "PAN", inspector::Section::pan, *t);

    if (! placed.eqPlot.isEmpty())
        drawEqResponse (g, placed.eqPlot.toFloat(), t->channelEq, project.projectSampleRate, {});
    if (! placed.panRow.isEmpty())
    {
        g.setColour (primaryText);
        g.setFont (visual::monoFont (10.0f));
        g.drawText ("PAN" + timeline::nameSeparator + timeline::panText (t->pan), placed.panRow.withTrimmedLeft (52),
                    juce::Justification::centredLeft, false);
    }
}

void LabInspector::Content::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (const auto section = inspector::sectionAt (placed, p))
    {
        open.flip (*section);
        // The flip changes the content's height, so the frame has to size the content again for
        // the viewport to scroll over the right range. Without a frame only the controls are
        // placed anew.
        if (auto* frame = findParentComponentOfClass<LabInspector>())
            frame->resized();
        else
            layOut (getWidth());
        repaint();
        return;
    }
    if (placed.eqPlot.contains (p))
    {
        if (actions.openChannelSettings)
            actions.openChannelSettings (shownTrack, "eq");
        return;
    }
    if (placed.header.contains (p) && actions.selectTrack)
        actions.selectTrack (shownTrack);
}

LabInspector::LabInspector (ChannelActions& a) : LabPanel ("INSPECTOR"), actions (a), body (a)
{
    setTitle ("Channel Inspector");
    // `false` leaves ownership with this class: `body` is a member, and a viewport that owned it
    // would delete it as well.
    view.setViewedComponent (&body, false);
    view.setScrollBarsShown (true, false);
    view.setScrollBarThickness (6);
    addAndMakeVisible (view);
    close.setTooltip ("Hide the Inspector (I)");
    close.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (close);
    body.setSize (300, 120);
}

void LabInspector::showTrack (const juce::String& trackId)
{
    // The sync comes first because the track and its insert count decide the height that `resized`
    // then applies.
    body.sync (trackId);
    resized();
}

void LabInspector::syncFromProject (const Project&)
{
    // Shows the same track again with fresh values; the content reads the project through the
    // bundle, so the argument is not needed.
    showTrack (body.trackId());
}

void LabInspector::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (background);
    g.setColour (edge);
    g.fillRect (w - 1, 0, 1, h);
    g.fillRect (0, 40, w, 1);
    g.setColour (primaryText);
    g.setFont (visual::uiFont (12.0f, juce::Font::bold));
    g.drawText ("CHANNEL INSPECTOR", juce::Rectangle<int> (12, 0, std::max (0, w - 50), 40), juce::Justification::centredLeft, true);
}

void LabInspector::resized()
{
    const int w = getWidth(), h = getHeight();
    close.setBounds (w - 38, 7, 28, 26);
    // Starts below the title's line at y = 40 and leaves the last column to the border: a 300 by
    // 600 panel gives a view of 299 by 559.
    view.setBounds (0, 41, std::max (0, w - 1), std::max (0, h - 41));
    // Keeps 7 px clear for the 6 px scroll bar whether or not it shows, so the content's width
    // doesn't change when it appears.
    const int contentW = std::max (0, view.getWidth() - 7);
    // `layOut` runs before `setSize`, as its result is the height; it therefore gets the new width
    // as an argument.
    body.setSize (contentW, body.layOut (contentW));
}
} // namespace marrowick::lab
