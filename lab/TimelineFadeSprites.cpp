#include "lab/TimelineFadeSprites.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
// Corners are placed in steps of 1/steps px, well under what an edge's anti-aliasing shows.
constexpr float steps = 64.0f;
// Room around the triangle for the line's width and its square ends.
constexpr int margin = 2;
// Wider fades are rare and cost as much to blend as to fill: they are drawn directly.
constexpr float widest = 64.0f;
constexpr float tallest = 256.0f;
// A bound on the kept images' pixels (16 MB); past it they are all drawn again as needed.
constexpr size_t mostPixels = size_t { 4 } << 20;

int32_t quantised (float v)
{
    return static_cast<int32_t> (std::lround (v * steps));
}
} // namespace

bool TimelineFadeSprites::Key::operator== (const Key& o) const
{
    return cornerX == o.cornerX && edgeX == o.edgeX && top == o.top && bottom == o.bottom && shade == o.shade && line == o.line;
}

size_t TimelineFadeSprites::KeyHash::operator() (const Key& k) const
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (const auto v : { static_cast<uint64_t> (static_cast<uint32_t> (k.cornerX)), static_cast<uint64_t> (static_cast<uint32_t> (k.edgeX)),
                          static_cast<uint64_t> (static_cast<uint32_t> (k.top)), static_cast<uint64_t> (static_cast<uint32_t> (k.bottom)),
                          static_cast<uint64_t> (k.shade), static_cast<uint64_t> (k.line) })
        h = (h ^ v) * 0x100000001B3ull;
    return static_cast<size_t> (h);
}

bool TimelineFadeSprites::fits (const Fade& f)
{
    const auto width = std::abs (f.edgeX - f.cornerX), height = f.bottom - f.top;
    return width <= widest && height > 0.0f && height <= tallest && std::isfinite (f.cornerX) && std::isfinite (f.edgeX);
}

void TimelineFadeSprites::draw (juce::Graphics& g, const Fade& f)
{
    // The image's origin: whole pixels, so that it is copied without resampling, with the
    // fade's corners at the same fractions of a pixel inside it as on the timeline.
    const auto left = static_cast<int> (std::floor (std::min (f.cornerX, f.edgeX))) - margin;
    const auto top = static_cast<int> (std::floor (f.top)) - margin;
    const Key key { quantised (f.cornerX - static_cast<float> (left)), quantised (f.edgeX - static_cast<float> (left)),
                    quantised (f.top - static_cast<float> (top)), quantised (f.bottom - static_cast<float> (top)), f.shade.getARGB(), f.line.getARGB() };
    auto found = images.find (key);
    if (found == images.end())
    {
        if (pixels >= mostPixels)
        {
            images.clear();
            pixels = 0;
        }
        const auto cornerX = static_cast<float> (key.cornerX) / steps, edgeX = static_cast<float> (key.edgeX) / steps;
        const auto y0 = static_cast<float> (key.top) / steps, y1 = static_cast<float> (key.bottom) / steps;
        juce::Image image (juce::Image::ARGB, static_cast<int> (std::ceil (std::max (cornerX, edgeX))) + margin + 1,
                           static_cast<int> (std::ceil (y1)) + margin + 1, true, juce::SoftwareImageType());
        juce::Graphics s (image);
        juce::Path triangle;
        triangle.addTriangle (cornerX, y0, edgeX, y0, cornerX, y1);
        s.setColour (f.shade);
        s.fillPath (triangle);
        juce::Path line;
        line.addLineSegment ({ cornerX, y1, edgeX, y0 }, 1.2f);
        s.setColour (f.line);
        s.fillPath (line);
        pixels += static_cast<size_t> (image.getWidth() * image.getHeight());
        found = images.emplace (key, std::move (image)).first;
    }
    // An image is drawn at the opacity of the colour last set.
    g.setOpacity (1.0f);
    g.drawImageAt (found->second, left, top);
}
} // namespace marrowick::lab
