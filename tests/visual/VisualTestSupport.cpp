/*
 * Helpers that turn a component into an image, compare or count its pixels and save it as a PNG.
 * Areas are clipped to the image before they are walked, so a box that reaches past the edge is
 * cut down, and one that lies wholly outside counts no pixels.
 */
#include "VisualTestSupport.h"

#include <algorithm>
#include <cstdlib>

namespace qvtest
{
juce::Image renderComponent (juce::Component& component)
{
    // A component without a size still gets a 1 x 1 image, since an image of zero width or height
    // would not be valid.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    // The true ignores the component's own alpha level, so a faded component is painted at full
    // strength.
    component.paintEntireComponent (g, true);
    return image;
}

bool nearColour (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

juce::Colour over (juce::Colour background, juce::Colour colour) { return background.overlaidWith (colour); }

int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    const auto clipped = area.getIntersection (image.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (nearColour (image.getPixelAt (x, y), colour, tolerance))
                ++count;
    return count;
}

// Alpha is left out of the comparison. Only a strictly larger difference replaces the result, so
// among equals the topmost, then leftmost pixel is reported; without any difference the result is
// 0 at (0, 0).
std::pair<int, juce::Point<int>> largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    std::pair<int, juce::Point<int>> largest { 0, {} };
    const auto clipped = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                       std::abs (p.getBlue() - q.getBlue()) });
            if (d > largest.first)
                largest = { d, { x, y } };
        }
    return largest;
}

juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (QV_BINARY_DIR).getChildFile ("screenshots");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();  // a name may hold a subfolder
    // FileOutputStream continues at the end of an existing file, so an old picture has to go
    // first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    // A file that cannot be opened or written gives an empty juce::File, which callers can test
    // for.
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        return {};
    return file;
}
} // namespace qvtest
