#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
// The close cross of the inspector and the other LAB panels; the dark form sits on the LAB's
// fixed dark panels, the light one on the theme's surfaces.
class LabCloseButton final : public juce::Button
{
public:
    explicit LabCloseButton (bool darkForm);

    bool isDarkForm() const { return dark; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    bool dark;
};
} // namespace marrowick::lab
