/*
 * Shows up to four candidate tiles and turns presses, drags and keys into callbacks, without
 * changing the candidates itself. Tile positions, the status line and hit testing come from the
 * shared shelf rules, so painting and the mouse handlers ask the same functions about the same
 * content and size. `selected` links the parts: a press or an arrow key sets it, painting
 * highlights it, Return inserts it and a drag carries it. It stays 0 when there are no candidates,
 * so code that indexes with it must first know that the list is not empty.
 */
#include "lab/LabReviewShelf.h"

#include "lab/SourceRules.h"
#include "visual/Fonts.h"
#include "visual/Icons.h"
#include "visual/Palette.h"
#include "visual/PeakBars.h"

namespace marrowick::lab
{
using visual::colour;
using visual::Role;

namespace
{
// The colour follows the tile's position, not the candidate, and pending is tested first so an
// unfinished tile looks the same at each position. Index 3 and above share the last colour.
juce::Colour discColour (int index, bool pending)
{
    const bool dark = visual::currentTheme() == visual::Theme::dark;
    const auto grey = juce::Colour (dark ? 0xFFB9BBB9 : 0xFFE3E1DD);
    if (pending)
        return dark ? juce::Colour (0xFF25292B) : grey.withAlpha (0.5f);
    switch (index)
    {
        case 0: return colour (Role::orange);
        case 1: return grey;
        case 2: return juce::Colour (0xFFFFD325);
        default: return juce::Colour (0xFFA7E1E4);
    }
}
} // namespace

LabReviewShelf::LabReviewShelf()
{
    setTitle ("Generated candidates");
    setHelpText ("Click to select, drag onto a track, or ADD AS TRACK");
    setWantsKeyboardFocus (true);
}

void LabReviewShelf::setContent (const ShelfContent& c)
{
    content = c;
    const int n = static_cast<int> (content.candidates.size());
    // The inner min can give -1 for an empty list, and the outer max lifts it back to 0. With tile
    // 3 selected and two new candidates the selection becomes 1.
    selected = std::max (0, std::min (selected, n - 1));
    repaint();
}

void LabReviewShelf::paint (juce::Graphics& g)
{
    const int W = getWidth();
    const float w = static_cast<float> (W);
    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (14.0f, juce::Font::bold));
    g.drawText ("NEW SOUNDS", juce::Rectangle<float> (0, 0, 140, 26), juce::Justification::centredLeft, true);
    g.setColour (colour (Role::muted));
    g.setFont (visual::monoFont (10.5f));
    // The prompt ends at W - 560, short of the status text, which starts at W - 532 while a job
    // runs and at W - 460 otherwise. On a narrow shelf the width stops shrinking at 40.
    g.drawFittedText (content.prompt, juce::Rectangle<int> (150, 0, std::max (40, W - 710), 26), juce::Justification::centredLeft, 1);

    const bool running = shelfJobRunning (content);
    const auto status = shelfStatus (content);
    // A running job moves the status 72 pixels further left to make room for CANCEL beside the
    // close box.
    const float R = running ? w - 100.0f : w - 28.0f;
    g.setColour (status.problem ? juce::Colour (0xFFA33B25) : colour (Role::muted));
    g.setFont (visual::uiFont (11.5f));
    g.drawFittedText (status.text, juce::Rectangle<float> (R - 432.0f, 0, 420, 26).toNearestInt(), juce::Justification::centredRight, 1, 0.8f);

    g.setColour (colour (Role::ink));
    g.setFont (visual::uiFont (16.0f));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xc3\x97")), shelfCloseBox (W), juce::Justification::centred);
    if (running)
    {
        g.setColour (colour (Role::orange));
        g.setFont (visual::uiFont (11.5f, juce::Font::bold));
        g.drawText ("CANCEL", shelfCancelBox (W), juce::Justification::centred);
    }

    // While a job runs all four places are drawn: with two candidates, A and B are real and C and
    // D pending. Once it has ended only the two remain.
    const int n = static_cast<int> (content.candidates.size());
    for (int i = 0; i < 4; ++i)
        if (i < n || running)
            paintTile (g, i, i < n);

    // The ring marks the tile that Return would insert. The count is tested because `selected` is
    // 0 even with no tiles.
    if (hasKeyboardFocus (false) && n > 0)
    {
        const auto t = shelfTile (selected, W, getHeight());
        g.setColour (colour (Role::orange).withAlpha (0.6f));
        g.drawRoundedRectangle (t.area.reduced (1.0f), 12.0f, 1.0f);
    }
}

void LabReviewShelf::paintTile (juce::Graphics& g, int i, bool candidate)
{
    const auto t = shelfTile (i, getWidth(), getHeight());
    const auto& a = t.area;
    const bool isSelected = candidate && i == selected;
    if (isSelected)
    {
        g.setColour (colour (Role::orange).withAlpha (0.07f));
        g.fillRoundedRectangle (a, 12.0f);
    }
    if (i > 0)
    {
        g.setColour (colour (Role::hair));
        g.drawVerticalLine (juce::roundToInt (a.getX() - 7.0f), 38.0f, a.getBottom() - 8.0f);
    }
    const float d = t.disc();
    const juce::Rectangle<float> disc (a.getX() + 10.0f, t.centreY - d / 2.0f, d, d);
    g.setColour (discColour (i, ! candidate));
    g.fillEllipse (disc);
    if (isSelected)
    {
        g.setColour (colour (Role::orange));
        g.drawEllipse (disc.expanded (3.0f), 2.0f);
    }
    // Null stands for a pending tile from here on; otherwise it points into `content` for the
    // length of this paint.
    const SourceItem* item = candidate ? &content.candidates[static_cast<size_t> (i)] : nullptr;
    // The peaks are asked for at each paint, so a tile whose peaks are missing or empty shows a
    // plain disc until a later repaint finds them. Their arrival has to be followed by a repaint
    // from outside.
    if (item != nullptr && peaksFor)
        if (const auto* peaks = peaksFor (*item); peaks != nullptr && ! peaks->empty())
            drawPeakBars (g, *peaks, { disc.getX() + 0.2f * d, disc.getY() + 0.28f * d, 0.6f * d, 0.44f * d },
                          i == 0 ? juce::Colour (0xFFFFFBF2) : juce::Colour (0xFF151514), 11);

    const float e = disc.getRight() + 10.0f;
    // A candidate gives up 186 pixels on the right to the play circle and the buttons; a pending
    // tile has neither and uses the full width. The text keeps at least 40 pixels on a tight tile.
    const float textRight = candidate ? t.right() - 186.0f : t.right();
    const float width = std::max (textRight - disc.getRight() - 14.0f, 40.0f);
    const float hh = a.getHeight();
    g.setColour (colour (Role::ink));
    g.setFont (visual::monoFont (15.0f, juce::Font::bold));
    g.drawText (juce::String::charToString (static_cast<juce::juce_wchar> ('A' + i)), juce::Rectangle<float> (e, 30.0f, width, hh - hh / 2.0f),
                juce::Justification::bottomLeft, true);
    g.setColour (colour (Role::muted));
    g.setFont (visual::uiFont (11.5f));
    g.drawText (item != nullptr ? juce::String (item->durationSeconds, 2) + " s" : juce::String ("PENDING"),
                juce::Rectangle<float> (e, t.centreY + 2.0f, width, a.getBottom() - t.centreY - 2.0f), juce::Justification::topLeft, true);
    if (item == nullptr)
        return;

    const juce::Rectangle<float> play (t.right() - 185.0f, t.centreY - 16.0f, 32.0f, 32.0f);
    g.setColour (colour (Role::hair));
    g.drawEllipse (play.reduced (0.5f), 1.0f);
    // With no isAuditioning bound the tile counts as stopped and shows the play icon.
    const bool playing = isAuditioning && isAuditioning (*item);
    visual::drawIcon (g, playing ? "stop" : "play", { t.right() - 179.0f, t.centreY - 10.0f, 20.0f, 20.0f }, colour (Role::ink));

    // These controls are only painted, not child components. Presses on them are resolved by
    // shelfHit, so moving a rectangle here has to be matched there.
    if (content.clipAi)
    {
        const auto replace = t.replaceButton(), track = t.replaceButton().translated (68.0f, 0.0f);
        g.setColour (colour (Role::orange));
        g.fillRoundedRectangle (replace, 8.0f);
        g.setColour (colour (Role::onAccent));
        g.setFont (visual::uiFont (11.0f, juce::Font::bold));
        g.drawText ("REPLACE", replace, juce::Justification::centred);
        g.setColour (colour (Role::button));
        g.fillRoundedRectangle (track, 8.0f);
        g.setColour (colour (Role::hair));
        g.drawRoundedRectangle (track.reduced (0.4f), 8.0f, 0.8f);
        g.setColour (colour (Role::ink));
        g.drawText ("+ TRACK", track, juce::Justification::centred);
    }
    else
    {
        const auto add = t.buttonRow();
        g.setColour (colour (Role::button));
        g.fillRoundedRectangle (add, 8.0f);
        g.setColour (colour (Role::hair));
        g.drawRoundedRectangle (add.reduced (0.4f), 8.0f, 0.8f);
        g.setColour (colour (Role::ink));
        g.setFont (visual::uiFont (11.5f, juce::Font::bold));
        g.drawText ("+ ADD AS TRACK", add, juce::Justification::centred);
    }
}

void LabReviewShelf::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;
    pressedAt = e.position;
    // Cleared before the early returns: after a press on close, cancel or empty space it stays -1,
    // which never equals `selected`, so mouseDrag cannot start a drag from it.
    pressedTile = -1;
    const auto hit = shelfHit (content, e.position, getWidth(), getHeight());
    const auto call = [] (const std::function<void()>& f) { if (f) f(); };
    switch (hit.action)
    {
        case ShelfAction::none: return;
        case ShelfAction::close: call (onClose); return;
        case ShelfAction::cancel: call (onCancelGeneration); return;
        default: break;
    }
    // The selection is set before a callback runs, so a handler that reads selectedTile() already
    // sees the pressed tile.
    selected = hit.tile;
    pressedTile = hit.tile;
    repaint();
    const auto& item = content.candidates[static_cast<size_t> (hit.tile)];
    const auto report = [&item] (const std::function<void (const SourceItem&)>& f) { if (f) f (item); };
    if (hit.action == ShelfAction::audition)
        report (onAudition);
    else if (hit.action == ShelfAction::replace)
        report (onReplace);
    else if (hit.action == ShelfAction::insert)
        report (onInsert);
}

void LabReviewShelf::mouseDrag (const juce::MouseEvent& e)
{
    if (dragStarted || e.position.getDistanceFrom (pressedAt) <= 5.0f)
        return;
    // An arrow key pressed while the button is held can move the selection off the pressed tile,
    // and then no drag starts. Whether the place allows dragging is judged by where the press
    // began, not by where the pointer is now.
    if (pressedTile != selected || ! shelfDragMayStart (content, selected, pressedAt, getWidth(), getHeight()))
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || container->isDragAndDropActive())
        return;
    // Set only when the drag really starts, so a move turned away above can be tried again by the
    // next one.
    dragStarted = true;
    const auto area = shelfTile (selected, getWidth(), getHeight()).area.toNearestInt();
    container->startDragging (sourceDragText (content.candidates[static_cast<size_t> (selected)]), this,
                              juce::ScaledImage (createComponentSnapshot (area, true, 1.0f)), true);
}

bool LabReviewShelf::keyPressed (const juce::KeyPress& key)
{
    const int n = static_cast<int> (content.candidates.size());
    // With nothing to select the key is left unhandled and can go on to the parent.
    if (n == 0)
        return false;
    if (key == juce::KeyPress::returnKey)
    {
        // Return counts as handled even when onInsert is not bound.
        if (selected >= 0 && onInsert)
            onInsert (content.candidates[static_cast<size_t> (selected)]);
        return true;
    }
    if (key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey)
    {
        // The selection stops at the ends and does not wrap: right on the last of four tiles stays
        // at 3.
        selected = juce::jlimit (0, n - 1, selected + (key == juce::KeyPress::leftKey ? -1 : 1));
        repaint();
        return true;
    }
    return false;
}
} // namespace marrowick::lab
