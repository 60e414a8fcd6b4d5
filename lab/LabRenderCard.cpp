/*
 * Places a render's buttons, text and drag image from one geometry function, so the button bounds,
 * the width left for the text and the edge of the dragged picture agree. The public fields are
 * read when the card paints or a drag begins, and nothing here watches them, so a writer must also
 * call repaint(). Button clicks and right presses leave through optional callbacks; a left drag is
 * handled here and starts a JUCE drag with the file's path in its description.
 */
#include "lab/LabRenderCard.h"

#include "core/ValueText.h"
#include "lab/RenderCardWaveform.h"
#include "lab/TimelineDrops.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
namespace
{
using visual::Role;

struct ButtonText
{
    const char* wide;
    const char* narrow;
    const char* id;
    const char* tooltip;
};

// The order is add, send, library, reveal. The constructor and resized() index this table in step
// with their own button arrays, so a reordering has to be made in all of them.
constexpr ButtonText texts[] = {
    { "+ ADD AS TRACK", "+ TRACK", "mode",
      "Add this render as a new track at its start time (bounce in place). Mute the source tracks to hear it alone." },
    { "SEND TO BRAXEL", "BRAXEL", "tool", "Open BRAXEL with this render as the source (Variation, Inpaint or Continue)" },
    { "TO LIBRARY", "LIBRARY", "tool", "Keep this render as a Library sound (with where it came from); PLAY and BRAXEL can use it" },
    { "REVEAL", "SHOW", "tool", "Show the render in its folder" },
};

const juce::Colour barsColour { 0xFFFFFBF2u };
} // namespace

RenderCardGeometry renderCardGeometry (int W, int H)
{
    RenderCardGeometry g;
    g.narrow = W < 640;
    const int b = std::min (H - 10, 36);
    const int y = (H - b) / 2;
    const int revealW = g.narrow ? 54 : 76, libraryW = g.narrow ? 70 : 112, sendW = g.narrow ? 66 : 128, addW = g.narrow ? 74 : 150;
    // Each button is placed from the left edge of the one to its right. At 800 x 56 the buttons
    // are 36 high at y = 10, with reveal at x = 714, library at 596, send at 462 and add at 306.
    // At 639 wide the narrow widths apply, at 640 the wide ones.
    g.reveal = { W - 10 - revealW, y, revealW, b };
    g.library = { g.reveal.getX() - 6 - libraryW, y, libraryW, b };
    g.send = { g.library.getX() - 6 - sendW, y, sendW, b };
    g.add = { g.send.getX() - 6 - addW, y, addW, b };
    return g;
}

LabRenderCard::LabRenderCard()
{
    setTitle ("Latest render");
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setTooltip ("Drag onto a track or an empty spot to place it there; drag out of the app for the WAV file");
    juce::TextButton* buttons[] = { &addButton, &sendButton, &libraryButton, &revealButton };
    for (size_t i = 0; i < 4; ++i)
    {
        auto& b = *buttons[i];
        b.setButtonText (texts[i].wide);
        b.setComponentID (texts[i].id);
        b.setName (texts[i].id);
        b.setTooltip (texts[i].tooltip);
        // Pressing a card button leaves the keyboard focus where it was, so the keys of the
        // focused component keep working.
        b.setMouseClickGrabsKeyboardFocus (false);
        b.setWantsKeyboardFocus (false);
        addAndMakeVisible (b);
    }
    // Takes the callback by reference and tests it at the click, so the owner may bind or replace
    // it after construction, and an unbound one does nothing.
    const auto call = [] (const std::function<void()>& f) {
        if (f)
            f();
    };
    addButton.onClick = [this, call] { call (onAddToProject); };
    sendButton.onClick = [this, call] { call (onSendToBraxel); };
    libraryButton.onClick = [this, call] { call (onBounceToLibrary); };
    revealButton.onClick = [this, call] { call (onReveal); };
}

juce::String LabRenderCard::detailsText() const
{
    // A sample rate of zero or below is passed on as 1, so the time conversion is not handed a
    // zero rate.
    auto text = formatTime (lengthFrames, std::max (1, sampleRate), false) + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 peak "))
                + juce::String (peakDb, 1) + " dBFS";
    if (overFullScale)
        text << juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 OVER 0 dBFS"));
    return text;
}

void LabRenderCard::resized()
{
    const auto g = renderCardGeometry (getWidth(), getHeight());
    juce::TextButton* buttons[] = { &addButton, &sendButton, &libraryButton, &revealButton };
    const juce::Rectangle<int> areas[] = { g.add, g.send, g.library, g.reveal };
    for (size_t i = 0; i < 4; ++i)
    {
        buttons[i]->setButtonText (g.narrow ? texts[i].narrow : texts[i].wide);
        buttons[i]->setBounds (areas[i]);
    }
}

void LabRenderCard::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The disc's diameter leaves 7 pixels above and below: a card 56 high gets a disc of 42, and
    // the waveform box inside it is 25.2 wide.
    const auto f = h - 14.0f;
    g.setColour (visual::colour (Role::card));
    g.fillRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 10.0f);
    g.setColour (visual::colour (Role::hair));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 10.0f, 1.0f);

    g.setColour (visual::colour (Role::orange));
    g.fillEllipse (8.0f, 7.0f, f, f);
    paintPeakBars (g, peaks, { 8.0f + 0.2f * f, 7.0f + 0.28f * f, 0.6f * f, 0.44f * f }, barsColour, 13);

    const auto xa = (float) renderCardGeometry (getWidth(), getHeight()).add.getX();
    // The text starts at f + 20 and ends 8 pixels before the add button. At 800 x 56 that is 306 -
    // 42 - 28 = 236 pixels, from x = 62 to 298.
    const auto textWidth = (int) (xa - f - 28.0f);
    g.setColour (visual::colour (Role::ink));
    g.setFont (visual::uiFont (13.0f, juce::Font::bold));
    g.drawFittedText (name, { (int) (f + 20.0f), 6, textWidth, (int) (h / 2.0f - 4.0f) }, juce::Justification::bottomLeft, 1, 0.8f);
    g.setColour (overFullScale ? visual::colour (Role::alert) : visual::colour (Role::muted));
    g.setFont (visual::uiFont (11.5f));
    g.drawFittedText (detailsText(), { (int) (f + 20.0f), (int) (h / 2.0f + 1.0f), textWidth, (int) (h / 2.0f - 6.0f) },
                      juce::Justification::topLeft, 1, 0.8f);
}

void LabRenderCard::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onCircleMenu)
        onCircleMenu (e.getScreenPosition());
}

void LabRenderCard::mouseDrag (const juce::MouseEvent& e)
{
    // A right press belongs to the circle menu, a move under 6 pixels still counts as a click, and
    // without a render there is no path to carry.
    if (e.mods.isRightButtonDown() || e.getDistanceFromDragStart() < 6 || renderFile == juce::File())
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // Drag events keep arriving while the mouse moves, so a drag already under way must not be
    // started again.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    // The picture stops where the buttons begin. Below 292 pixels wide the add button's x is
    // negative, and the floor of 1 keeps the snapshot area from being empty.
    const auto right = std::min (renderCardGeometry (getWidth(), getHeight()).add.getX(), getWidth());
    const auto image = createComponentSnapshot ({ 0, 0, std::max (1, right), getHeight() }, true, 1.0f);
    container->startDragging (timeline::fileDragPrefix + renderFile.getFullPathName(), this, juce::ScaledImage (image), true);
}
} // namespace marrowick::lab
