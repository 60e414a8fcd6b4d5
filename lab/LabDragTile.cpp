/*
 * Paints the sound tile and turns a mouse drag on it into a file drag through the onDragOut hook.
 * The rendering and dragging flags hold back a new drag while the file is being made or an earlier
 * drag is still running. The window shows the body without owning it, so the two are separated
 * before destruction.
 */
#include "lab/LabDragTile.h"

#include "lab/channel/ChannelDrawings.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;

LabDragTile::Body::Body()
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setTooltip ("Drag this sound into an audio workstation, a file manager or any app (a copy; nothing moves)");
    colour = visual::colour (Role::orange);
    setSize (320, 76);
}

void LabDragTile::Body::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.fillAll (visual::colour (Role::paper));
    // A square with a 10 px margin: at the height of 76 it is 56 px wide, and the text starts at
    // 78.
    const juce::Rectangle<float> swatch (10.0f, 10.0f, h - 20.0f, h - 20.0f);
    g.setColour (rendering ? colour.withAlpha (0.4f) : colour);
    g.fillRect (swatch);
    drawTrackGlyph (g, swatch, trackGlyphInk(), TrackGlyphStyle::centred());
    g.setColour (visual::colour (Role::ink));
    g.setFont (visual::uiFont (13.0f, juce::Font::bold));
    g.drawFittedText (title, { (int) (h + 2.0f), 12, (int) (w - h - 10.0f), 24 }, juce::Justification::centredLeft, 1, 0.8f);
    g.setColour (visual::colour (Role::muted));
    g.setFont (visual::monoFont (10.0f));
    g.drawText (detailText(), juce::Rectangle<float> (h + 2.0f, 38.0f, w - h - 10.0f, 20.0f), juce::Justification::centredLeft, true);
}

void LabDragTile::Body::mouseDrag (const juce::MouseEvent& e)
{
    // Movement of up to 5 px still counts as a click. The file is checked at drag time, since it
    // can disappear while the tile is open.
    if (rendering || dragging || e.getDistanceFromDragStart() <= 5 || ! file.existsAsFile() || ! onDragOut)
        return;
    // Set before the call, so an end reported from inside onDragOut is not overwritten afterwards.
    // When no drag starts, the flag is taken back below.
    dragging = true;
    const juce::Component::SafePointer<Body> safe (this);
    if (! onDragOut (juce::StringArray (file.getFullPathName()), [safe] {
            if (safe != nullptr)
                safe->dragging = false;
        }))
        dragging = false;
}

LabDragTile::LabDragTile() : juce::DocumentWindow ("Drag out", visual::colour (Role::paper), juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (true);
    setAlwaysOnTop (true);
    setResizable (false, false);
    setContentNonOwned (&body, true);
}

LabDragTile::~LabDragTile()
{
    // The body is a member and is destroyed before the window's base class, so it is detached
    // while both still exist.
    clearContentComponent();
}

void LabDragTile::showBeside (juce::Point<int> topRight)
{
    // A visible tile stays where the user moved it. For a hidden one 320 px wide, the point (1000,
    // 100) gives left 640 and top 140.
    if (! isVisible())
        setTopLeftPosition (topRight.x - 40 - getWidth(), topRight.y + 40);
    setVisible (true);
    toFront (false);
}
} // namespace marrowick::lab
