/*
 * Writes a table of palette colours into the given look, one setColour for each JUCE colour id.
 * The colours are copied when the function runs, so a later palette change reaches the look only
 * through another call.
 */
#include "braxel/FileChooserLook.h"

#include "visual/Palette.h"

namespace marrowick
{
void applyFileChooserColours (juce::LookAndFeel& lookAndFeel)
{
    using visual::Role;
    const auto& p = visual::currentPalette();
    // The ListBox, TextButton, ComboBox and TextEditor ids are not special to the chooser: other
    // widgets drawn with this look take them too, unless they set their own. A later setColour
    // with the same id replaces the entry made here.
    const std::pair<int, juce::Colour> colours[] = {
        { juce::ResizableWindow::backgroundColourId, p[Role::popup] },
        { juce::FileChooserDialogBox::titleTextColourId, p[Role::ink] },
        { juce::FileBrowserComponent::currentPathBoxBackgroundColourId, p[Role::surface] },
        { juce::FileBrowserComponent::currentPathBoxTextColourId, p[Role::ink] },
        { juce::FileBrowserComponent::currentPathBoxArrowColourId, p[Role::muted] },
        { juce::FileBrowserComponent::filenameBoxBackgroundColourId, p[Role::surface] },
        { juce::FileBrowserComponent::filenameBoxTextColourId, p[Role::ink] },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, visual::withAlphaFraction (p[Role::orange], 0.22) },
        { juce::DirectoryContentsDisplayComponent::textColourId, p[Role::ink] },
        { juce::DirectoryContentsDisplayComponent::highlightedTextColourId, p[Role::ink] },
        { juce::ListBox::backgroundColourId, p[Role::surface] },
        { juce::ListBox::outlineColourId, p[Role::hair] },
        { juce::TextButton::buttonColourId, p[Role::button] },
        { juce::TextButton::textColourOffId, p[Role::ink] },
        { juce::ComboBox::outlineColourId, p[Role::hair] },
        { juce::ComboBox::arrowColourId, p[Role::muted] },
        { juce::TextEditor::outlineColourId, p[Role::hair] },
        { juce::TextEditor::focusedOutlineColourId, p[Role::orange] },
    };
    for (const auto& [id, colour] : colours)
        lookAndFeel.setColour (id, colour);
}
} // namespace marrowick
