/*
 * Shows the channel of the track that holds the first selected clip as cards, one for each insert
 * and one for the channel EQ. `syncFromProject` works out the track id and `sync` stores it,
 * updates the buttons and lays the cards out again. Painting and the mouse handlers pair those
 * stored rectangles with the track as it is in the project at that moment, so both check card
 * indices against the current chain. Edits go through the action bundle, and the shelf shows them
 * at the next sync.
 */
#include "lab/channel/LabProcessShelf.h"

#include "lab/ControlState.h"
#include "lab/channel/ChannelDrawings.h"
#include "model/EffectCatalogue.h"
#include "model/ProjectQueries.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;

LabProcessShelf::LabProcessShelf (ChannelActions& a) : LabPanel ("PROCESS"), actions (a)
{
    for (auto* b : { &addEffect, &settings })
    {
        b->setComponentID ("tool");
        b->setMouseClickGrabsKeyboardFocus (false);
        // A click leaves the keyboard focus where it was.
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }
    addEffect.onClick = [this] {
        if (shownTrack.isNotEmpty() && actions.showAddEffect)
            actions.showAddEffect (shownTrack);
    };
    settings.onClick = [this] {
        if (shownTrack.isNotEmpty() && actions.openChannelSettings)
            actions.openChannelSettings (shownTrack, {});
    };
    // Starts without a track, which disables both buttons and gives `placed` its first layout.
    sync ({});
}

// Null for an empty id, a missing `getProject` or a track that is gone; callers treat these alike
// as no track.
const Track* LabProcessShelf::track() const
{
    return actions.getProject && shownTrack.isNotEmpty() ? findTrack (actions.getProject(), shownTrack) : nullptr;
}

// Follows the first entry of the selection only: with clips of two tracks selected, the track of
// the clip listed first is shown. With nothing selected, or a clip that is not found, the id stays
// empty and the shelf shows its hint.
void LabProcessShelf::syncFromProject (const Project& project)
{
    juce::String id;
    const auto& selection = project.uiState.selectedClipIds;
    const Track* holder = nullptr;
    if (! selection.empty() && findClip (project, selection.front(), &holder) != nullptr && holder != nullptr)
        id = holder->trackId;
    sync (id);
}

void LabProcessShelf::sync (const juce::String& id)
{
    shownTrack = id;
    const auto* t = track();
    // Needs a track, a free place in the chain and a handler, so a chain already at
    // `maxInsertChainLength` greys the button out.
    addEffect.setEnabled (t != nullptr && (int) t->inserts.size() < maxInsertChainLength && actions.showAddEffect);
    addEffect.setTooltip ("Add an effect to this track's channel");
    settings.setEnabled (t != nullptr && actions.openChannelSettings);
    settings.setTooltip ("Open this track's Channel Settings (E)");
    // Called directly because the number of cards can change while the shelf's own size stays the
    // same.
    resized();
    repaint();
}

void LabProcessShelf::resized()
{
    const auto* t = track();
    placed = shelf::layoutShelf (getWidth(), getHeight(), t != nullptr, t != nullptr ? (int) t->inserts.size() : 0);
    addEffect.setBounds (placed.addButton);
    settings.setBounds (placed.settingsButton);
}

void LabProcessShelf::mouseMove (const juce::MouseEvent& e)
{
    const int hit = shelf::hitCard (placed, e.position);
    if (hit != hover)
    {
        hover = hit;
        repaint();
    }
    // The hand cursor marks the places where a press does something: the insert cards and the EQ
    // card.
    setMouseCursor (hit == shelf::noCard ? juce::MouseCursor::NormalCursor : juce::MouseCursor::PointingHandCursor);
}

void LabProcessShelf::mouseExit (const juce::MouseEvent&)
{
    if (hover != shelf::noCard)
    {
        hover = shelf::noCard;
        repaint();
    }
}

void LabProcessShelf::mouseDown (const juce::MouseEvent& e)
{
    const auto* t = track();
    const int hit = shelf::hitCard (placed, e.position);
    if (t == nullptr || hit == shelf::noCard)
        return;
    // The EQ card has its own value instead of an index, so it is dealt with before `hit` is used
    // on the chain. It has no menu: a right-click opens the settings as well.
    if (hit == shelf::eqCard)
    {
        if (actions.openChannelSettings)
            actions.openChannelSettings (shownTrack, {});
        return;
    }
    // The cards date from the last layout but the chain is read now. If three cards are laid out
    // and two inserts remain, a press on card 2 does nothing.
    if (hit >= (int) t->inserts.size())
        return;
    // Copied out of the chain, so the id survives an action that changes the chain.
    const auto id = t->inserts[(size_t) hit].instanceId;
    // Comes before the cross, so a right-click there opens the menu instead of removing the
    // insert.
    if (e.mods.isPopupMenu())
    {
        if (actions.showInsertMenu)
            actions.showInsertMenu (id, e.getScreenPosition());
    }
    else if (shelf::removeArea (placed.cards[(size_t) hit]).contains (e.position))
    {
        if (actions.removeInsert)
            actions.removeInsert (id);
    }
    else if (actions.openEffectEditor)
    {
        actions.openEffectEditor (id);
    }
}

void LabProcessShelf::paint (juce::Graphics& g)
{
    const auto muted = visual::colour (Role::muted), ink = visual::colour (Role::ink), accent = visual::colour (Role::orange);
    const auto* t = track();
    g.setFont (visual::uiFont (12.5f));
    g.setColour (muted);
    if (t == nullptr)
    {
        g.drawText (shelf::noTrackText, juce::Rectangle<int> (0, 2, getWidth(), 30), juce::Justification::centredLeft, true);
        return;
    }
    // The header text stops 12 px before the add button, and `max` keeps its width from going
    // negative on a narrow shelf.
    g.drawText (shelf::headerText (actions.getProject(), shownTrack),
                juce::Rectangle<int> (0, 2, std::max (placed.addButton.getX() - 12, 0), placed.addButton.getHeight()),
                juce::Justification::centredLeft, true);

    const auto paintCard = [&] (juce::Rectangle<float> r, bool hovered) {
        g.setColour (visual::colour (Role::card));
        g.fillRoundedRectangle (r, 8.0f);
        g.setColour (hovered ? accent : visual::colour (Role::hair));
        g.drawRoundedRectangle (r.reduced (0.5f), 8.0f, 1.0f);
    };
    const auto mouse = getMouseXYRelative().toFloat();
    // Stops at the shorter of the two, as cards and chain can differ until the next layout.
    for (size_t i = 0; i < placed.cards.size() && i < t->inserts.size(); ++i)
    {
        const auto r = placed.cards[i];
        const auto& slot = t->inserts[i];
        const bool hovered = hover == (int) i;
        paintCard (r, hovered);
        drawEffectIcon (g, slot.kind, { r.getX() + 8.0f, r.getY(), 26.0f, r.getHeight() }, slot.bypass ? muted : accent);
        // A kind the catalogue doesn't know gives null here, and the card then shows the raw kind
        // as its name.
        const auto* type = findEffectType (slot.kind);
        // The name gets the upper 55 % and the status the rest: 22 and 18 px on a 40 px card.
        const float top = 0.55f * r.getHeight();
        g.setColour (slot.bypass ? muted : ink);
        g.setFont (visual::uiFont (13.0f, juce::Font::bold));
        // Leaves 40 px for the icon and 26 px for the cross: on a 180 px card the name spans 40 to
        // 154, and the cross starts at 162.5.
        g.drawFittedText (type != nullptr ? type->name : slot.kind,
                          juce::Rectangle<float> (r.getX() + 40.0f, r.getY(), std::max (0.0f, r.getWidth() - 66.0f), top).toNearestInt(),
                          juce::Justification::bottomLeft, 1, 0.8f);
        g.setColour (muted);
        g.setFont (visual::monoFont (10.0f));
        g.drawText (shelf::cardStatus ((int) i, slot.bypass),
                    juce::Rectangle<float> (r.getX() + 40.0f, r.getY() + top, std::max (0.0f, r.getWidth() - 40.0f), r.getHeight() - top),
                    juce::Justification::topLeft, true);
        // Uses the same area as `mouseDown`, so the accent colour appears where a press would
        // remove the insert.
        const bool onCross = hovered && shelf::removeArea (r).contains (mouse);
        g.setColour (hovered ? (onCross ? accent : muted) : muted.withAlpha (0.5f));
        g.drawLine (r.getRight() - 17.5f, r.getY() + 8.5f, r.getRight() - 8.5f, r.getY() + 17.5f, 1.5f);
        g.drawLine (r.getRight() - 8.5f, r.getY() + 8.5f, r.getRight() - 17.5f, r.getY() + 17.5f, 1.5f);
    }

    // Drawn after the inserts and also when the chain is empty.
    const auto r = placed.eqCard;
    paintCard (r, hover == shelf::eqCard);
    const bool on = t->channelEq.on;
    const float top = 0.55f * r.getHeight();
    g.setColour (on ? ink : muted);
    g.setFont (visual::uiFont (13.0f, juce::Font::bold));
    g.drawText ("CHANNEL EQ", juce::Rectangle<float> (r.getX(), r.getY(), 120.0f, top), juce::Justification::centredBottom, true);
    g.setColour (on ? accent : muted);
    g.setFont (visual::monoFont (10.0f));
    g.drawText (on ? "ON" : "OFF", juce::Rectangle<float> (r.getX(), r.getY() + top, 120.0f, r.getHeight() - top),
                juce::Justification::centredTop, true);
}
} // namespace marrowick::lab
