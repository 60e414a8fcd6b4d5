#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace marrowick::lab
{
// Everything a plain clip's painting reads, as values: two equal pictures paint the same pixels.
// `area` is the part of the lane the clip's shapes may touch, which its image covers.
struct ClipPicture
{
    juce::Rectangle<float> rect;
    float xIn = 0.0f, xOut = 0.0f;
    bool fadeIn = false, fadeOut = false;
    // Painted over the timeline's backdrop: the image holds the final, opaque pixels.
    bool opaque = false;
    juce::uint32 colour = 0;
    std::vector<juce::Rectangle<float>> bars;
    juce::Rectangle<int> area;

    bool operator== (const ClipPicture& other) const;
    uint64_t hash() const;
};

// The images of the clips the timeline painted, so that a paint with nothing changed (the playhead
// moving, a meter, a hover) blends one image per clip instead of filling its shapes again. Images
// are made and used only while the view stays where it was in the paint before: a zoom or a
// scroll, where every picture is new in each paint, costs no more than painting without them.
class TimelineClipImages
{
public:
    // Starts a paint of the pixels in `painted` with the view `viewKey` (its zoom, scroll and
    // size): true when that is the view of the paint before and images are in use; otherwise every
    // image is forgotten and the clips are painted directly.
    bool beginPaint (juce::Rectangle<int> painted, uint64_t viewKey);
    // The picture's image, painted by `paint` (into an image the size of the area, its origin at
    // the area's top left) when it has none yet.
    const juce::Image& find (const ClipPicture& picture, const std::function<void (juce::Graphics&)>& paint);
    // Forgets the pictures in the painted pixels that this paint did not meet.
    void endPaint();

    size_t imageCount() const { return entries.size(); }
    // Forgets every image; the next paint paints each clip directly.
    void clear();

private:
    struct Entry
    {
        ClipPicture picture;
        juce::Image image;
        uint64_t lastPaint = 0;
    };
    std::unordered_map<uint64_t, Entry> entries;
    juce::Rectangle<int> paintedArea;
    uint64_t paintNumber = 0;
    uint64_t lastView = 0;
    bool viewKnown = false;
};
} // namespace marrowick::lab
