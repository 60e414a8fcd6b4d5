/*
 * Draws sound rows and reports what the user does with them. The class is its own list model, so
 * the JUCE list calls back into it for painting, clicks, Return and drags, and each of these looks
 * its row up through at(). The play and "+" signs are painted rather than being child buttons; a
 * click is matched to them by sourceRowHit from its position and the row's size.
 */
#include "lab/LabSourceList.h"

#include "lab/SourceRules.h"
#include "visual/Fonts.h"
#include "visual/Icons.h"
#include "visual/Palette.h"
#include "visual/PeakBars.h"

namespace marrowick::lab
{
using visual::colour;
using visual::Role;

LabSourceList::LabSourceList (const juce::String& emptyText) : empty (emptyText)
{
    setModel (this);
    setRowHeight (52);
    setWantsKeyboardFocus (true);
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
}

void LabSourceList::setItems (std::vector<SourceItem> items)
{
    shown = std::move (items);
    // Must follow the assignment, because the list asks getNumRows() again here. The repaint then
    // covers rows whose sound changed while the count did not.
    updateContent();
    repaint();
}

const SourceItem* LabSourceList::at (int row) const
{
    // Null for a row outside the list, which callers must test. The pointer holds only until
    // setItems replaces the vector.
    return row >= 0 && row < static_cast<int> (shown.size()) ? &shown[static_cast<size_t> (row)] : nullptr;
}

void LabSourceList::paintListBoxItem (int row, juce::Graphics& g, int w, int h, bool selected)
{
    const auto* item = at (row);
    if (item == nullptr)
        return;
    const float fw = static_cast<float> (w), fh = static_cast<float> (h);
    if (selected)
    {
        g.setColour (colour (Role::orange).withAlpha (0.1f));
        g.fillRoundedRectangle (2.0f, 2.0f, fw - 4.0f, fh - 4.0f, 8.0f);
    }
    const bool render = item->kind == SourceItem::projectRender;
    const juce::Rectangle<float> thumb (10.0f, (fh - 36.0f) / 2.0f, 36.0f, 36.0f);
    g.setColour (colour (render ? Role::orange : Role::stone));
    g.fillRoundedRectangle (thumb, 6.0f);
    // Without bound, loaded or non-empty peaks the thumbnail stays a plain square.
    if (getItemPeaks)
        if (const auto* peaks = getItemPeaks (*item); peaks != nullptr && ! peaks->empty())
            drawPeakBars (g, *peaks, { 18.0f, thumb.getY() + 11.0f, 20.0f, 14.0f },
                          render ? juce::Colour (0xFFFFFBF2) : colour (Role::onAccent), 11);

    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (13.0f, juce::Font::bold));
    // The text ends 24 pixels before the play button. In a row 400 wide it runs from 58 to 288,
    // play from 312 to 344 and "+" from 354 to 386.
    g.drawFittedText (item->title, { 58, 6, w - 170, h / 2 - 4 }, juce::Justification::bottomLeft, 1, 0.85f);
    g.setColour (colour (Role::muted));
    g.setFont (visual::uiFont (11.5f));
    // With no fileIsHere bound, an item counts as present.
    const bool here = fileIsHere ? fileIsHere (*item) : true;
    g.drawFittedText (sourceRowDetail (*item, here), { 58, h / 2 + 1, w - 170, h / 2 - 6 }, juce::Justification::topLeft, 1, 0.85f);

    const juce::Rectangle<float> play (fw - 88.0f, (fh - 32.0f) / 2.0f, 32.0f, 32.0f);
    const bool playing = isItemPreviewing && isItemPreviewing (*item);
    if (playing)
    {
        g.setColour (colour (Role::hair));
        g.drawRoundedRectangle (play.reduced (1.0f), 6.0f, 1.0f);
    }
    visual::drawIcon (g, playing ? "stop" : "play", play.withSizeKeepingCentre (20.0f, 20.0f), colour (Role::ink));
    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (20.0f));
    g.drawText ("+", juce::Rectangle<float> (fw - 46.0f, (fh - 32.0f) / 2.0f, 32.0f, 32.0f), juce::Justification::centred);
    g.setColour (colour (Role::hair));
    g.drawHorizontalLine (h - 1, 10.0f, fw - 10.0f);
}

void LabSourceList::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    const auto* item = at (row);
    if (item == nullptr)
        return;
    // The callback gets a copy because it may lead to setItems, which would destroy the item the
    // pointer refers to while it is still in use.
    const auto copy = *item;
    switch (sourceRowHit (e.getPosition(), getVisibleRowWidth(), getRowHeight()))
    {
        case RowHit::add: if (onInsertItem) onInsertItem (copy); break;
        case RowHit::play: if (onPreviewItem) onPreviewItem (copy); break;
        case RowHit::none: break;
    }
}

void LabSourceList::listBoxItemDoubleClicked (int row, const juce::MouseEvent& e)
{
    // A double click on the title inserts once: its first click hits neither sign, so only this
    // call reports the item.
    const auto* item = at (row);
    // The click before the double click has added it already when it was on "+".
    if (item == nullptr || sourceRowHit (e.getPosition(), getVisibleRowWidth(), getRowHeight()) == RowHit::add)
        return;
    if (onInsertItem)
        onInsertItem (SourceItem (*item));
}

void LabSourceList::returnKeyPressed (int row)
{
    // Return on no row, or on one that is gone, does nothing because at() gives null.
    if (const auto* item = at (row); item != nullptr && onInsertItem)
        onInsertItem (SourceItem (*item));
}

juce::String LabSourceList::getTooltipForRow (int)
{
    return "Play to audition, + or Enter to add as a new track at the playhead, or drag onto a track";
}

juce::var LabSourceList::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    // An empty value keeps the list from starting a drag. With several rows given, only the first
    // is carried.
    if (rows.isEmpty())
        return {};
    const auto* item = at (rows[0]);
    return item != nullptr ? juce::var (sourceDragText (*item)) : juce::var();
}

void LabSourceList::paintOverChildren (juce::Graphics& g)
{
    // Drawn over the children because the list's viewport covers the component's own painting.
    if (! shown.empty())
        return;
    g.setColour (colour (Role::muted));
    g.setFont (visual::uiFont (13.0f));
    g.drawFittedText (empty, getLocalBounds().reduced (20), juce::Justification::centred, 3);
}
} // namespace marrowick::lab
