#pragma once

#include "lab/WorkspacePanels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace marrowick::lab
{
// The ADD EFFECT card: every effect type of the catalogue as a row, filtered by the search box as
// the user types; Down and Up move the selection, Return or a click chooses a row.
class LabFxBrowser final : public LabEffectsBrowserPanel, private juce::KeyListener
{
public:
    LabFxBrowser();
    ~LabFxBrowser() override;

    void openWithTitle (const juce::String& heading) override;
    void focusSearch() override;

    void applyFilter();

    juce::String title;
    juce::TextEditor searchBox;
    LabCloseButton closeButton { false };

    const std::vector<juce::String>& rows() const { return filtered; }
    int selected() const { return selectedIndex; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

private:
    void chooseSelected();

    std::vector<juce::String> filtered;
    int selectedIndex = -1;
};
} // namespace marrowick::lab
