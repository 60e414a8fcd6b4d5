/*
 * Shows the effect types that match the search text as a list of cards and reports the chosen one
 * through onChoose. Text changes run applyFilter, which rebuilds the list of type ids and puts the
 * selection back on its first row; paint, clicks and Return all index that same list. Painting and
 * clicking share browserRowAt, so the row lit under the pointer is the one a click picks. Choosing
 * a row doesn't close the card; that is left to whoever set the callbacks.
 */
#include "lab/effects/LabFxBrowser.h"

#include "lab/channel/ChannelDrawings.h"
#include "lab/effects/EffectBrowserRules.h"
#include "model/EffectCatalogue.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;

LabFxBrowser::LabFxBrowser() : LabEffectsBrowserPanel ("ADD EFFECT")
{
    searchBox.setComponentID ("search");
    searchBox.setFont (visual::uiFont (14.0f));
    searchBox.setIndents (12, 0);
    // Without a top indent the line would hug the box's top edge: it sits in the middle instead.
    searchBox.setJustification (juce::Justification::centredLeft);
    searchBox.setTextToShowWhenEmpty ("Search effects (dynamics, filter, distortion...)", visual::colour (Role::muted));
    searchBox.onTextChange = [this] { applyFilter(); };
    searchBox.onReturnKey = [this] { chooseSelected(); };
    searchBox.onEscapeKey = [this] {
        if (onClose)
            onClose();
    };
    // Key listeners are asked before the focused box handles a key, so Up and Down reach the list
    // while the user goes on typing.
    searchBox.addKeyListener (this);
    addAndMakeVisible (searchBox);
    closeButton.setTooltip ("Close (Esc)");
    closeButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (true);
    // Fills the rows at once, so the list is complete before anything is typed.
    applyFilter();
}

LabFxBrowser::~LabFxBrowser()
{
    // The box keeps a plain pointer to this listener, so it is taken back before the members are
    // destroyed.
    searchBox.removeKeyListener (this);
}

void LabFxBrowser::openWithTitle (const juce::String& heading)
{
    title = heading;
    // The placeholder's colour is fixed when the text is set; setting it again on opening picks up
    // the current theme.
    searchBox.setTextToShowWhenEmpty ("Search effects (dynamics, filter, distortion...)", visual::colour (Role::muted));
    searchBox.clear();
    // Called outright and not left to onTextChange, so the selection returns to the top even when
    // the box was already empty.
    applyFilter();
}

void LabFxBrowser::focusSearch()
{
    searchBox.grabKeyboardFocus();
}

void LabFxBrowser::applyFilter()
{
    filtered = filterEffectTypes (searchBox.getText());
    // -1 stands for no selection and occurs when nothing matches; otherwise the first match is
    // selected, ready for Return.
    selectedIndex = filtered.empty() ? -1 : 0;
    repaint();
}

void LabFxBrowser::chooseSelected()
{
    // The range check makes Return do nothing when no effect matches.
    if (selectedIndex >= 0 && selectedIndex < (int) filtered.size() && onChoose)
        onChoose (filtered[(size_t) selectedIndex]);
}

bool LabFxBrowser::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const int rows = (int) filtered.size();
    if (key == juce::KeyPress::downKey || key == juce::KeyPress::upKey)
    {
        // Down steps by 1 and Up by -1; stepSelection gets the row count and settles what happens
        // at the ends.
        selectedIndex = stepSelection (selectedIndex, key == juce::KeyPress::downKey ? 1 : -1, rows);
        repaint();
        return true;
    }
    // Other keys are declined, so the search box still receives them as typing.
    return false;
}

void LabFxBrowser::mouseDown (const juce::MouseEvent& e)
{
    // A point on no row gives no index and is ignored. The selection stays where it was, since a
    // click chooses directly.
    if (const auto row = browserRowAt (e.position.x, e.position.y, (float) getWidth(), (int) filtered.size()))
        if (onChoose)
            onChoose (filtered[(size_t) *row]);
}

void LabFxBrowser::resized()
{
    searchBox.setBounds (20, 54, getWidth() - 40, 42);
    closeButton.setBounds (getWidth() - 54, 14, 36, 30);
}

void LabFxBrowser::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Path card;
    // The shadow's shape is inset 4 pixels, and the frame filled afterwards covers its middle, so
    // just the soft edge shows.
    card.addRectangle (4.0f, 4.0f, w - 8.0f, h - 8.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (0.22f), 30, { 0, 14 }).drawForPath (g, card);
    const juce::Rectangle<float> frame (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    g.setColour (visual::colour (Role::popup));
    g.fillRoundedRectangle (frame, 14.0f);
    g.setColour (visual::colour (Role::well));
    g.drawRoundedRectangle (frame, 14.0f, 1.0f);

    g.setFont (visual::uiFont (15.0f, juce::Font::bold));
    g.setColour (visual::colour (Role::ink));
    g.drawText (title, juce::Rectangle<float> (20.0f, 14.0f, std::max (w - 2.0f, 0.0f) - 80.0f, 30.0f),
                juce::Justification::centredLeft, true);
    const auto dot = juce::String::fromUTF8 (" \xc2\xb7 ");
    g.setFont (visual::monoFont (10.0f));
    g.setColour (visual::colour (Role::muted));
    g.drawText ("DROVELIN" + dot + "NATIVE AUDIO EFFECTS", juce::Rectangle<float> (20.0f, 106.0f, std::max (w - 2.0f, 0.0f) - 40.0f, 16.0f),
                juce::Justification::centredLeft, true);

    const auto mouse = getMouseXYRelative().toFloat();
    // true counts the child components as well, so the card still reads as hovered with the
    // pointer over the search box.
    const bool over = isMouseOver (true);
    for (size_t r = 0; r < filtered.size(); ++r)
    {
        const auto* t = findEffectType (filtered[r]);
        // An id without a catalogue entry is left blank, but its place still counts, so the rows
        // below keep the positions that browserRowAt expects.
        if (t == nullptr)
            continue;
        const float y = browserRowTop ((int) r);
        const bool hovered = over && browserRowAt (mouse.x, mouse.y, w, (int) filtered.size()) == std::optional<int> ((int) r);
        // The selected row and the hovered row can be lit at the same time.
        const bool lit = (int) r == selectedIndex || hovered;
        g.setColour (visual::colour (Role::raised));
        g.fillRoundedRectangle (20.0f, y, w - 40.0f, 56.0f, 8.0f);
        g.setColour (lit ? visual::colour (Role::orange) : visual::colour (Role::well));
        g.drawRoundedRectangle (20.5f, y + 0.5f, std::max (w - 41.0f, 0.0f), 55.0f, 8.0f, lit ? 1.4f : 1.0f);
        drawEffectIcon (g, t->id, { 32.0f, y, 26.0f, 56.0f }, visual::colour (Role::orange));
        g.setColour (visual::colour (Role::ink));
        g.setFont (visual::uiFont (13.5f, juce::Font::bold));
        g.drawText (t->name, juce::Rectangle<float> (72.0f, y, std::max (w - 92.0f, 0.0f), 30.8f), juce::Justification::bottomLeft, true);
        g.setColour (visual::colour (Role::muted));
        g.setFont (visual::uiFont (11.5f));
        // Name and description split the 56 pixel row into 30.8 and 25.2. The description stops
        // short of the plus sign: at a width of 400 it ends at 340 and the plus box starts at 344.
        g.drawText (t->category + dot + t->description, juce::Rectangle<float> (72.0f, y + 30.8f, std::max (w - 132.0f, 0.0f), 25.2f),
                    juce::Justification::topLeft, true);
        g.setColour (visual::colour (Role::orange));
        g.setFont (visual::uiFont (18.0f, juce::Font::bold));
        g.drawText ("+", juce::Rectangle<float> (w - 56.0f, y, 36.0f, 56.0f), juce::Justification::centred, false);
    }
    if (filtered.empty())
    {
        g.setColour (visual::colour (Role::muted));
        g.setFont (visual::uiFont (13.0f));
        g.drawText ("No effect matches.", juce::Rectangle<float> (20.0f, 128.0f, w - 40.0f, 56.0f), juce::Justification::centred, false);
    }
}
} // namespace marrowick::lab
