/*
 * Shows the unfocused prompt as a single line by painting over the text editor, which keeps its
 * full text underneath. Gaining or losing focus switches the editor's wrapping first and then runs
 * onFocusChanged, so the listener sees the new mode.
 */
#include "braxel/PromptEditor.h"

#include "visual/Fonts.h"
#include "visual/Icons.h"
#include "visual/Palette.h"

namespace marrowick
{
void PromptEditor::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);
    setMultiLine (true, true);
    if (onFocusChanged)
        onFocusChanged (true);
}

void PromptEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    setMultiLine (false, false);
    setCaretPosition (0);
    if (onFocusChanged)
        onFocusChanged (false);
}

juce::String promptSummary (const juce::String& text)
{
    // A Windows line break (CR and LF) becomes two blanks, since each character is replaced on its
    // own.
    return text.replaceCharacter ('\r', ' ').replaceCharacter ('\n', ' ');
}

void PromptEditor::paintOverChildren (juce::Graphics& g)
{
    juce::TextEditor::paintOverChildren (g);
    if (hasKeyboardFocus (true))
        return;
    using visual::Role;
    g.setColour (visual::colour (Role::surface));
    // Covers the editor's own text, which would otherwise show through behind the summary.
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (2.0f), 9.0f);
    const auto line = promptSummary (getText());
    g.setColour (visual::colour (line.isNotEmpty() ? Role::ink : Role::muted));
    g.setFont (visual::monoFont (12.0f));
    auto box = getLocalBounds();
    // The margins take 36 pixels of width; a narrower field gets a width of 0 rather than a
    // negative one.
    box = { box.getX() + 18, box.getY() + 6, juce::jmax (0, box.getWidth() - 36), juce::jmax (0, box.getHeight() - 12) };
    g.drawText (line.isNotEmpty() ? line : juce::String ("Describe the sound you want to create..."), box,
                juce::Justification::centredLeft, true);
}

void SearchEditor::paintOverChildren (juce::Graphics& g)
{
    juce::TextEditor::paintOverChildren (g);
    visual::drawIcon (g, "search", { 10.0f, (float) getHeight() / 2.0f - 10.0f, 20.0f, 20.0f },
                      visual::colour (visual::Role::muted));
}
} // namespace marrowick
