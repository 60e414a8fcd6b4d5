/*
 * Draws the program's small line icons by name, plus a free-standing chevron. drawIcon looks the
 * name up in one table, sets the colour and calls the matching function with the corner of a 20 x
 * 20 box; the drawing functions rely on that colour being set already. Most of them gather one
 * path and stroke it at a common thickness, while solid shapes are filled directly. iconNames
 * reads the same table, so a new entry there is both drawable and listed.
 */
#include "visual/Icons.h"

#include <cmath>

namespace marrowick::visual
{
namespace
{
constexpr float lineThickness = 1.35f;

// Curved joints and rounded ends reach half the thickness beyond the path, about 0.7 at the
// default.
void stroke (juce::Graphics& g, const juce::Path& path, float thickness = lineThickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Icons are drawn in a 20 x 20 box whose top-left corner is (x, y); `at` turns a point of that box
// into the graphics' coordinates.
struct Corner
{
    // Needed for point-based path calls; shapes that take separate x and y arguments add the
    // offsets themselves.
    float x, y;
    juce::Point<float> operator() (float px, float py) const { return { x + px, y + py }; }
};

void drawPlay (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    p.addTriangle (at (6, 4), at (6, 16), at (16, 10));
    g.fillPath (p);
}

// The bars cover 5.5 to 8.5 and 11.5 to 14.5, even about the centre at 10.
void drawPause (juce::Graphics& g, float x, float y)
{
    g.fillRect (x + 5.5f, y + 4.0f, 3.0f, 12.0f);
    g.fillRect (x + 11.5f, y + 4.0f, 3.0f, 12.0f);
}

void drawStop (juce::Graphics& g, float x, float y)
{
    g.fillRect (x + 5.0f, y + 5.0f, 10.0f, 10.0f);
}

void drawBraxel (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    // Bar lengths, each centred on y 10: the middle one runs from 2 to 18. With a step of 3.5 the
    // bars stand at x 3 to 17.
    const float heights[] { 5, 10, 16, 10, 5 };
    for (int i = 0; i < 5; ++i)
    {
        const auto cx = 3.0f + 3.5f * static_cast<float> (i);
        p.startNewSubPath (at (cx, 10 - heights[i] / 2));
        p.lineTo (at (cx, 10 + heights[i] / 2));
    }
    stroke (g, p);
}

void drawLab (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    p.addRoundedRectangle (x + 8, y + 2, 4, 16, 2);
    p.startNewSubPath (at (9.2f, 11));
    p.lineTo (at (10.8f, 11));
    stroke (g, p);
}

void drawLibrary (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    p.startNewSubPath (at (3, 4));
    p.lineTo (at (17, 4));
    for (int i = 0; i < 3; ++i)
    {
        // The three open V shapes start at 7, 10.5 and 14, so the lowest point reaches 17.
        const auto top = 7.0f + 3.5f * static_cast<float> (i);
        p.startNewSubPath (at (4, top));
        p.lineTo (at (10, top + 3));
        p.lineTo (at (16, top));
    }
    stroke (g, p);
}

void drawFolder (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    p.startNewSubPath (at (2.5f, 5));
    p.lineTo (at (8, 5));
    p.lineTo (at (9.5f, 7));
    p.lineTo (at (17.5f, 7));
    p.lineTo (at (17.5f, 16));
    p.lineTo (at (2.5f, 16));
    p.closeSubPath();
    stroke (g, p);
}

void drawSave (juce::Graphics& g, float x, float y)
{
    juce::Path p;
    p.addRectangle (x + 3, y + 3, 14, 14);
    // The two inner boxes share the outline's top and bottom edges, at y 3 and 17.
    p.addRectangle (x + 6, y + 3, 8, 5);
    p.addRectangle (x + 6, y + 11, 8, 6);
    stroke (g, p);
}

// Returned unstroked so that redo can mirror it. The arrowhead is one sub-path; the shaft starts
// again from its tip at (3.5, 7.5).
juce::Path undoPath (float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    p.startNewSubPath (at (7, 4));
    p.lineTo (at (3.5f, 7.5f));
    p.lineTo (at (7, 11));
    p.startNewSubPath (at (3.5f, 7.5f));
    p.lineTo (at (12, 7.5f));
    p.quadraticTo (at (16.5f, 7.5f), at (16.5f, 11.75f));
    p.quadraticTo (at (16.5f, 16), at (12, 16));
    p.lineTo (at (8, 16));
    return p;
}

void drawUndo (juce::Graphics& g, float x, float y) { stroke (g, undoPath (x, y)); }

// The undo arrow mirrored about the box's vertical centre line.
void drawRedo (juce::Graphics& g, float x, float y)
{
    auto p = undoPath (x, y);
    // The pivot has to include x, or the icon would be mirrored away from its box. About x + 10
    // the tip moves from 3.5 to 16.5.
    p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, x + 10, y + 10));
    stroke (g, p);
}

void drawSettings (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    p.addEllipse (x + 5.5f, y + 5.5f, 9, 9);
    p.addEllipse (x + 8.5f, y + 8.5f, 3, 3);
    for (int i = 0; i < 8; ++i)
    {
        // Eight spokes, 45 degrees apart, start on the outer circle's edge at radius 4.5 and end
        // at 7.5.
        const auto a = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 8.0f;
        p.startNewSubPath (at (10 + 4.5f * std::cos (a), 10 + 4.5f * std::sin (a)));
        p.lineTo (at (10 + 7.5f * std::cos (a), 10 + 7.5f * std::sin (a)));
    }
    stroke (g, p);
}

void drawLoop (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    // Two separate halves, each a bent line followed by its own arrowhead: the upper one points
    // right at (15, 5.5), the lower one left at (5, 14.5).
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

void drawGrid (juce::Graphics& g, float x, float y)
{
    juce::Path p;
    for (float gx : { 4.5f, 10.5f })
        for (float gy : { 4.5f, 10.5f })
            p.addRectangle (x + gx, y + gy, 5, 5);
    stroke (g, p);
}

void drawList (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    for (float ly : { 5.0f, 10.0f, 15.0f })
    {
        // Bullets are filled at once while the lines wait in the path. Taking 1 off centres the
        // 2-pixel square on its line.
        g.fillRect (x + 3.0f, y + ly - 1.0f, 2.0f, 2.0f);
        p.startNewSubPath (at (7.5f, ly));
        p.lineTo (at (17, ly));
    }
    stroke (g, p);
}

void drawSearch (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    p.addEllipse (x + 3.5f, y + 3.5f, 9, 9);
    // The circle is centred on (8, 8) with radius 4.5, so its diagonal edge lies near 11.2; the
    // handle starts just outside it.
    p.startNewSubPath (at (11.3f, 11.3f));
    p.lineTo (at (16.5f, 16.5f));
    stroke (g, p);
}

void drawKeep (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    for (int i = 0; i < 10; ++i)
    {
        // Alternating radii of 9 and 4 over ten steps of 36 degrees make a five-pointed star.
        // Starting at minus 90 degrees puts the first tip at the top, (10, 1.5).
        const auto radius = (i % 2 == 0) ? 9.0f : 4.0f;
        const auto a = -juce::MathConstants<float>::halfPi + juce::MathConstants<float>::pi * static_cast<float> (i) / 5.0f;
        const auto point = at (10 + radius * std::cos (a), 10.5f + radius * std::sin (a));
        if (i == 0)
            p.startNewSubPath (point);
        else
            p.lineTo (point);
    }
    // Joins the last inner point back to the top tip; the loop itself draws only nine of the ten
    // sides.
    p.closeSubPath();
    stroke (g, p);
}

void drawExport (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    p.startNewSubPath (at (5, 15));
    p.lineTo (at (15, 5));
    p.startNewSubPath (at (7.5f, 5));
    p.lineTo (at (15, 5));
    p.lineTo (at (15, 12.5f));
    stroke (g, p);
}

void drawMore (juce::Graphics& g, float x, float y)
{
    // Each dot is 2 wide, so subtracting 1 centres it on x 5, 10 or 15.
    for (float mx : { 5.0f, 10.0f, 15.0f })
        g.fillEllipse (x + mx - 1, y + 9, 2, 2);
}

void drawVolume (juce::Graphics& g, float x, float y)
{
    const Corner at { x, y };
    juce::Path p;
    p.startNewSubPath (at (3, 8));
    p.lineTo (at (6, 8));
    p.lineTo (at (10, 4.5f));
    p.lineTo (at (10, 15.5f));
    p.lineTo (at (6, 12));
    p.lineTo (at (3, 12));
    p.closeSubPath();
    // Arc angles run clockwise from the top, so 0.6 to pi - 0.6 is the right-hand side, even about
    // the horizontal. The final true starts a new sub-path; without it a line would join the
    // speaker to the arc.
    p.addCentredArc (x + 11, y + 10, 5, 5, 0.0f, 0.6f, juce::MathConstants<float>::pi - 0.6f, true);
    stroke (g, p);
}

// One table row: the lookup name and the function that draws it with its box corner at (x, y).
struct Icon
{
    const char* name;
    void (*draw) (juce::Graphics&, float x, float y);
};

// Every icon, in the order iconNames gives; "arrow" is the export arrow under a second name.
constexpr Icon icons[] {
    { "play", drawPlay },
    { "pause", drawPause },
    { "stop", drawStop },
    { "braxel", drawBraxel },
    { "lab", drawLab },
    { "library", drawLibrary },
    { "folder", drawFolder },
    { "save", drawSave },
    { "undo", drawUndo },
    { "redo", drawRedo },
    { "settings", drawSettings },
    { "loop", drawLoop },
    { "grid", drawGrid },
    { "list", drawList },
    { "search", drawSearch },
    { "keep", drawKeep },
    { "export", drawExport },
    { "arrow", drawExport },
    { "more", drawMore },
    { "volume", drawVolume },
};

// Exact, case-sensitive search. The pointer leads into the constant table, so it stays valid; null
// means an unknown name.
const Icon* findIcon (const juce::String& name)
{
    for (const auto& icon : icons)
        if (name == icon.name)
            return &icon;
    return nullptr;
}
} // namespace

const juce::StringArray& iconNames()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const juce::StringArray names = [] {
        juce::StringArray all;
        for (const auto& icon : icons)
            all.add (icon.name);
        return all;
    }();
    return names;
}

void drawIcon (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> bounds, juce::Colour colour)
{
    const auto* icon = findIcon (name);
    // The icon is centred, never scaled: bounds of 36 x 36 at (16, 270) put the box at (24, 278),
    // and bounds under 20 are overdrawn.
    const auto box = juce::Rectangle<float> (20.0f, 20.0f).withCentre (bounds.getCentre());
    g.setColour (colour);
    // An unknown name draws nothing, though the context's colour has been changed by then.
    if (icon != nullptr)
        icon->draw (g, box.getX(), box.getY());
}

void drawChevron (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, float size)
{
    juce::Path p;
    // Here size is half the width. At size 4 the chevron is 8 wide and runs from 1.8 above the
    // centre to 2.2 below it.
    p.startNewSubPath (centre.x - size, centre.y - 0.45f * size);
    p.lineTo (centre.x, centre.y + 0.55f * size);
    p.lineTo (centre.x + size, centre.y - 0.45f * size);
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace marrowick::visual
