/*
 * Carries a theme switch into the framework's widgets by two routes. Look-and-feel colour ids are
 * filled from the current palette, while colours set on single components are translated from the
 * old palette to the new one in a walk over the component tree. Text editors need an extra step,
 * because text already entered keeps the colour it was given. Install the new theme and update the
 * look-and-feel before the walk, since the editor step reads both.
 */
#include "visual/PaletteColourIds.h"

namespace marrowick::visual
{
std::vector<ColourIdValue> paletteColourIds (const Palette& p)
{
    using juce::AlertWindow, juce::ComboBox, juce::Label, juce::ListBox, juce::PopupMenu, juce::ScrollBar,
        juce::Slider, juce::TextEditor, juce::TooltipWindow, juce::CaretComponent;
    const auto orange = p[Role::orange];
    // The translucent entries let what lies beneath show through: 0.14 becomes alpha 36, 0.22
    // becomes 56 and 0.6 becomes 153.
    return {
        { PopupMenu::backgroundColourId, p[Role::popup] },
        { PopupMenu::textColourId, p[Role::ink] },
        { PopupMenu::highlightedTextColourId, p[Role::ink] },
        { PopupMenu::highlightedBackgroundColourId, withAlphaFraction (orange, 0.14) },
        { ComboBox::textColourId, p[Role::ink] },
        { ComboBox::backgroundColourId, p[Role::surface] },
        { Label::textColourId, p[Role::ink] },
        { TextEditor::textColourId, p[Role::ink] },
        { TextEditor::highlightedTextColourId, p[Role::ink] },
        { CaretComponent::caretColourId, p[Role::ink] },
        { TextEditor::highlightColourId, withAlphaFraction (orange, 0.22) },
        { TextEditor::backgroundColourId, p[Role::surface] },
        { ListBox::textColourId, p[Role::ink] },
        { TooltipWindow::backgroundColourId, p[Role::popup] },
        { TooltipWindow::textColourId, p[Role::ink] },
        { TooltipWindow::outlineColourId, p[Role::hair] },
        { ScrollBar::thumbColourId, withAlphaFraction (p[Role::muted], 0.6) },
        { Slider::textBoxTextColourId, p[Role::ink] },
        { Slider::textBoxBackgroundColourId, p[Role::surface] },
        { Slider::textBoxOutlineColourId, p[Role::hair] },
        { Slider::textBoxHighlightColourId, withAlphaFraction (orange, 0.22) },
        { AlertWindow::backgroundColourId, p[Role::popup] },
        { AlertWindow::textColourId, p[Role::ink] },
        { AlertWindow::outlineColourId, p[Role::hair] },
    };
}

void applyPaletteToColourIds (juce::LookAndFeel& lookAndFeel)
{
    // Reads the installed palette, so installTheme has to run first or the old colours are set
    // again.
    for (const auto& entry : paletteColourIds (currentPalette()))
        lookAndFeel.setColour (entry.colourId, entry.colour);
}

const std::vector<int>& remappedColourIds()
{
    using juce::ComboBox, juce::Label, juce::ListBox, juce::Slider, juce::TextEditor;
    static const std::vector<int> ids {
        TextEditor::textColourId, TextEditor::backgroundColourId, TextEditor::highlightedTextColourId,
        Label::textColourId, Label::textWhenEditingColourId, Label::backgroundWhenEditingColourId,
        ComboBox::textColourId, ComboBox::backgroundColourId,
        Slider::textBoxTextColourId, Slider::textBoxBackgroundColourId,
        ListBox::textColourId,
    };
    return ids;
}

juce::Colour remapColour (juce::Colour colour, const Palette& oldPalette, const Palette& newPalette)
{
    // Light paper and popup are equal, so the order decides: paper comes first.
    static constexpr Role order[] { Role::paper, Role::ink, Role::muted, Role::hair,
                                    Role::surface, Role::popup, Role::stone, Role::alert };
    // Both sides are compared with full alpha, so a half-transparent ink still counts as ink. With
    // alpha 128 it comes back as the new ink with alpha 128.
    const auto opaque = colour.withAlpha (static_cast<juce::uint8> (255));
    // Going from light to dark, 0xFFF5F3EF therefore becomes the dark paper 0xFF101214 and never
    // the dark popup 0xFF1C1F21.
    for (auto role : order)
        if (oldPalette[role].withAlpha (static_cast<juce::uint8> (255)) == opaque)
            return newPalette[role].withAlpha (colour.getAlpha());
    return colour;
}

namespace
{
void refreshEditorText (juce::TextEditor& editor)
{
    // The colour found may be the editor's own or one inherited from the look-and-feel. Passing
    // true makes newly typed text use it as well.
    editor.applyColourToAllText (editor.findColour (juce::TextEditor::textColourId), true);
    // The placeholder's colour can only be set together with its text, so the same text is handed
    // back.
    editor.setTextToShowWhenEmpty (editor.getTextToShowWhenEmpty(), colour (Role::muted));
}
} // namespace

void remapComponentColours (juce::Component& component, const Palette& oldPalette, const Palette& newPalette)
{
    // Inherited colours are skipped. Setting them here would pin them to the component, which
    // would then stop following the look-and-feel.
    for (auto id : remappedColourIds())
        if (component.isColourSpecified (id))
            component.setColour (id, remapColour (component.findColour (id), oldPalette, newPalette));
    // Runs after the remap so that the editor's text colour id already holds the new colour.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
        refreshEditorText (*editor);
    for (auto* child : component.getChildren())
        remapComponentColours (*child, oldPalette, newPalette);
}

// Changes no colour ids, unlike remapComponentColours, and so needs no old palette.
void refreshTextEditorColours (juce::Component& component)
{
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
        refreshEditorText (*editor);
    for (auto* child : component.getChildren())
        refreshTextEditorColours (*child);
}
} // namespace marrowick::visual
