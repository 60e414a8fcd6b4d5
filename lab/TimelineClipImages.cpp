/*
 * Keeps one rendered image per clip picture, keyed by the picture's hash, for as long as the view
 * stays the same. A paint calls beginPaint, then find for its clips when that returned true, and
 * endPaint last. The paint number joins these steps: find stamps the entries it serves, and
 * endPaint erases those in the painted area without the current stamp.
 */
#include "lab/TimelineClipImages.h"

#include <cstring>

namespace marrowick::lab
{
namespace
{
void mix (uint64_t& h, uint64_t value)
{
    // FNV-1a over the value's bytes: cheap, and a collision only costs a repaint.
    for (int i = 0; i < 8; ++i)
    {
        h ^= (value >> (8 * i)) & 0xFF;
        h *= 0x100000001B3ull;
    }
}

void mix (uint64_t& h, float value)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    mix (h, static_cast<uint64_t> (bits));
}

void mix (uint64_t& h, juce::Rectangle<float> r)
{
    for (const auto v : { r.getX(), r.getY(), r.getWidth(), r.getHeight() })
        mix (h, v);
}
} // namespace

bool ClipPicture::operator== (const ClipPicture& o) const
{
    return rect == o.rect && xIn == o.xIn && xOut == o.xOut && fadeIn == o.fadeIn && fadeOut == o.fadeOut && opaque == o.opaque && colour == o.colour
           && area == o.area && bars == o.bars;
}

uint64_t ClipPicture::hash() const
{
    uint64_t h = 0xCBF29CE484222325ull;
    mix (h, rect);
    mix (h, xIn);
    mix (h, xOut);
    // The flags take bits 0 to 2 and the colour starts at bit 8, so they can't overlap: fadeIn
    // with opaque gives 5.
    mix (h, static_cast<uint64_t> ((fadeIn ? 1 : 0) | (fadeOut ? 2 : 0) | (opaque ? 4 : 0)) | (static_cast<uint64_t> (colour) << 8));
    mix (h, area.toFloat());
    for (const auto& b : bars)
        mix (h, b);
    return h;
}

bool TimelineClipImages::beginPaint (juce::Rectangle<int> painted, uint64_t viewKey)
{
    paintedArea = painted;
    ++paintNumber;
    // After clear() even an equal key counts as a new view.
    const bool same = viewKnown && viewKey == lastView;
    if (! same)
        entries.clear();
    lastView = viewKey;
    viewKnown = true;
    return same;
}

void TimelineClipImages::clear()
{
    entries.clear();
    viewKnown = false;
}

const juce::Image& TimelineClipImages::find (const ClipPicture& picture, const std::function<void (juce::Graphics&)>& paint)
{
    auto& entry = entries[picture.hash()];
    entry.lastPaint = paintNumber;
    // The map is keyed by hash alone, so the full comparison stops a colliding picture from
    // getting another's image.
    if (! entry.image.isValid() || ! (entry.picture == picture))
    {
        const auto area = picture.area;
        entry.picture = picture;
        // An opaque image needs no alpha, and is copied rather than blended.
        entry.image = juce::Image (picture.opaque ? juce::Image::RGB : juce::Image::ARGB, area.getWidth(), area.getHeight(), true,
                                   juce::SoftwareImageType());
        juce::Graphics g (entry.image);
        // Lets the callback draw in timeline coordinates: an area starting at x 300 lands at image
        // x 0.
        g.setOrigin (-area.getX(), -area.getY());
        paint (g);
    }
    return entry.image;
}

void TimelineClipImages::endPaint()
{
    for (auto it = entries.begin(); it != entries.end();)
    {
        // Entries outside the painted area stay, as a partial paint doesn't visit their clips.
        if (it->second.lastPaint != paintNumber && it->second.picture.area.intersects (paintedArea))
            it = entries.erase (it);
        else
            ++it;
    }
}
} // namespace marrowick::lab
