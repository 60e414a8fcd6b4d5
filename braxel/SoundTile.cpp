/*
 * Draws one sound as a card and lets it be clicked like a button or dragged out as a sound id.
 * setSound is the one way state comes in; it stores the item, slot and borrowed peaks, and
 * paintButton works from those alone. artSquare fixes the geometry that both the painting and the
 * drag image use. The dragStarted flag links mouseDrag to mouseUp, so that one gesture is either a
 * drag or a click.
 */
#include "braxel/SoundTile.h"

#include "visual/PeakBars.h"
#include "braxel/SoundTileColour.h"
#include "braxel/workbench/LibraryListing.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick
{
namespace
{
constexpr int dragThreshold = 7;
const juce::Colour emptyDarkSquare { 0xff25292b };
const juce::Colour firstAccentWave { 0xfffffbf2 };
const juce::Colour otherWave { 0xff262625 };
} // namespace

SoundTile::SoundTile() : juce::Button ("Sound")
{
    setEnabled (false);
    setTitle ("Pending candidate");
}

void SoundTile::setSound (const std::optional<SoundItem>& sound, const std::vector<float>* newPeaks, bool isSelected,
                          int newSlot, bool isPending)
{
    // The workbench hands every tile its state on each refresh; only a change is drawn again.
    auto shown = sound.value_or (SoundItem {});
    // The peaks are compared by address, not by content: a vector refilled in place would not
    // cause a repaint. The caller must keep the vector alive for as long as the tile holds the
    // pointer.
    if (shown == item && newPeaks == peaks && isSelected == selected && newSlot == slot && isPending == pending)
        return;
    item = std::move (shown);
    peaks = newPeaks;
    selected = isSelected;
    slot = newSlot;
    pending = isPending;
    // A tile without a sound is disabled, so it takes no clicks; mouseDrag checks hasSound for
    // itself.
    setEnabled (hasSound());
    setTitle (hasSound() ? nameOf (item) : juce::String ("Pending candidate"));
    if (! hasSound())
        setTooltip ({});
    else
        setTooltip (peaks != nullptr ? item.title : item.title + " - Select to load its audio preview");
    repaint();
}

juce::Rectangle<float> SoundTile::artSquare() const
{
    const float h = (float) getHeight();
    // The height held back leaves room for the caption below. A result tile 150 high gets a side
    // of 108, ending at 117, with its letter from 128 to 146. A Library tile 160 high gets 102,
    // ending at 111, and its second line runs from 143 to 158.
    const float side = std::max (0.0f, slot >= 0 ? std::min (h - 42.0f, 122.0f) : std::min (h - 58.0f, 113.0f));
    return { (float) getWidth() / 2.0f - side / 2.0f, 9.0f, side, side };
}

juce::String soundTileDetail (const SoundItem& sound)
{
    // Five characters cover two digits before the point: 4 becomes 04.00, while 120 gives 120.00
    // and needs no padding.
    return juce::String (sound.duration, 2).paddedLeft ('0', 5) + " s" + (sound.channels == 2 ? " \xc2\xb7 STEREO" : "");
}

void SoundTile::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using visual::Role;
    const bool dark = visual::currentTheme() == visual::Theme::dark;
    auto square = artSquare();
    const auto base = hasSound() ? soundTileColour (item.artifactId, slot)
                                 : (dark ? emptyDarkSquare : visual::colour (Role::stone).withMultipliedAlpha (0.5f));
    // Hovering lifts the square by 2 pixels and pressing puts it back. The waveform and brackets
    // are placed from the moved square and go with it.
    if (highlighted && ! down)
        square.translate (0.0f, -2.0f);
    if (dark)
        g.setColour (base);
    else
        g.setGradientFill (juce::ColourGradient (base.brighter (0.025f), square.getTopLeft(), base.darker (0.025f),
                                                 square.getBottomRight(), false));
    g.fillRect (square);

    if (peaks != nullptr && hasSound())
    {
        const float s = square.getWidth();
        drawPeakBars (g, *peaks, { square.getX() + 0.14f * s, square.getY() + 0.235f * s, 0.72f * s, 0.53f * s },
                      slot == 0 ? firstAccentWave : otherWave, 35);
    }

    if (selected || hasKeyboardFocus (false))
    {
        g.setColour (visual::colour (Role::ink));
        const juce::PathStrokeType stroke (1.7f);
        const float top = square.getY() - 8.0f;
        for (const float side : { -1.0f, 1.0f })
        {
            // One corner bracket: an arm along the top, a rounded corner and an arm down the side.
            const float cornerX = side < 0 ? square.getX() - 8.0f : square.getRight() + 8.0f;
            juce::Path bracket;
            // The side factor mirrors the path. For the left bracket it is -1, so the arm starts
            // 17 pixels to the right of the corner and runs outwards to it.
            bracket.startNewSubPath (cornerX - side * 17.0f, top);
            bracket.lineTo (cornerX - side * 4.0f, top);
            bracket.quadraticTo (cornerX, top, cornerX, top + 4.0f);
            bracket.lineTo (cornerX, top + 16.0f);
            g.strokePath (bracket, stroke);
        }
    }

    // The square is asked for afresh here, without the hover lift, so the caption stays still
    // while the art moves.
    const float below = artSquare().getBottom();
    g.setColour (visual::colour (Role::ink));
    const juce::Rectangle<float> caption (1.0f, below + 11.0f, (float) getWidth() - 2.0f, 18.0f);
    if (slot >= 0)
    {
        g.setFont (visual::monoFont (12.0f, juce::Font::bold));
        g.drawText (juce::String::charToString ((juce::juce_wchar) ('A' + slot)), caption, juce::Justification::centred, true);
    }
    else if (hasSound())
    {
        g.setFont (visual::uiFont (12.0f, juce::Font::bold));
        g.drawText (nameOf (item), caption, juce::Justification::centred, true);
        g.setFont (visual::uiFont (10.5f));
        g.setColour (visual::colour (Role::muted));
        g.drawText (soundTileDetail (item), juce::Rectangle<float> (0.0f, below + 32.0f, (float) getWidth(), 15.0f),
                    juce::Justification::centred, true);
    }
    if (slot >= 0 && ! hasSound() && pending)
    {
        g.setColour (visual::colour (Role::muted));
        g.setFont (visual::monoFont (10.0f));
        g.drawText ("PENDING", square, juce::Justification::centred, false);
    }
}

void SoundTile::mouseDrag (const juce::MouseEvent& e)
{
    juce::Button::mouseDrag (e);
    if (! hasSound() || dragStarted || e.getDistanceFromDragStart() <= dragThreshold)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr || container->isDragAndDropActive())
        return;
    // Set before the drag begins, so further mouse moves of this gesture return early above and
    // mouseUp knows that the release belongs to a drag.
    dragStarted = true;
    const auto image = createComponentSnapshot (artSquare().getSmallestIntegerContainer(), true, 1.0f);
    container->startDragging (soundDragDescription (item.artifactId), this, juce::ScaledImage (image, 1.0), true);
}

void SoundTile::mouseUp (const juce::MouseEvent& e)
{
    if (dragStarted)
    {
        // The drag ends elsewhere; the release is not a click.
        dragStarted = false;
        // Button::mouseUp is skipped to suppress the click, so the pressed state it would have
        // ended must be reset by hand.
        setState (juce::Button::buttonNormal);
        return;
    }
    juce::Button::mouseUp (e);
}
} // namespace marrowick
