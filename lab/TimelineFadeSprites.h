#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <unordered_map>

namespace marrowick::lab
{
// The shading and line of a clip's fade, drawn once per shape into a small image that every fade
// of that shape then blends. A lane's fades are mostly of one length and colour, and a zoom or a
// scroll only moves them by fractions of a pixel, so the images are kept across paints, their
// corners placed to 1/64 px.
class TimelineFadeSprites
{
public:
    // A fade's triangle has its right angle at (cornerX, top): it runs along the top to edgeX
    // and down the side to bottom; its line goes from (cornerX, bottom) to (edgeX, top). The
    // shade fills the triangle, the line is drawn over it in `line`, 1.2 px wide.
    struct Fade
    {
        float cornerX = 0.0f, edgeX = 0.0f, top = 0.0f, bottom = 0.0f;
        juce::Colour shade, line;
    };

    // True when the fade is small enough to be kept as an image.
    static bool fits (const Fade& fade);
    // Blends the fade's image (drawn first if there is none) onto g, which must paint one
    // image pixel per pixel.
    void draw (juce::Graphics& g, const Fade& fade);
    size_t imageCount() const { return images.size(); }

private:
    struct Key
    {
        int32_t cornerX, edgeX, top, bottom;
        juce::uint32 shade, line;
        bool operator== (const Key& o) const;
    };
    struct KeyHash
    {
        size_t operator() (const Key& k) const;
    };
    std::unordered_map<Key, juce::Image, KeyHash> images;
    size_t pixels = 0;
};
} // namespace marrowick::lab
