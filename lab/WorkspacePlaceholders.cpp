#include "lab/WorkspacePanels.h"

#include "visual/Fonts.h"

#include <algorithm>

namespace marrowick::lab
{
namespace
{
// The returned function keeps the bare pointer, so the name must outlive it, as a string literal
// does.
std::function<std::unique_ptr<LabPanel>()> plain (const char* name)
{
    return [name] { return std::make_unique<PlaceholderPanel> (name); };
}

// The LAB's dark panel with its name in the middle.
void paintPlainPanel (juce::Graphics& g, const juce::Component& panel)
{
    // The half pixel inset puts the one pixel outline fully inside the bounds.
    const auto area = panel.getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (juce::Colour (0xFF17191A));
    g.fillRoundedRectangle (area, 12.0f);
    g.setColour (juce::Colour (0xFF2A2D2E));
    g.drawRoundedRectangle (area, 12.0f, 1.0f);
    g.setColour (juce::Colour (0xFF8E9392));
    g.setFont (visual::monoFont (10.5f, juce::Font::bold));
    g.drawText (panel.getName(), panel.getLocalBounds(), juce::Justification::centred, false);
}

void bindClose (LabCloseButton& close, LabPanel& panel)
{
    close.setTooltip ("Close");
    // The callback is looked up at the click, so the owner can set onClose after construction. The
    // panel is held by reference and must outlive the button.
    close.onClick = [&panel] {
        if (panel.onClose)
            panel.onClose();
    };
    panel.addAndMakeVisible (close);
}
} // namespace

LabPanelFactory placeholderPanels()
{
    LabPanelFactory f;
    f.sourcePanel = [] { return std::make_unique<PlaceholderSoundPanel>(); };
    f.reviewShelf = plain ("REVIEW");
    return f;
}

PlaceholderPanel::PlaceholderPanel (const juce::String& name) : LabPanel (name)
{
    bindClose (close, *this);
}

void PlaceholderPanel::resized()
{
    close.setBounds (getWidth() - 40, 8, 32, 32);
}

void PlaceholderPanel::paint (juce::Graphics& g) { paintPlainPanel (g, *this); }

PlaceholderSoundPanel::PlaceholderSoundPanel() : LabSoundPanel ("ADD SOUND")
{
    bindClose (close, *this);
    // Its only tab until the others exist; it stays on, as the tab a panel opens on.
    files.setComponentID ("mode");
    files.setName ("mode");
    files.setTooltip ("Choose WAV files to add as tracks at the playhead");
    // A click must not switch the tab off; it just calls onChooseFiles.
    files.setClickingTogglesState (false);
    files.setToggleState (true, juce::dontSendNotification);
    files.setMouseClickGrabsKeyboardFocus (false);
    files.onClick = [this] {
        if (onChooseFiles)
            onChooseFiles();
    };
    addAndMakeVisible (files);
}

void PlaceholderSoundPanel::resized()
{
    close.setBounds (getWidth() - 40, 8, 32, 32);
    files.setBounds (16, 12, 96, 28);
}

void PlaceholderSoundPanel::paint (juce::Graphics& g) { paintPlainPanel (g, *this); }

} // namespace marrowick::lab
