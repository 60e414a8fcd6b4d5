#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// The rounded button the program draws itself: the quick-start card's buttons and the workspace's
// setup button. A primary button is orange with the on-accent text.
class P0Button : public juce::TextButton
{
public:
    P0Button (const juce::String& text, bool primary);

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    const bool primary;
};
} // namespace marrowick
