/*
 * Contrast is measured in two ways here, and both end in contrastRatio. paletteContrastReport
 * takes colour pairs from a fixed table and needs no rendering. auditRenderedText draws a
 * component tree into an opaque image, then an Audit walks the same tree and reads back the pixels
 * under each text widget. The tree and the image share one coordinate system, so a widget's area
 * in the root is also its pixel area. Results are juce::var records, and the audit adds to the
 * count and array its caller passes in, so several calls can share them.
 */
#include "proof/Readability.h"

#include <cmath>
#include <map>

namespace marrowick
{
namespace
{
using visual::Role;

struct ContrastPair
{
    const char* label;
    Role foreground, background;
    float target;
};

// The row order is the order of "pairs" in the report. A new row needs no other change in this
// code, since the report loops over the table.
const ContrastPair contrastPairs[] = {
    { "ink on paper", Role::ink, Role::paper, 4.5f },
    { "muted on paper", Role::muted, Role::paper, 4.5f },
    { "ink on surface", Role::ink, Role::surface, 4.5f },
    { "muted on surface", Role::muted, Role::surface, 4.5f },
    { "ink on popup", Role::ink, Role::popup, 4.5f },
    { "muted on popup", Role::muted, Role::popup, 4.5f },
    { "ink on card", Role::ink, Role::card, 4.5f },
    { "ink on button", Role::ink, Role::button, 4.5f },
    { "orange on paper (accent, UI)", Role::orange, Role::paper, 3.0f },
    { "hair on paper (divider, UI)", Role::hair, Role::paper, 3.0f },
};

// Undoes the sRGB curve for one channel, giving 0 to 1. Channel 10 is 0.0392 and takes the
// straight part (0.0392 / 12.92 = 0.0030); channel 11 is 0.0431 and takes the power part.
float linear (juce::uint8 channel)
{
    const float c = (float) channel / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow ((c + 0.055f) / 1.055f, 2.4f);
}

// For reports only; comparisons use the unrounded ratio, so 4.497 is written as 4.5 and still
// misses a 4.5 target. Dividing in double keeps 4.52 from being written as 4.51999998.
double roundedRatio (float ratio) { return (double) std::roundf (ratio * 100.0f) / 100.0; }

juce::String hexOf (juce::Colour colour) { return colour.toDisplayString (false).toUpperCase(); }

struct WidgetText
{
    const char* kind = nullptr;
    juce::String text;
};

// Finds the text a widget shows: an empty field shows its placeholder, so that is what gets
// measured. For other component types kind stays null, which tells visit to measure nothing there.
// A ToggleButton is also a Button, so the button branch tells them apart.
WidgetText textOf (juce::Component& c)
{
    if (auto* field = dynamic_cast<juce::TextEditor*> (&c))
        return { "field", field->isEmpty() ? field->getTextToShowWhenEmpty() : field->getText() };
    if (auto* label = dynamic_cast<juce::Label*> (&c))
        return { "label", label->getText() };
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        return { dynamic_cast<juce::ToggleButton*> (button) != nullptr ? "toggle" : "button", button->getButtonText() };
    return {};
}

juce::String componentLabel (const juce::Component& c)
{
    if (c.getTitle().isNotEmpty())
        return c.getTitle();
    if (c.getName().isNotEmpty())
        return c.getName();
    return c.getComponentID();
}

struct Measure
{
    juce::Colour background;
    float ratio = 1.0f;
};

// The colour most of the area shows, by colours quantised to 5 bits a channel (ties: the smallest
// key), and the strongest contrast any colour in the area has against it.
Measure measureArea (const juce::Image::BitmapData& pixels, juce::Rectangle<int> area)
{
    struct Seen
    {
        // The count decides the background; last keeps a real pixel colour of the group, so
        // contrast is computed from a colour in the image and not from the quantised key.
        int count = 0;
        juce::Colour last;
    };
    std::map<juce::uint32, Seen> seen;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            // The mask clears the low three bits of red, green and blue, so near shades count
            // together: 0xff1a1b1c and 0xff181818 share the key 0xff181818.
            auto& entry = seen[colour.getARGB() & 0xfff8f8f8u];
            ++entry.count;
            entry.last = colour;
        }
    Measure m;
    int best = -1;
    // The map runs from the smallest key up and the comparison is strict, so the first of several
    // equal counts stays.
    for (const auto& [key, entry] : seen)
        if (entry.count > best)
        {
            best = entry.count;
            m.background = entry.last;
        }
    // An area of one single colour keeps the ratio 1, so text that cannot be told from its
    // background is reported as a failure.
    for (const auto& [key, entry] : seen)
        m.ratio = std::max (m.ratio, contrastRatio (entry.last, m.background));
    return m;
}

// Lives for one auditRenderedText call and refers to objects of that call and its caller. The call
// fills it by position, so the order of the fields matters. found is separate from failures.size()
// because the array may already hold records from earlier calls.
struct Audit
{
    juce::Component& root;
    const juce::Image::BitmapData& pixels;
    juce::Rectangle<int> imageBounds;
    const juce::String& where;
    int& measured;
    juce::Array<juce::var>& failures;
    int found = 0;

    void visit (juce::Component& k)
    {
        // The root is measured even when its own visible flag is off, since its snapshot is drawn
        // regardless. Returning here also skips the children.
        if ((&k != &root && ! k.isVisible()) || ! k.isEnabled())
            return;
        const auto widget = textOf (k);
        // Clipping to the image keeps the pixel reads inside the bitmap; a widget wholly outside
        // gets an empty area and is not measured.
        auto area = root.getLocalArea (&k, k.getLocalBounds()).getIntersection (imageBounds);
        // Leaves the outer 4 pixels, where a border would lie, out of the measurement. Both sides
        // must be at least 18, so 18 becomes 10 and stays above the minimum of 8, while a 40 by 16
        // widget is measured whole.
        if (area.getWidth() >= 18 && area.getHeight() >= 18)
            area = area.reduced (4);
        if (widget.kind != nullptr && widget.text.trim().isNotEmpty() && area.getWidth() >= 8 && area.getHeight() >= 8)
        {
            const auto m = measureArea (pixels, area);
            ++measured;
            if (m.ratio < renderedTextTarget)
            {
                ++found;
                // The object is reference counted; the var made from it below takes over its
                // lifetime.
                auto* record = new juce::DynamicObject();
                record->setProperty ("where", where);
                record->setProperty ("kind", juce::String (widget.kind));
                record->setProperty ("component", componentLabel (k));
                record->setProperty ("text", widget.text.substring (0, 40));
                record->setProperty ("ratio", roundedRatio (m.ratio));
                record->setProperty ("background", hexOf (m.background));
                failures.add (juce::var (record));
            }
        }
        // Children are visited whether or not k was measured, so containers without text still
        // lead to their widgets.
        for (auto* child : k.getChildren())
            visit (*child);
    }
};
} // namespace

float relativeLuminance (juce::Colour colour)
{
    return 0.2126f * linear (colour.getRed()) + 0.7152f * linear (colour.getGreen()) + 0.0722f * linear (colour.getBlue());
}

float contrastRatio (juce::Colour a, juce::Colour b)
{
    const float la = relativeLuminance (a), lb = relativeLuminance (b);
    // The order of the arguments does not matter. The 0.05 keeps the divisor above zero: white on
    // black gives 1.05 / 0.05 = 21.
    return (std::max (la, lb) + 0.05f) / (std::min (la, lb) + 0.05f);
}

juce::var paletteContrastReport (const juce::String& themeName) { return paletteContrastReport (themeName, visual::currentPalette()); }

juce::var paletteContrastReport (const juce::String& themeName, const visual::Palette& palette)
{
    juce::Array<juce::var> pairs;
    int below = 0;
    for (const auto& p : contrastPairs)
    {
        const auto fg = palette[p.foreground], bg = palette[p.background];
        const float ratio = contrastRatio (fg, bg);
        const bool meets = ratio >= p.target;
        below += meets ? 0 : 1;
        auto* pair = new juce::DynamicObject();
        pair->setProperty ("pair", juce::String (p.label));
        pair->setProperty ("fg", hexOf (fg));
        pair->setProperty ("bg", hexOf (bg));
        pair->setProperty ("ratio", roundedRatio (ratio));
        pair->setProperty ("target", (double) p.target);
        pair->setProperty ("meets", meets);
        pairs.add (juce::var (pair));
    }
    auto* report = new juce::DynamicObject();
    report->setProperty ("appearance", themeName);
    report->setProperty ("pairs", pairs);
    report->setProperty ("below", below);
    return juce::var (report);
}

int auditRenderedText (juce::Component& root, const juce::String& where, int& measured, juce::Array<juce::var>& failures)
{
    if (root.getWidth() < 8 || root.getHeight() < 8)
        return 0;
    // Scale 1 makes one image pixel equal one component unit, which the area calculation in visit
    // relies on.
    const auto snapshot = root.createComponentSnapshot (root.getLocalBounds(), true, 1.0f);
    // Transparent parts of the component read as the paper they would lie on.
    juce::Image image (juce::Image::RGB, root.getWidth(), root.getHeight(), true);
    {
        // The Graphics object ends with this block, so drawing is finished before the pixels are
        // read.
        juce::Graphics g (image);
        g.fillAll (visual::colour (visual::Role::paper));
        g.drawImageAt (snapshot, 0, 0);
    }
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    Audit audit { root, pixels, image.getBounds(), where, measured, failures };
    audit.visit (root);
    return audit.found;
}

juce::String renderedTextFailureLine (const juce::Array<juce::var>& failures)
{
    return "W4 rendered text below 3:1: " + juce::JSON::toString (juce::var (failures), true) + "\n";
}
} // namespace marrowick
