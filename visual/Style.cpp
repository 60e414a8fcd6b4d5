/*
 * Paints buttons, toggles, combo boxes, pop-up menus, text editors and sliders for the framework.
 * A button's component name is its style key: the background and text methods both derive the kind
 * from it and combine that with the toggle, enabled, hover and pressed state. The names of combo
 * boxes and editors likewise switch their frames. Paint methods read the current palette at each
 * call, so a repaint is enough for them after a theme switch, while the colour ids set in the
 * constructor are a snapshot that must be applied again.
 */
#include "visual/Style.h"

#include "visual/ButtonLook.h"
#include "visual/Fonts.h"
#include "visual/Icons.h"
#include "visual/PaletteColourIds.h"

namespace marrowick::visual
{
namespace
{
// The order of the values must match ButtonState.
ButtonState stateOf (const juce::Button& button, bool over, bool down)
{
    return { button.getToggleState(), button.isEnabled(), over, down };
}

// Insets by half a pixel so that a thin stroke centred on the edge is not cut off by the
// component. A 100 x 30 button gives 99 x 29 at (0.5, 0.5), and sizes below one pixel give 0
// instead of a negative width.
juce::Rectangle<float> plateBounds (const juce::Component& c)
{
    auto b = c.getLocalBounds().toFloat();
    return { b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f), juce::jmax (0.0f, b.getHeight() - 1.0f) };
}
} // namespace

Style::Style()
{
    setDefaultSansSerifTypefaceName (uiFontFamily);
    applyPaletteToColourIds (*this);
}

void Style::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool over, bool down)
{
    const auto name = button.getName();
    const auto kind = buttonKindOf (name);
    const auto state = stateOf (button, over, down);
    const auto& palette = currentPalette();
    const auto b = plateBounds (button);
    const bool focused = button.hasKeyboardFocus (true);

    if (kind == ButtonKind::round)
    {
        // The shorter side sets the diameter, so the button stays a circle in a box that is not
        // square.
        const auto d = juce::jmin (b.getWidth(), b.getHeight());
        const auto circle = juce::Rectangle<float> (d, d).withCentre (b.getCentre());
        g.setColour (roundToggleFill (name, state, palette));
        g.fillEllipse (circle);
        if (focused)
        {
            g.setColour (palette[Role::orange]);
            g.drawEllipse (circle.reduced (1.0f), 1.2f);
        }
        // Leaves early because the round kind has drawn its own focus ring and must not get the
        // general one below.
        return;
    }

    // These kinds have no plate and stay bare at rest. The toggled test comes first, so a selected
    // grid or list button keeps its orange fill under the pointer.
    if (kind == ButtonKind::icon || kind == ButtonKind::engine || kind == ButtonKind::text || kind == ButtonKind::tool)
    {
        if ((name == "icon:grid" || name == "icon:list") && state.toggled)
        {
            g.setColour (palette[Role::orange]);
            g.fillRoundedRectangle (b, 6.0f);
        }
        else if (over && state.enabled)
        {
            g.setColour (withAlphaFraction (palette[Role::ink], 0.04));
            g.fillRoundedRectangle (b, 7.0f);
        }
    }
    else
    {
        const auto plate = buttonPlate (name, state, palette, currentTheme());
        g.setColour (plate.fill);
        if (plate.ellipse)
            g.fillEllipse (b);
        else
            g.fillRoundedRectangle (b, plate.corner);
        g.setColour (plate.outline);
        g.drawRoundedRectangle (b, 8.0f, 0.8f);
    }

    // Drawn last, and 2 pixels inside the plate, so that the fill does not cover the ring.
    if (focused)
    {
        const auto ring = b.reduced (2.0f);
        g.setColour (palette[Role::orange]);
        if (name == "transport-circle")
            g.drawEllipse (ring, 1.5f);
        else
            g.drawRoundedRectangle (ring, 7.0f, 1.5f);
    }
}

void Style::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down)
{
    const auto name = button.getName();
    const auto kind = buttonKindOf (name);
    const auto state = stateOf (button, over, down);
    const auto& palette = currentPalette();
    const auto bounds = button.getLocalBounds().toFloat();
    const auto text = drawableText (button.getButtonText());

    if (kind == ButtonKind::round)
    {
        g.setFont (uiFont (11.0f, juce::Font::bold));
        g.setColour (roundToggleText (state, palette));
        g.drawText (text, bounds, juce::Justification::centred, false);
        return;
    }

    const auto base = buttonTextColour (name, state, palette);
    // For the kinds drawn as a bare icon the label is not painted, and the return ends the method.
    if (kind == ButtonKind::icon)
        return drawIcon (g, iconNameOf (name), bounds, base);
    if (kind == ButtonKind::dark)
        return drawIcon (g, iconNameOf (name), bounds, state.toggled ? palette[Role::orange] : base);
    // The icon follows the label: exactly "Pause" shows the pause icon and any other text shows
    // play, so changing the wording of the label changes the icon too.
    if (kind == ButtonKind::transport)
        return drawIcon (g, text == "Pause" ? "pause" : "play", bounds, palette[Role::onAccent]);
    if (kind == ButtonKind::engine)
    {
        g.setFont (monoFont (10.0f));
        g.setColour (palette[Role::muted]);
        g.drawText (text, bounds, juce::Justification::centredRight, true);
        return;
    }

    const bool bold = kind == ButtonKind::nav || kind == ButtonKind::primary || kind == ButtonKind::mode || kind == ButtonKind::tool;
    // Navigation and mode buttons use 13, tools 12 and the rest 11.5.
    const auto size = (kind == ButtonKind::nav || kind == ButtonKind::mode) ? 13.0f : kind == ButtonKind::tool ? 12.0f : 11.5f;
    const auto font = uiFont (size, bold ? juce::Font::bold : juce::Font::plain);
    g.setFont (font);
    g.setColour (base);

    if (kind == ButtonKind::nav)
    {
        // Any label other than the three tested gets the library icon, so a new navigation button
        // needs its own case here.
        const auto icon = text == "PLAY" ? "play" : text == "BRAXEL" ? "braxel" : text == "LAB" ? "lab" : "library";
        // The icon covers 47 to 27 pixels left of the centre, and the text is shifted right by 12
        // to balance it. Colour and font are set again so that the text does not depend on what
        // the icon drawing leaves in the context.
        drawIcon (g, icon, { bounds.getCentreX() - 47.0f, bounds.getCentreY() - 10.0f, 20.0f, 20.0f }, base);
        g.setColour (base);
        g.setFont (font);
        g.drawText (text, bounds.translated (12.0f, 0.0f), juce::Justification::centred, false);
        return;
    }
    // A trailing " v" on a tool label stands for a drop-down mark: it is cut off and a chevron is
    // drawn in its place.
    if (kind == ButtonKind::tool && text.endsWith (" v"))
    {
        const auto label = text.dropLastCharacters (2);
        const auto width = font.getStringWidthFloat (label);
        // Centres label and chevron as one block, with 14 pixels for the chevron. A 60 pixel label
        // in a 100 pixel button starts at 13, and the chevron is centred at 82.
        const auto start = bounds.getCentreX() - (width + 14.0f) / 2.0f;
        g.drawText (label, juce::Rectangle<float> (start, bounds.getY(), width + 2.0f, bounds.getHeight()),
                    juce::Justification::centredLeft, false);
        drawChevron (g, { start + width + 9.0f, bounds.getCentreY() }, base, 3.5f);
        return;
    }
    if (kind == ButtonKind::primary)
    {
        // Trimming 20 pixels moves the centred text 10 to the left, away from the arrow that
        // covers 30 to 14 pixels from the right edge.
        g.drawText (text, bounds.withTrimmedRight (20.0f), juce::Justification::centred, false);
        drawIcon (g, "arrow", { bounds.getRight() - 30.0f, bounds.getCentreY() - 8.0f, 16.0f, 16.0f }, base);
        return;
    }
    // Remaining labels are squeezed horizontally before they are shortened. Tools get more room
    // but may shrink only to 0.8, the others to 0.7.
    const int inset = kind == ButtonKind::tool ? 1 : 7;
    const auto minimumScale = kind == ButtonKind::tool ? 0.8f : 0.7f;
    g.drawFittedText (text, button.getLocalBounds().reduced (inset, 0), juce::Justification::centred, 1, minimumScale);
}

void Style::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool over, bool)
{
    const auto& palette = currentPalette();
    const bool on = button.getToggleState();
    const bool enabled = button.isEnabled();
    const auto cy = static_cast<float> (button.getHeight()) / 2.0f;

    // The switch has a fixed size whatever the button's width. Its track runs from x = 1 to 36 and
    // the knob covers 4 to 18 when off and 19 to 33 when on, which leaves 3 pixels at either end.
    auto track = on ? palette[Role::orange] : palette[Role::switchTrack];
    if (! enabled)
        track = withAlphaFraction (track, 0.45);
    g.setColour (track);
    g.fillRoundedRectangle (1.0f, cy - 10.0f, 35.0f, 20.0f, 10.0f);
    g.setColour (palette[Role::switchKnob]);
    g.fillEllipse (on ? 19.0f : 4.0f, cy - 7.0f, 14.0f, 14.0f);

    g.setFont (uiFont (13.0f, juce::Font::bold));
    g.setColour (withAlphaFraction (palette[Role::ink], enabled ? 1.0 : 0.4));
    // The label starts 10 pixels after the track; the clamp avoids a negative width in a button
    // narrower than 46.
    g.drawText (button.getButtonText(), juce::Rectangle<int> (46, 0, juce::jmax (0, button.getWidth() - 46), button.getHeight()),
                juce::Justification::centredLeft, true);

    // Focus outlines even a disabled switch, while hovering does so only for an enabled one.
    if (button.hasKeyboardFocus (true) || (over && enabled))
    {
        g.setColour (palette[Role::orange]);
        g.drawRoundedRectangle (button.getLocalBounds().toFloat().reduced (0.5f), 5.0f, 1.0f);
    }
}

void Style::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto& palette = currentPalette();
    // Only boxes named "boxed" get a fill and a frame. Others show just the arrow, plus the focus
    // outline when focused.
    const bool boxed = box.getName() == "boxed";
    const auto bounds = juce::Rectangle<float> (0, 0, static_cast<float> (width), static_cast<float> (height)).reduced (0.5f);
    if (boxed)
    {
        g.setColour (palette[Role::surface]);
        g.fillRoundedRectangle (bounds, 7.0f);
        g.setColour (palette[Role::hair]);
        g.drawRoundedRectangle (bounds, 7.0f, 1.0f);
    }
    if (box.hasKeyboardFocus (true))
    {
        g.setColour (palette[Role::orange]);
        g.drawRoundedRectangle (bounds, boxed ? 7.0f : 5.0f, 1.0f);
    }
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    juce::Path arrow;
    // Placed from the right edge, not from the button area the framework passes in. At a height of
    // 40 the triangle points down from y = 18 to 24.
    arrow.addTriangle (w - 12.0f, 0.45f * h, w - 6.0f, 0.45f * h, w - 9.0f, 0.6f * h);
    g.setColour (palette[Role::muted]);
    g.fillPath (arrow);
}

juce::Font Style::getComboBoxFont (juce::ComboBox&) { return uiFont (13.0f, juce::Font::bold); }

void Style::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (colour (Role::popup));
    g.setColour (colour (Role::hair));
    g.drawRect (0, 0, width, height, 1);
}

// The item's own icon and text colour are ignored, so entries that set them look like all others.
void Style::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                               bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                               const juce::String& shortcutKeyText, const juce::Drawable*, const juce::Colour*)
{
    const auto& palette = currentPalette();
    const auto r = area.toFloat();
    if (isSeparator)
    {
        g.setColour (palette[Role::hair]);
        g.drawHorizontalLine (area.getCentreY(), r.getX() + 12.0f, r.getRight() - 12.0f);
        return;
    }
    // A disabled item is not highlighted, which shows that it cannot be chosen.
    if (isActive && isHighlighted)
    {
        g.setColour (withAlphaFraction (palette[Role::orange], 0.13));
        g.fillRoundedRectangle (r.getX() + 5.0f, r.getY() + 2.0f, r.getWidth() - 10.0f, r.getHeight() - 4.0f, 5.0f);
    }
    const auto textColour = isActive ? palette[Role::ink] : withAlphaFraction (palette[Role::muted], 0.55);
    g.setColour (textColour);
    g.setFont (uiFont (13.0f, isTicked ? juce::Font::bold : juce::Font::plain));
    // The 30 pixels kept free on either side hold the tick dot on the left, at 13 to 19, and the
    // sub-menu mark in the last 23 on the right.
    g.drawText (text, area.getX() + 30, area.getY(), area.getWidth() - 60, area.getHeight(), juce::Justification::centredLeft, true);
    if (isTicked)
    {
        g.setColour (palette[Role::orange]);
        g.fillEllipse (r.getX() + 13.0f, r.getCentreY() - 3.0f, 6.0f, 6.0f);
    }
    if (hasSubMenu)
    {
        g.setColour (textColour);
        g.drawText (">", area.withLeft (area.getRight() - 23), juce::Justification::centred, false);
    }
    // Comes last because it switches to the small mono font, which the text and the sub-menu mark
    // must not use.
    if (shortcutKeyText.isNotEmpty())
    {
        g.setColour (textColour);
        g.setFont (monoFont (10.0f));
        g.drawText (shortcutKeyText, area.reduced (12, 0), juce::Justification::centredRight, true);
    }
}

void Style::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& name)
{
    g.setFont (monoFont (10.0f, juce::Font::bold));
    g.setColour (colour (Role::muted));
    g.drawText (name, area.reduced (14, 0), juce::Justification::centredLeft, true);
}

void Style::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 180;
        idealHeight = 12;
        return;
    }
    idealHeight = 34;
    // The 70 covers the two 30 pixel margins of drawPopupMenuItem plus 10 spare. A text 150 wide
    // asks for 220, while one 90 wide is raised to the minimum of 180.
    idealWidth = juce::jmax (180, juce::roundToInt (uiFont (13.0f).getStringWidthFloat (text)) + 70);
}

juce::Font Style::getPopupMenuFont() { return uiFont (13.0f); }

void Style::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // An editor named "field" gets no background, so whatever its parent has painted shows
    // through.
    if (editor.getName() == "field")
        return;
    g.setColour (colour (Role::surface));
    g.fillRoundedRectangle (juce::Rectangle<float> (0, 0, static_cast<float> (width), static_cast<float> (height)).reduced (0.5f), 10.0f);
}

void Style::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const bool focused = editor.hasKeyboardFocus (true);
    // A combo box edits its text in an editor of its label, and draws its own box.
    if (editor.findParentComponentOfClass<juce::ComboBox>() != nullptr)
        return;
    // A "field" editor shows an outline only while it has the focus; other editors change from
    // hair to orange.
    if (editor.getName() == "field" && ! focused)
        return;
    g.setColour (focused ? colour (Role::orange) : colour (Role::hair));
    g.drawRoundedRectangle (juce::Rectangle<float> (0, 0, static_cast<float> (width), static_cast<float> (height)).reduced (0.5f), 10.0f, 1.0f);
}

void Style::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                              juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto& palette = currentPalette();
    const auto cy = static_cast<float> (y) + static_cast<float> (height) / 2.0f;
    const auto left = static_cast<float> (x);
    g.setColour (palette[Role::hair]);
    g.fillRoundedRectangle (left, cy - 2.0f, static_cast<float> (width), 4.0f, 2.0f);
    const auto fill = slider.isEnabled() ? palette[Role::orange] : palette[Role::muted];
    g.setColour (fill);
    // sliderPos is a pixel position in the same coordinates as x, not a value: with x = 10 and a
    // position of 60 the fill is 50 wide. The clamp covers positions left of the track.
    g.fillRoundedRectangle (left, cy - 2.0f, juce::jmax (0.0f, sliderPos - left), 4.0f, 2.0f);
    g.fillEllipse (sliderPos - 6.0f, cy - 6.0f, 12.0f, 12.0f);
}

juce::Font Style::getAlertWindowTitleFont() { return uiFont (17.0f, juce::Font::bold); }
juce::Font Style::getAlertWindowMessageFont() { return uiFont (13.0f); }
juce::Font Style::getAlertWindowFont() { return uiFont (13.0f); }
// Text painted by drawButtonText does not use this font, as that method picks its own by kind.
juce::Font Style::getTextButtonFont (juce::TextButton&, int) { return uiFont (11.5f); }
} // namespace marrowick::visual
