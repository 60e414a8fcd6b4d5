#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
// The LAB page's ADD SOUND button on the timeline's hint strip: a "+" and "ADD SOUND" in text only.
// Its click shows the ADD SOUND panel; the page gives it the tooltip that says so.
class LabAddButton final : public juce::Button
{
public:
    LabAddButton();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
} // namespace marrowick::lab
