#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
// The LAB page's ADD SOUND button under the timeline; its click shows the ADD SOUND panel.
class LabAddButton final : public juce::Button
{
public:
    LabAddButton();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
} // namespace marrowick::lab
