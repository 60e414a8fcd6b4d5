// A clip's end blended from its image looks as the end filled and stroked in place, and ends of
// one shape share one image wherever they are.
#include "lab/TimelineClipEnds.h"

#include <gtest/gtest.h>

#include <cmath>

using marrowick::lab::TimelineClipEnds;

namespace
{
constexpr float corner = 6.0f;
const juce::Colour background { 0xFF17191A };

TimelineClipEnds::End makeEnd (bool left, float x, float y, bool fade)
{
    TimelineClipEnds::End e;
    e.left = left;
    e.rect = { x, y, 60.0f, 54.0f };
    e.fade = fade;
    e.fadeX = left ? x + 9.3f : x + 60.0f - 14.7f;
    const auto q = e.rect.reduced (0.5f);
    e.topRow = static_cast<int> (std::ceil (e.rect.getY() + corner + 1.0f));
    e.bottomRow = static_cast<int> (std::floor (e.rect.getBottom() - corner - 1.0f));
    e.column = left ? static_cast<int> (std::ceil (q.getX() + corner)) + 1 : static_cast<int> (std::floor (q.getRight() - corner)) - 1;
    e.cornerSize = corner;
    e.shade = juce::Colour (0xFF0D0E0F).withMultipliedAlpha (0.55f);
    e.line = juce::Colour (0xFF9ED0B0);
    e.outline = juce::Colour (0xFF6FB08A).withMultipliedAlpha (0.82f);
    return e;
}

// The end as the timeline fills it without images: the fade's triangle and line, the outline's
// side and its rounded corners stroked as Path::addRoundedRectangle draws them.
void paintDirectly (juce::Graphics& g, const TimelineClipEnds::End& e)
{
    const auto r = e.rect;
    const auto side = e.left ? r.getX() : r.getRight();
    if (e.fade)
    {
        juce::Path triangle;
        triangle.addTriangle (side, r.getY(), e.fadeX, r.getY(), side, r.getBottom());
        g.setColour (e.shade);
        g.fillPath (triangle);
        juce::Path line;
        line.addLineSegment ({ side, r.getBottom(), e.fadeX, r.getY() }, 1.2f);
        g.setColour (e.line);
        g.fillPath (line);
    }
    const auto q = r.reduced (0.5f);
    const auto x = e.left ? q.getX() : q.getRight();
    g.setColour (e.outline);
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (x - 0.6f, static_cast<float> (e.topRow), x + 0.6f, static_cast<float> (e.bottomRow)));
    juce::Path outline;
    outline.addRoundedRectangle (q, corner);
    juce::Graphics::ScopedSaveState state (g);
    // Only the corners of this end, up to the column where the rest of the edge begins.
    const auto column = static_cast<float> (e.column);
    g.reduceClipRegion (juce::Rectangle<float>::leftTopRightBottom (e.left ? 0.0f : column, 0.0f, e.left ? column : 1000.0f, 1000.0f).toNearestInt());
    g.excludeClipRegion (juce::Rectangle<int> (0, e.topRow, 1000, e.bottomRow - e.topRow));
    g.strokePath (outline, juce::PathStrokeType (1.2f));
}

juce::Image render (const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, 200, 120, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    paint (g);
    return image;
}

int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) });
        }
    return largest;
}
} // namespace

// Both ends, with and without a fade, at whole and fractional positions: within the rounding of
// blending a picture at once instead of layer by layer, and of placing it to 1/64 px.
TEST (TimelineClipEnds, AnEndFromItsImageLooksAsTheEndFilledInPlace)
{
    struct Case
    {
        bool left, fade;
        float x, y;
    };
    const Case cases[] = {
        { true, true, 40.0f, 20.0f },   { true, true, 40.37f, 20.61f }, { false, true, 40.0f, 20.0f },
        { false, true, 41.83f, 19.2f }, { true, false, 40.5f, 20.5f },  { false, false, 39.91f, 21.13f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.left ? "left" : "right") + (c.fade ? " with a fade at " : " without one at ") + juce::String (c.x)
                      + ", " + juce::String (c.y));
        const auto end = makeEnd (c.left, c.x, c.y, c.fade);
        ASSERT_TRUE (TimelineClipEnds::fits (end));
        TimelineClipEnds ends;
        const auto direct = render ([&] (juce::Graphics& g) { paintDirectly (g, end); });
        const auto blended = render ([&] (juce::Graphics& g) { ends.draw (g, end); });
        EXPECT_LE (largestDifference (direct, blended), 4);
        EXPECT_GT (largestDifference (direct, render ([] (juce::Graphics&) {})), 40) << "the end is drawn";
    }
}

// Moved by whole pixels, or by less than half a step of 1/64 px, an end is the same picture; a
// quarter pixel further on, with a longer fade or in another colour it is another.
TEST (TimelineClipEnds, EndsOfOneShapeShareOneImage)
{
    TimelineClipEnds ends;
    juce::Image image (juce::Image::ARGB, 400, 200, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    auto draw = [&] (TimelineClipEnds::End e) {
        ends.draw (g, e);
        return ends.imageCount();
    };
    EXPECT_EQ (draw (makeEnd (true, 40.3f, 20.4f, true)), 1u);
    EXPECT_EQ (draw (makeEnd (true, 173.3f, 86.4f, true)), 1u);
    EXPECT_EQ (draw (makeEnd (true, 40.301f, 20.4f, true)), 1u);
    EXPECT_EQ (draw (makeEnd (true, 40.55f, 20.4f, true)), 2u);
    auto longer = makeEnd (true, 40.3f, 20.4f, true);
    longer.fadeX += 3.0f;
    EXPECT_EQ (draw (longer), 3u);
    auto other = makeEnd (true, 40.3f, 20.4f, true);
    other.outline = juce::Colours::red;
    EXPECT_EQ (draw (other), 4u);
    EXPECT_EQ (draw (makeEnd (false, 40.3f, 20.4f, true)), 5u);
}

// A fade longer than an image is kept for is drawn directly.
TEST (TimelineClipEnds, LongFadesAreNotKept)
{
    auto end = makeEnd (true, 40.0f, 20.0f, true);
    end.fadeX = end.rect.getX() + 200.0f;
    EXPECT_FALSE (TimelineClipEnds::fits (end));
    end.fade = false;
    EXPECT_TRUE (TimelineClipEnds::fits (end));
}
