/*
 * Shows one channel and forwards each edit to the `actions` callbacks, keeping only the channel id
 * and what its controls display. Switching channels runs through `showChannel`, which stores the
 * id and calls `sync`; `sync` reads the project, fills the controls and ends in `resized`, which
 * computes the `placed` rectangles that `paint` uses. Callbacks in `actions` may be unset, so each
 * is tested before it is called. The meter is the exception to this flow: a timer repaints it
 * alone.
 */
#include "lab/channel/LabChannelSettings.h"

#include "lab/TimelineColours.h"
#include "lab/TimelineTexts.h"
#include "lab/WorkspacePanels.h"
#include "lab/channel/ChannelDrawings.h"
#include "lab/mixer/MeterDrawing.h"
#include "model/EffectCatalogue.h"
#include "model/ProjectQueries.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;

// The bundle is held by reference, here and in the list and the EQ editor, so it must outlive this
// view.
LabChannelSettings::LabChannelSettings (ChannelActions& a)
    : actions (a),
      previous (juce::String::fromUTF8 ("\xe2\x86\x90")),
      next (juce::String::fromUTF8 ("\xe2\x86\x92")),
      plus ("+"),
      addEffect ("+ ADD EFFECT"),
      inserts (a, false),
      eq (a)
{
    setWantsKeyboardFocus (true);
    const std::pair<juce::TextButton*, const char*> buttons[] = {
        { &previous, "Previous channel" }, { &next, "Next channel" },
        { &plus, "Add an effect to this channel" }, { &addEffect, "Add an effect to this channel" } };
    for (const auto& [b, tip] : buttons)
    {
        b->setComponentID ("mode");
        b->setName ("mode");  // the look draws buttons by their name
        b->setTooltip (tip);
        b->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }
    box.setComponentID ("boxed");
    box.setName ("boxed");
    box.setTitle ("Channel");
    addAndMakeVisible (box);
    addAndMakeVisible (inserts);
    // Added hidden; the first `sync` shows it, once there is a project to read.
    addChildComponent (eq);
    addAndMakeVisible (gain);
    pan.setTooltip ("Pan: drag, double-click for centre");
    addAndMakeVisible (pan);

    previous.onClick = [this] { stepChannel (-1); };
    next.onClick = [this] { stepChannel (1); };
    // The lambdas read `channelId` when they run, so they need no rewiring when the channel
    // changes.
    const auto add = [this] {
        if (actions.showAddEffect)
            actions.showAddEffect (channelId);
    };
    plus.onClick = add;
    addEffect.onClick = add;
    box.onChange = [this] {
        if (! actions.getProject)
            return;
        const auto chosen = settings::channelOfBoxItem (actions.getProject(), box.getSelectedId());
        if (chosen.isNotEmpty())
            showChannel (chosen);
    };
    inserts.onOpen = [this] (const juce::String& insertId) {
        if (actions.openEffectEditor)
            actions.openEffectEditor (insertId);
    };
    // `final` is false for the steps of a drag and true for the edit that ends it. The repaint is
    // needed because the dB text is drawn by this view, not by the fader.
    gain.onChange = [this] (double dB, bool final) {
        if (actions.setGain)
            actions.setGain (channelId, dB, final);
        repaint();
    };
    pan.onChange = [this] (double value, bool final) {
        if (! isMaster() && actions.setPan)
            actions.setPan (channelId, value, final);
        repaint();
    };
}

// Looked up on each call rather than cached, so no pointer is kept across an edit that could move
// the tracks.
const Track* LabChannelSettings::track() const
{
    return actions.getProject ? findTrack (actions.getProject(), channelId) : nullptr;
}

juce::Colour LabChannelSettings::channelColour() const
{
    const auto* t = track();
    return t != nullptr ? timeline::trackColour (t->colorToken) : timeline::accentColour();
}

void LabChannelSettings::showChannel (const juce::String& id)
{
    if (id == channelId)
        return;
    // Stored before `selectTrack`: if the selection leads back here with the same id, the check
    // above ends the loop. The master is not a track and is never selected.
    channelId = id;
    if (id != masterChannelId && actions.selectTrack)
        actions.selectTrack (id);
    sync();
    // Told last, because `sync` may have replaced an id that no longer exists; listeners then read
    // the channel really shown.
    if (onChannelChanged)
        onChannelChanged();
}

void LabChannelSettings::stepChannel (int delta)
{
    if (actions.getProject)
        showChannel (settings::steppedChannel (actions.getProject(), channelId, delta));
}

void LabChannelSettings::sync()
{
    if (! actions.getProject)
        return;
    const auto& project = actions.getProject();
    // Must come first: everything below reads the corrected id.
    channelId = settings::shownChannel (project, channelId);

    const auto texts = settings::channelBoxTexts (project);
    // The box is refilled only when its texts differ. Item ids are the index plus 1, since JUCE
    // reserves 0 for "nothing selected"; the first channel is item 1.
    if (texts != channelTexts)
    {
        channelTexts = texts;
        box.clear (juce::dontSendNotification);
        for (int i = 0; i < texts.size(); ++i)
            box.addItem (texts[i], i + 1);
    }
    // Silent, or `box.onChange` would call `showChannel` from inside this sync.
    box.setSelectedId (settings::channelBoxItem (project, channelId), juce::dontSendNotification);

    inserts.channelId = channelId;
    inserts.selectedInsertId = {};
    inserts.sync();

    eq.setVisible (true);
    // Before `syncFromProject`: `setChannel` first finishes an edit still open on the old channel,
    // using the EQ values that the next call overwrites.
    eq.setChannel (channelId);
    eq.syncFromProject();

    const auto* t = track();
    // A control being dragged keeps its own value, so a sync in the middle of the gesture does not
    // pull it back.
    if (! gain.dragging)
        gain.value = isMaster() ? project.masterGainDb : (t != nullptr ? t->gainDb : 0.0);
    gain.repaint();
    pan.setVisible (t != nullptr);
    if (t != nullptr && ! pan.dragging)
        pan.value = t->pan;
    pan.repaint();

    const bool canAdd = settings::canAddInsert (project, channelId);
    addEffect.setEnabled (canAdd);
    plus.setEnabled (canAdd);

    // Called directly because JUCE reports only real size changes, while the layout also depends
    // on the insert count and on whether this is the master.
    resized();
    repaint();
}

void LabChannelSettings::resized()
{
    const auto* chain = actions.getProject ? insertChain (actions.getProject(), channelId) : nullptr;
    placed = settings::layout (getWidth(), getHeight(), isMaster(), chain != nullptr ? (int) chain->size() : 0,
                               (int) effectCatalogue().size());
    previous.setBounds (placed.previous);
    next.setBounds (placed.next);
    box.setBounds (placed.box);
    plus.setBounds (placed.plus);
    inserts.setBounds (placed.list);
    addEffect.setBounds (placed.addEffect);
    eq.setBounds (placed.middle);
    gain.setBounds (placed.fader);
    pan.setBounds (placed.panKnob);
    // The browser panel is not a member, so it is found among the children by its type and placed
    // with the rest.
    for (auto* child : getChildren())
        if (dynamic_cast<LabEffectsBrowserPanel*> (child) != nullptr)
            child->setBounds (placed.browser);
}

void LabChannelSettings::paint (juce::Graphics& g)
{
    g.fillAll (visual::colour (Role::paper));
    g.setColour (visual::colour (Role::hair));
    g.fillRect (0, placed.header.getBottom(), getWidth(), 1);

    const auto colour = channelColour();
    g.setColour (colour);
    g.fillEllipse (placed.dot.toFloat());
    drawTrackGlyph (g, placed.dot.toFloat(), juce::Colour (0xFF1B1C1C).withAlpha (0.85f));

    for (const auto& column : { placed.left, placed.right })
    {
        g.setColour (visual::colour (Role::panel));
        g.fillRoundedRectangle (column.toFloat(), 10.0f);
        g.setColour (visual::colour (Role::hair));
        g.drawRoundedRectangle (column.toFloat().reduced (0.5f), 10.0f, 1.0f);
    }

    g.setColour (visual::colour (Role::ink));
    g.setFont (visual::uiFont (12.5f, juce::Font::bold));
    g.drawText (isMaster() ? "MASTER INSERTS" : "CHANNEL INSERTS", placed.insertsTitle, juce::Justification::centredLeft, true);
    const auto& r = placed.right;
    g.drawText ("CHANNEL", juce::Rectangle<int> (r.getX(), r.getY() + 4, r.getWidth(), 34), juce::Justification::centred, true);
    if (actions.getProject)
    {
        g.setColour (visual::colour (Role::muted));
        g.setFont (visual::monoFont (10.0f));
        g.drawText (timeline::channelName (actions.getProject(), channelId, false), juce::Rectangle<int> (r.getX(), r.getY() + 34, r.getWidth(), 20),
                    juce::Justification::centred, true);
    }

    drawChannelMeter (g, placed.meter.toFloat(), actions.getMeterState ? actions.getMeterState (channelId) : nullptr, colour);

    g.setColour (visual::colour (Role::ink));
    g.setFont (visual::monoFont (13.0f, juce::Font::bold));
    // Gain is read from the fader, so the text follows a drag; the pan text below reads the track
    // in the project.
    g.drawText (timeline::dbText (gain.value), placed.gainText, juce::Justification::centred, false);
    if (const auto* t = track())
    {
        g.setFont (visual::monoFont (11.0f, juce::Font::bold));
        g.drawText ("PAN" + timeline::nameSeparator + timeline::panText (t->pan), placed.panText, juce::Justification::centred, false);
    }
}

bool LabChannelSettings::keyPressed (const juce::KeyPress& key)
{
    // Keys other than Escape are left unhandled, so JUCE offers them to the parent, here the
    // window that passes them to the workspace.
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
}

void LabChannelSettings::visibilityChanged()
{
    // This only stops the meters; `startMeters` has to be called after showing. JUCE calls this
    // for the view's own visibility, not a parent's, so hiding just the window would leave the
    // timer running.
    if (! isVisible())
        stopTimer();
}

void LabChannelSettings::timerCallback()
{
    // Repaints the meter with a margin of 4 pixels instead of the whole view, 30 times a second.
    repaint (placed.meter.expanded (4));
}
} // namespace marrowick::lab
