#include "lab/LabAddButton.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
LabAddButton::LabAddButton() : juce::Button ("ADD SOUND")
{
    setTooltip ("Add sound: create from a prompt, or add from Library, files or this project's renders");
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void LabAddButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using visual::Role;
    auto area = getLocalBounds().toFloat().reduced (0.5f);
    auto fill = visual::colour (Role::orange);
    if (down)
        fill = fill.darker (0.15f);
    else if (highlighted)
        fill = fill.brighter (0.1f);
    g.setColour (fill);
    g.fillRoundedRectangle (area, area.getHeight() / 2.0f);

    // A plus, then the words.
    const auto text = visual::colour (Role::onAccent);
    g.setColour (text);
    const float cy = area.getCentreY(), cx = area.getX() + area.getHeight() * 0.62f, arm = area.getHeight() * 0.18f;
    g.drawLine (cx - arm, cy, cx + arm, cy, 1.8f);
    g.drawLine (cx, cy - arm, cx, cy + arm, 1.8f);
    g.setFont (visual::uiFont (12.0f, juce::Font::bold));
    g.drawText ("ADD SOUND", area.withTrimmedLeft (area.getHeight() * 1.05f).toNearestInt(), juce::Justification::centredLeft, false);
}
} // namespace marrowick::lab
