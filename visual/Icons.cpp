#include "visual/Icons.h"

#include <cmath>

namespace marrowick::visual
{
namespace
{
constexpr float lineThickness = 1.35f;

void stroke (juce::Graphics& g, const juce::Path& path, float thickness = lineThickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Icons are drawn in a 20 x 20 box whose top-left corner is (x, y).
void drawNamed (juce::Graphics& g, const juce::String& name, float x, float y)
{
    auto at = [x, y] (float px, float py) { return juce::Point<float> (x + px, y + py); };
    juce::Path p;
    if (name == "play")
    {
        p.addTriangle (at (6, 4), at (6, 16), at (16, 10));
        g.fillPath (p);
    }
    else if (name == "pause")
    {
        g.fillRect (x + 5.5f, y + 4.0f, 3.0f, 12.0f);
        g.fillRect (x + 11.5f, y + 4.0f, 3.0f, 12.0f);
    }
    else if (name == "stop")
        g.fillRect (x + 5.0f, y + 5.0f, 10.0f, 10.0f);
    else if (name == "braxel")
    {
        const float heights[] { 5, 10, 16, 10, 5 };
        for (int i = 0; i < 5; ++i)
        {
            const auto cx = 3.0f + 3.5f * static_cast<float> (i);
            p.startNewSubPath (at (cx, 10 - heights[i] / 2));
            p.lineTo (at (cx, 10 + heights[i] / 2));
        }
        stroke (g, p);
    }
    else if (name == "lab")
    {
        p.addRoundedRectangle (x + 8, y + 2, 4, 16, 2);
        p.startNewSubPath (at (9.2f, 11));
        p.lineTo (at (10.8f, 11));
        stroke (g, p);
    }
    else if (name == "library")
    {
        p.startNewSubPath (at (3, 4));
        p.lineTo (at (17, 4));
        for (int i = 0; i < 3; ++i)
        {
            const auto top = 7.0f + 3.5f * static_cast<float> (i);
            p.startNewSubPath (at (4, top));
            p.lineTo (at (10, top + 3));
            p.lineTo (at (16, top));
        }
        stroke (g, p);
    }
    else if (name == "folder")
    {
        p.startNewSubPath (at (2.5f, 5));
        p.lineTo (at (8, 5));
        p.lineTo (at (9.5f, 7));
        p.lineTo (at (17.5f, 7));
        p.lineTo (at (17.5f, 16));
        p.lineTo (at (2.5f, 16));
        p.closeSubPath();
        stroke (g, p);
    }
    else if (name == "save")
    {
        p.addRectangle (x + 3, y + 3, 14, 14);
        p.addRectangle (x + 6, y + 3, 8, 5);
        p.addRectangle (x + 6, y + 11, 8, 6);
        stroke (g, p);
    }
    else if (name == "undo" || name == "redo")
    {
        p.startNewSubPath (at (7, 4));
        p.lineTo (at (3.5f, 7.5f));
        p.lineTo (at (7, 11));
        p.startNewSubPath (at (3.5f, 7.5f));
        p.lineTo (at (12, 7.5f));
        p.quadraticTo (at (16.5f, 7.5f), at (16.5f, 11.75f));
        p.quadraticTo (at (16.5f, 16), at (12, 16));
        p.lineTo (at (8, 16));
        if (name == "redo")
            p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, x + 10, y + 10));
        stroke (g, p);
    }
    else if (name == "settings")
    {
        p.addEllipse (x + 5.5f, y + 5.5f, 9, 9);
        p.addEllipse (x + 8.5f, y + 8.5f, 3, 3);
        for (int i = 0; i < 8; ++i)
        {
            const auto a = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 8.0f;
            p.startNewSubPath (at (10 + 4.5f * std::cos (a), 10 + 4.5f * std::sin (a)));
            p.lineTo (at (10 + 7.5f * std::cos (a), 10 + 7.5f * std::sin (a)));
        }
        stroke (g, p);
    }
    else if (name == "loop")
    {
        p.startNewSubPath (at (4, 11));
        p.lineTo (at (4, 8));
        p.quadraticTo (at (4, 5.5f), at (7, 5.5f));
        p.lineTo (at (15, 5.5f));
        p.startNewSubPath (at (12.5f, 3));
        p.lineTo (at (15, 5.5f));
        p.lineTo (at (12.5f, 8));
        p.startNewSubPath (at (16, 9));
        p.lineTo (at (16, 12));
        p.quadraticTo (at (16, 14.5f), at (13, 14.5f));
        p.lineTo (at (5, 14.5f));
        p.startNewSubPath (at (7.5f, 12));
        p.lineTo (at (5, 14.5f));
        p.lineTo (at (7.5f, 17));
        stroke (g, p);
    }
    else if (name == "grid")
    {
        for (float gx : { 4.5f, 10.5f })
            for (float gy : { 4.5f, 10.5f })
                p.addRectangle (x + gx, y + gy, 5, 5);
        stroke (g, p);
    }
    else if (name == "list")
    {
        for (float ly : { 5.0f, 10.0f, 15.0f })
        {
            g.fillRect (x + 3.0f, y + ly - 1.0f, 2.0f, 2.0f);
            p.startNewSubPath (at (7.5f, ly));
            p.lineTo (at (17, ly));
        }
        stroke (g, p);
    }
    else if (name == "search")
    {
        p.addEllipse (x + 3.5f, y + 3.5f, 9, 9);
        p.startNewSubPath (at (11.3f, 11.3f));
        p.lineTo (at (16.5f, 16.5f));
        stroke (g, p);
    }
    else if (name == "keep")
    {
        for (int i = 0; i < 10; ++i)
        {
            const auto radius = (i % 2 == 0) ? 9.0f : 4.0f;
            const auto a = -juce::MathConstants<float>::halfPi + juce::MathConstants<float>::pi * static_cast<float> (i) / 5.0f;
            const auto point = at (10 + radius * std::cos (a), 10.5f + radius * std::sin (a));
            if (i == 0)
                p.startNewSubPath (point);
            else
                p.lineTo (point);
        }
        p.closeSubPath();
        stroke (g, p);
    }
    else if (name == "export" || name == "arrow")
    {
        p.startNewSubPath (at (5, 15));
        p.lineTo (at (15, 5));
        p.startNewSubPath (at (7.5f, 5));
        p.lineTo (at (15, 5));
        p.lineTo (at (15, 12.5f));
        stroke (g, p);
    }
    else if (name == "more")
    {
        for (float mx : { 5.0f, 10.0f, 15.0f })
            g.fillEllipse (x + mx - 1, y + 9, 2, 2);
    }
    else if (name == "volume")
    {
        p.startNewSubPath (at (3, 8));
        p.lineTo (at (6, 8));
        p.lineTo (at (10, 4.5f));
        p.lineTo (at (10, 15.5f));
        p.lineTo (at (6, 12));
        p.lineTo (at (3, 12));
        p.closeSubPath();
        p.addCentredArc (x + 11, y + 10, 5, 5, 0.0f, 0.6f, juce::MathConstants<float>::pi - 0.6f, true);
        stroke (g, p);
    }
}
} // namespace

const juce::StringArray& iconNames()
{
    static const juce::StringArray names { "play", "pause", "stop", "braxel", "lab", "library", "folder", "save",
                                           "undo", "redo", "settings", "loop", "grid", "list", "search", "keep",
                                           "export", "arrow", "more", "volume" };
    return names;
}

void drawIcon (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> bounds, juce::Colour colour)
{
    const auto box = juce::Rectangle<float> (20.0f, 20.0f).withCentre (bounds.getCentre());
    g.setColour (colour);
    drawNamed (g, name, box.getX(), box.getY());
}

void drawChevron (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, float size)
{
    juce::Path p;
    p.startNewSubPath (centre.x - size, centre.y - 0.45f * size);
    p.lineTo (centre.x, centre.y + 0.55f * size);
    p.lineTo (centre.x + size, centre.y - 0.45f * size);
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace marrowick::visual
