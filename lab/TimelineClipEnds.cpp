#include "lab/TimelineClipEnds.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
// Shapes are placed in steps of 1/steps px, well under what an edge's anti-aliasing shows.
constexpr float steps = 64.0f;
// Room around the shapes, whose lines reach 0.6 px past their corners.
constexpr int margin = 1;
constexpr float halfLine = 0.6f;
// Longer fades and taller clips are rare and cost as much to blend as to fill: they are drawn
// directly.
constexpr float widest = 64.0f;
constexpr float tallest = 256.0f;
// A bound on the kept images' pixels (16 MB); past it they are all drawn again as needed.
constexpr size_t mostPixels = size_t { 4 } << 20;

int32_t quantised (float v)
{
    return static_cast<int32_t> (std::lround (v * steps));
}

float placed (int32_t q)
{
    return static_cast<float> (q) / steps;
}

int floorOf (float v)
{
    return static_cast<int> (std::floor (v));
}

int ceilOf (float v)
{
    return static_cast<int> (std::ceil (v));
}

float sideOf (const TimelineClipEnds::End& e)
{
    return e.left ? e.rect.getX() : e.rect.getRight();
}
} // namespace

size_t TimelineClipEnds::KeyHash::operator() (const Key& k) const
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (const auto v : k.measures)
        h = (h ^ static_cast<uint32_t> (v)) * 0x100000001B3ull;
    for (const auto v : k.colours)
        h = (h ^ v) * 0x100000001B3ull;
    return static_cast<size_t> (h);
}

bool TimelineClipEnds::fits (const End& e)
{
    const auto height = e.rect.getHeight();
    return height > 0.0f && height <= tallest && (! e.fade || (std::isfinite (e.fadeX) && std::abs (e.fadeX - sideOf (e)) <= widest));
}

juce::Range<int> TimelineClipEnds::columns (const End& e)
{
    auto low = std::min (floorOf (sideOf (e) - halfLine), e.column), high = std::max (ceilOf (sideOf (e) + halfLine), e.column);
    if (e.fade)
    {
        low = std::min (low, floorOf (e.fadeX - halfLine));
        high = std::max (high, ceilOf (e.fadeX + halfLine));
    }
    return { low, high };
}

void TimelineClipEnds::draw (juce::Graphics& g, const End& e)
{
    // The image's origin is on whole pixels, so that it is copied without resampling, with the
    // shapes at the same fractions of a pixel inside it as on the timeline.
    const juce::Point<int> origin { columns (e).getStart() - margin, floorOf (e.rect.getY() - halfLine) - margin };
    const auto ox = static_cast<float> (origin.x), oy = static_cast<float> (origin.y);
    const Key key { { e.left ? 1 : 0, quantised (sideOf (e) - ox), quantised (e.rect.getY() - oy), quantised (e.rect.getBottom() - oy),
                      e.fade ? quantised (e.fadeX - ox) : INT32_MIN, e.topRow - origin.y, e.bottomRow - origin.y, e.column - origin.x,
                      quantised (e.cornerSize) },
                    { e.shade.getARGB(), e.line.getARGB(), e.outline.getARGB() } };
    auto found = images.find (key);
    if (found == images.end())
    {
        if (pixels >= mostPixels)
        {
            images.clear();
            pixels = 0;
        }
        const auto& m = key.measures;
        const auto side = placed (m[1]), top = placed (m[2]), bottom = placed (m[3]), fadeX = placed (m[4]);
        const auto topRow = static_cast<float> (m[5]), bottomRow = static_cast<float> (m[6]), column = static_cast<float> (m[7]);
        const auto cs = placed (m[8]), cs45 = cs * 0.45f;
        juce::Image image (juce::Image::ARGB, columns (e).getLength() + 2 * margin, ceilOf (bottom + halfLine) + margin, true,
                           juce::SoftwareImageType());
        juce::Graphics s (image);
        if (e.fade)
        {
            juce::Path triangle;
            triangle.addTriangle (side, top, fadeX, top, side, bottom);
            s.setColour (e.shade);
            s.fillPath (triangle);
            juce::Path line;
            line.addLineSegment ({ side, bottom, fadeX, top }, 1.2f);
            s.setColour (e.line);
            s.fillPath (line);
        }
        // The outline: its side's straight rows as the rectangle the stroke gives them, and the
        // corners as Path::addRoundedRectangle draws them, from the side round to the edge and on
        // along it to the column.
        const auto x = e.left ? side + 0.5f : side - 0.5f, sx = e.left ? 1.0f : -1.0f;
        s.setColour (e.outline);
        s.fillRect (juce::Rectangle<float>::leftTopRightBottom (x - halfLine, topRow, x + halfLine, bottomRow));
        juce::Path corners;
        for (const auto& [y, row, sy] : { std::tuple { top + 0.5f, topRow, 1.0f }, std::tuple { bottom - 0.5f, bottomRow, -1.0f } })
        {
            corners.startNewSubPath (x, row);
            corners.lineTo (x, y + sy * cs);
            corners.cubicTo (x, y + sy * cs45, x + sx * cs45, y, x + sx * cs, y);
            corners.lineTo (column, y);
        }
        s.strokePath (corners, juce::PathStrokeType (1.2f));
        pixels += static_cast<size_t> (image.getWidth() * image.getHeight());
        found = images.emplace (key, std::move (image)).first;
    }
    // An image is drawn at the opacity of the colour last set.
    g.setOpacity (1.0f);
    g.drawImageAt (found->second, origin.x, origin.y);
}
} // namespace marrowick::lab
