#pragma once

#include "visual/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace qvtest
{
// Installs a theme for one test and the light theme (the program's start) afterwards.
class ScopedTheme
{
public:
    explicit ScopedTheme (marrowick::visual::Theme theme) { marrowick::visual::installTheme (theme); }
    ~ScopedTheme() { marrowick::visual::installTheme (marrowick::visual::Theme::light); }
};

// The component painted, with its children, into an ARGB image of its size.
juce::Image renderComponent (juce::Component& component);

// Whether two colours differ by at most `tolerance` in each channel (anti-aliasing, rounding).
bool nearColour (juce::Colour a, juce::Colour b, int tolerance = 2);

// The colour an ARGB colour gives when drawn over an opaque background.
juce::Colour over (juce::Colour background, juce::Colour colour);

// Counts the pixels of `area` within `tolerance` of `colour`.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 8);

// The largest difference of one colour channel between two pictures of the same size within
// `area`, and a pixel where it is.
std::pair<int, juce::Point<int>> largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);

// Writes the image as PNG under build/screenshots/ (the name may begin with a subfolder) and returns
// the file.
juce::File saveScreenshot (const juce::Image& image, const juce::String& name);
} // namespace qvtest
