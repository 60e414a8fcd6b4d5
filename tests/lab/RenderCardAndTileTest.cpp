// The render card's geometry and gestures, and the drag tile's drag, without a window.
#include "SyntheticMouse.h"

#include "lab/LabDragTile.h"
#include "lab/LabRenderCard.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;
using qvtest::timeline::SyntheticMouse;

TEST (RenderCard, ButtonsFromTheRightAtTheirWidthsAndHeights)
{
    struct Case
    {
        int width, height;
        bool narrow;
        juce::Rectangle<int> add, send, library, reveal;
    };
    // The buttons are laid out from the right with a 10 pixel margin and 6 pixel gaps: at width
    // 640 the last one ends at 630 and starts at 554, so its neighbour ends at 548. They are 36
    // high and centred, which gives a top of 7 at height 50 and 12 at height 60; a card 30 high
    // leaves 20, with 5 above and below. Widths 639 and 640 are the two sides of the narrow
    // switch.
    const Case cases[] = {
        { 640, 50, false, { 146, 7, 150, 36 }, { 302, 7, 128, 36 }, { 436, 7, 112, 36 }, { 554, 7, 76, 36 } },
        { 639, 50, true, { 347, 7, 74, 36 }, { 427, 7, 66, 36 }, { 499, 7, 70, 36 }, { 575, 7, 54, 36 } },
        { 800, 30, false, { 306, 5, 150, 20 }, { 462, 5, 128, 20 }, { 596, 5, 112, 20 }, { 714, 5, 76, 20 } },
        { 800, 60, false, { 306, 12, 150, 36 }, { 462, 12, 128, 36 }, { 596, 12, 112, 36 }, { 714, 12, 76, 36 } },
    };

    for (const auto& c : cases)
    {
        const auto g = renderCardGeometry (c.width, c.height);
        const auto at = juce::String (c.width) + " x " + juce::String (c.height);
        EXPECT_EQ (g.narrow, c.narrow) << at;
        EXPECT_EQ (g.add, c.add) << at;
        EXPECT_EQ (g.send, c.send) << at;
        EXPECT_EQ (g.library, c.library) << at;
        EXPECT_EQ (g.reveal, c.reveal) << at;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    LabRenderCard card;
    // The narrow size comes first, so one more pixel of width must bring the long labels back on
    // the same card.
    card.setSize (639, 50);
    EXPECT_EQ (card.addButton.getButtonText(), "+ TRACK");
    EXPECT_EQ (card.sendButton.getButtonText(), "BRAXEL");
    EXPECT_EQ (card.libraryButton.getButtonText(), "LIBRARY");
    EXPECT_EQ (card.revealButton.getButtonText(), "SHOW");
    card.setSize (640, 50);
    EXPECT_EQ (card.addButton.getButtonText(), "+ ADD AS TRACK");
    EXPECT_EQ (card.revealButton.getButtonText(), "REVEAL");
    EXPECT_EQ (card.addButton.getComponentID(), "mode");
    EXPECT_EQ (card.sendButton.getComponentID(), "tool");
}

TEST (RenderCard, ButtonsAndTheRightButtonReachTheCallbacks)
{
    juce::ScopedJuceInitialiser_GUI gui;
    LabRenderCard card;
    card.setSize (640, 50);
    juce::StringArray heard;
    card.onAddToProject = [&] { heard.add ("add"); };
    card.onSendToBraxel = [&] { heard.add ("send"); };
    card.onBounceToLibrary = [&] { heard.add ("library"); };
    card.onReveal = [&] { heard.add ("reveal"); };
    card.onCircleMenu = [&] (juce::Point<int>) { heard.add ("menu"); };
    for (auto* b : { &card.addButton, &card.sendButton, &card.libraryButton, &card.revealButton })
        b->triggerClick();
    // triggerClick only posts the click, so the callbacks run while messages are pumped. Doing
    // this before the mouse events keeps the order in the list fixed.
    qvtest::pumpMessagesFor (std::chrono::milliseconds (30));
    SyntheticMouse mouse (card);
    mouse.press ({ 20.0f, 20.0f });
    card.mouseDown (mouse.event ({ 20.0f, 20.0f }, juce::ModifierKeys::rightButtonModifier, false));
    EXPECT_EQ (heard.joinIntoString (" "), "add send library reveal menu");
    // No render was given to this card, so it shows zero length and the floor of -120 dBFS.
    EXPECT_EQ (card.detailsText(), juce::String (juce::CharPointer_UTF8 ("0:00.000 \xc2\xb7 peak -120.0 dBFS")));
}

// The tile's drag starts past 5 pixels, once, and only with a file that is there and not rendering.
TEST (DragTile, ADragStartsPastFivePixelsOnceWithAReadyFile)
{
    juce::ScopedJuceInitialiser_GUI gui;
    qvtest::TempDir temp;
    LabDragTile::Body body;
    int started = 0;
    std::function<void()> ended;
    body.onDragOut = [&] (const juce::StringArray& files, std::function<void()> done) {
        EXPECT_EQ (files, juce::StringArray (body.file.getFullPathName()));
        ++started;
        // Kept instead of called, so the drag stays open until the test ends it.
        ended = std::move (done);
        return true;
    };
    SyntheticMouse mouse (body);
    // Each call is a new press at x = 100 and a single move, so the distance starts from zero
    // every time and does not add up over the calls.
    const auto dragBy = [&] (float dx) {
        mouse.press ({ 100.0f, 30.0f });
        mouse.drag ({ 100.0f + dx, 30.0f });
    };

    // 20 pixels is well past the threshold, so only the missing file can hold this drag back, and
    // only the rendering flag the next one.
    body.file = temp.file().getChildFile ("missing.wav");
    dragBy (20.0f);
    EXPECT_EQ (started, 0) << "no file";

    body.file = temp.file().getChildFile ("sound.wav");
    ASSERT_TRUE (body.file.replaceWithText ("RIFF"));
    body.rendering = true;
    dragBy (20.0f);
    EXPECT_EQ (started, 0) << "still rendering";

    body.rendering = false;
    dragBy (5.0f);
    EXPECT_EQ (started, 0) << "5 pixels";
    dragBy (6.0f);
    EXPECT_EQ (started, 1);
    EXPECT_TRUE (body.dragging);
    dragBy (30.0f);
    EXPECT_EQ (started, 1) << "one drag at a time";
    // Ending the drag clears the flag that blocked the second start, so the next move may start a
    // drag again.
    ended();
    EXPECT_FALSE (body.dragging);
    dragBy (30.0f);
    EXPECT_EQ (started, 2);
}
