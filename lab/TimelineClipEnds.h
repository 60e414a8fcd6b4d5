#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace marrowick::lab
{
// The ends of clips as the layers over their waveforms draw them, each drawn once per shape into
// an image that every other end of that shape then blends: the fade's shading and line, then the
// outline's side and rounded corners. A lane's clips mostly share their height, colour and fade
// lengths, and a zoom or a scroll only moves them by fractions of a pixel, so the images are kept
// across paints, with the shapes placed in them to 1/64 px.
class TimelineClipEnds
{
public:
    struct End
    {
        bool left = true;
        // The clip's rectangle; the outline runs 0.5 px inside it.
        juce::Rectangle<float> rect;
        // The fade's triangle has its right angle at the end's top corner and runs along the top
        // to fadeX; its line goes from the end's bottom corner to (fadeX, top).
        bool fade = false;
        float fadeX = 0.0f;
        // The outline's side runs between these whole pixel rows, its corners from them round to
        // the whole pixel column `column` on the top and bottom edges.
        int topRow = 0, bottomRow = 0, column = 0;
        float cornerSize = 0.0f;
        juce::Colour shade, line, outline;
    };

    // True when the end is small enough to be kept as an image.
    static bool fits (const End& end);
    // The whole pixel columns the end's image paints, first and one past the last.
    static juce::Range<int> columns (const End& end);
    // Blends the end's image (drawn first if there is none) onto g, which must paint one image
    // pixel per pixel. It leaves g's colour changed.
    void draw (juce::Graphics& g, const End& end);
    size_t imageCount() const { return images.size(); }

private:
    struct Key
    {
        std::array<int32_t, 9> measures;
        std::array<juce::uint32, 3> colours;
        bool operator== (const Key& o) const { return measures == o.measures && colours == o.colours; }
    };
    struct KeyHash
    {
        size_t operator() (const Key& k) const;
    };
    std::unordered_map<Key, juce::Image, KeyHash> images;
    size_t pixels = 0;
};
} // namespace marrowick::lab
