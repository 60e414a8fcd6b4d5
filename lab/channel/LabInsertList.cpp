/*
 * Paints one channel's insert chain as rows and turns presses on them into calls on the action
 * bundle. `sync` refills the snapshot `shown`, which painting, hit-testing and dragging all read,
 * so it has to run again when the channel or its chain changes. A popup click, the power symbol
 * and the cross act at the press and clear `pressedRow`. Elsewhere on a row the press stays
 * pending until the release, which opens the insert or, after a drag, moves it.
 */
#include "lab/channel/LabInsertList.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;
using namespace inserts;

namespace
{
const juce::Colour darkRow { 0xFF1D2021 }, darkHover { 0xFF25282A }, darkLine { 0xFF2A2D2E }, darkText { 0xFFF1F0EC },
    darkMuted { 0xFF8E9392 }, darkOff { 0xFF6C7171 };
} // namespace

LabInsertList::LabInsertList (ChannelActions& a, bool d) : actions (a), dark (d)
{
}

void LabInsertList::sync()
{
    // Cleared first, so the list ends up empty when the bundle has no `getProject`.
    shown.clear();
    if (actions.getProject)
        shown = insertRows (actions.getProject(), channelId);
    repaint();
}

void LabInsertList::removeRow (int row)
{
    if (row >= 0 && row < (int) shown.size() && actions.removeInsert)
        actions.removeInsert (shown[(size_t) row].insertId);
}

void LabInsertList::mouseDown (const juce::MouseEvent& e)
{
    const auto press = pressAt (e.position.x, e.position.y, (float) getWidth(), (int) shown.size());
    gap = -1;
    draggingRow = false;
    pressedRow = press.row;
    if (press.row < 0)
        return;
    // A copy of the id, so it stays valid if the action leads to a `sync` that refills `shown`.
    const auto id = shown[(size_t) press.row].insertId;
    // Tested before the parts of the row: a right-click on the cross shows the menu and removes
    // nothing.
    if (e.mods.isPopupMenu())
    {
        pressedRow = -1;
        if (actions.showInsertMenu)
            actions.showInsertMenu (id, e.getScreenPosition());
        return;
    }
    if (press.part == Part::bypass)
    {
        pressedRow = -1;
        if (actions.setInsertBypassed)
            actions.setInsertBypassed (id, ! shown[(size_t) press.row].bypassed);
        return;
    }
    if (press.part == Part::remove)
    {
        pressedRow = -1;
        removeRow (press.row);
    }
}

void LabInsertList::mouseDrag (const juce::MouseEvent& e)
{
    // The distance is measured from the press point, and `draggingRow` is not reset here: a
    // pointer that goes past the threshold and comes back keeps its last gap, and the release
    // still counts as a drag.
    if (pressedRow < 0 || shown.size() < 2 || e.position.getDistanceFrom (e.mouseDownPosition) < dragThreshold)
        return;
    draggingRow = true;
    const int next = dropGap (e.position.y, (int) shown.size());
    if (next != gap)
    {
        gap = next;
        repaint();
    }
}

void LabInsertList::mouseUp (const juce::MouseEvent&)
{
    if (pressedRow < 0)
        return;
    const int row = pressedRow;
    pressedRow = -1;
    // A `sync` between press and release can shorten the list, so the row is checked again before
    // it is used as an index.
    const auto id = row < (int) shown.size() ? shown[(size_t) row].insertId : juce::String();
    if (draggingRow && gap >= 0)
    {
        // The gap is turned into a target and the drag state cleared before the bundle is called,
        // so a repaint caused by the move finds no drop line. An empty target sends nothing.
        const auto target = moveTarget (row, gap);
        gap = -1;
        draggingRow = false;
        repaint();
        if (target && actions.moveInsert)
            actions.moveInsert (id, *target);
        return;
    }
    gap = -1;
    draggingRow = false;
    if (onOpen)
        onOpen (id);
}

void LabInsertList::paint (juce::Graphics& g)
{
    const float W = (float) getWidth();
    const auto accent = visual::colour (Role::orange);
    const auto muted = dark ? darkMuted : visual::colour (Role::muted);
    if (shown.empty())
    {
        g.setFont (visual::monoFont (10.0f));
        g.setColour (muted);
        g.drawText (emptyText (channelId), juce::Rectangle<float> (0.0f, 0.0f, W, rowHeight), juce::Justification::centred, false);
        return;
    }
    const auto mouse = getMouseXYRelative().toFloat();
    const bool over = isMouseOver (true);
    for (size_t k = 0; k < shown.size(); ++k)
    {
        const auto& row = shown[k];
        const float y = rowPitch * (float) k;
        // `selectedInsertId` is empty by default; without the second test it would match a row
        // whose id is empty too.
        const bool selected = row.insertId == selectedInsertId && row.insertId.isNotEmpty();
        const bool hovered = over && mouse.x >= 0.0f && mouse.x < W && mouse.y >= y && mouse.y < y + rowHeight;

        // In the dark colours hover changes the fill and selection does not; in the theme's
        // colours it is the other way round.
        g.setColour (dark ? (hovered ? darkHover : darkRow) : visual::colour (selected ? Role::accentWash : Role::raised));
        g.fillRoundedRectangle ({ 0.0f, y, W, rowHeight }, 6.0f);
        // Inset by half a pixel so the 1 px stroke covers whole pixels: at W = 280 its centre line
        // runs from 0.5 to 279.5.
        const juce::Rectangle<float> outline (0.5f, y + 0.5f, W - 1.0f, rowHeight - 1.0f);
        if (selected)
        {
            g.setColour (accent);
            g.drawRoundedRectangle (outline, 6.0f, 1.4f);
        }
        else
        {
            g.setColour (dark ? darkLine : visual::colour (Role::well));
            g.drawRoundedRectangle (outline, 6.0f, 1.0f);
        }

        g.setFont (visual::monoFont (10.0f));
        g.setColour (muted);
        g.drawText (rowNumber ((int) k), juce::Rectangle<float> (6.0f, y, 32.0f, rowHeight), juce::Justification::centredLeft, false);

        const auto text = dark ? darkText : visual::colour (Role::ink);
        g.setFont (visual::uiFont (12.5f, juce::Font::bold));
        g.setColour (row.bypassed ? text.withAlpha (0.45f) : text);
        // The name ends 62 px before the right edge to leave room for the cross and the power
        // symbol: at W = 300 it spans 34 to 238, and the cross starts at 251.5.
        g.drawFittedText (row.name, juce::Rectangle<float> (34.0f, y, std::max (W - 96.0f, 0.0f), rowHeight).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.8f);

        juce::Path power;
        const float cx = W - 17.0f, cy = y + 19.5f;
        // Angles run clockwise from the top, so leaving out 0.7 radians at each end opens the ring
        // where the stem goes in.
        power.addCentredArc (cx, cy, 5.5f, 5.5f, 0.0f, 0.7f, juce::MathConstants<float>::twoPi - 0.7f, true);
        power.startNewSubPath (cx, y + 12.0f);
        power.lineTo (cx, y + 19.0f);
        g.setColour (row.bypassed ? (dark ? darkOff : visual::colour (Role::muted)) : accent);
        g.strokePath (power, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        const bool onRemove = hovered && insideRemoveButton (mouse.x, mouse.y, W, (int) k);
        g.setColour (onRemove ? accent : (hovered || selected ? muted : muted.withAlpha (0.55f)));
        g.drawLine (W - 48.5f, y + 14.5f, W - 39.5f, y + 23.5f, 1.5f);
        g.drawLine (W - 39.5f, y + 14.5f, W - 48.5f, y + 23.5f, 1.5f);
    }
    if (gap >= 0)
    {
        g.setColour (accent);
        g.fillRect (0.0f, dropLineY (gap, (int) shown.size()) - 1.0f, W, 2.0f);
    }
}
} // namespace marrowick::lab
