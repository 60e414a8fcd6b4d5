/*
 * Paints a card with three lines of text above two buttons, whose clicks go out through onBrowse
 * and onReconnect. setEngineState stores two flags and asks for a repaint, which words the engine
 * line from them.
 */
#include "braxel/P0QuickStart.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick
{
namespace
{
using visual::colour;
using visual::Role;
} // namespace

P0QuickStart::P0QuickStart()
{
    setTitle ("Make your first sound");
    addAndMakeVisible (browseButton);
    addAndMakeVisible (reconnectButton);
    // The callback is looked up at the click, so it can be set after construction; while it is
    // empty a click does nothing.
    browseButton.onClick = [this] {
        if (onBrowse)
            onBrowse();
    };
    reconnectButton.onClick = [this] {
        if (onReconnect)
            onReconnect();
    };
}

void P0QuickStart::setEngineState (bool isReady, bool isConnected)
{
    ready = isReady;
    connected = isConnected;
    repaint();
}

juce::String P0QuickStart::engineText (bool isReady, bool isConnected)
{
    // Ready wins over the connection flag, which only counts while the engine is not ready.
    if (isReady)
        return "1   Sound engine ready";
    return isConnected ? "1   Sound engine loading" : "1   Sound engine not connected - check setup and reconnect";
}

void P0QuickStart::resized()
{
    auto content = getLocalBounds().reduced (22);
    const auto row = content.removeFromBottom (std::min (content.getHeight(), 32));
    // Reconnect takes its width first and browse gets what is left: a 200 px row gives 105 and 95,
    // a 320 px row 105 and 190 with a 25 px gap.
    const auto reconnectWidth = std::min (row.getWidth(), 105);
    reconnectButton.setBounds (row.withWidth (reconnectWidth));
    const auto browseWidth = std::min (row.getWidth() - reconnectWidth, 190);
    browseButton.setBounds (row.withTrimmedLeft (row.getWidth() - browseWidth));
}

void P0QuickStart::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (colour (Role::card));
    g.fillRoundedRectangle (bounds, 10.0f);
    g.setColour (colour (Role::hair));
    g.drawRoundedRectangle (bounds, 10.0f, 1.0f);

    struct Row
    {
        int height;
        float size;
        juce::String text;
    };
    // The rows take 75 px and the buttons 32, so with both 22 px margins the card needs a height
    // of 151 to keep them apart.
    const Row rows[] { { 26, 17.0f, "MAKE YOUR FIRST SOUND" },
                       { 25, 13.0f, engineText (ready, connected) },
                       { 24, 13.0f, "2   Create a sound, listen and keep it" } };
    auto remaining = getLocalBounds().reduced (22);
    g.setColour (colour (Role::ink));
    for (const auto& row : rows)
    {
        // On a low card the rows shrink to the height left, down to nothing.
        const auto area = remaining.removeFromTop (std::min (row.height, remaining.getHeight()));
        g.setFont (visual::uiFont (row.size, juce::Font::bold));
        g.drawFittedText (row.text, area, juce::Justification::centredLeft, row.height <= 30 ? 1 : 2, 1.0f);
    }
}
} // namespace marrowick
