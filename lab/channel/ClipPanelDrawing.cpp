/*
 * Paints the clip read-out from finished texts and dim flags, deciding nothing about the clip
 * itself. Positions are design canvas coordinates, and each rectangle passes through the scale's
 * place before it is drawn. The heading and second line come first, and the columns and state line
 * follow only on the clip tab.
 */
#include "lab/channel/ClipPanelDrawing.h"

#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
using visual::Role;

// The first four entries must stay in the order of the values array in drawClipPanel, which is
// matched by index. The header's extern declaration gives this const array external linkage.
const ClipColumn clipColumns[6] = { { "GAIN", 423 }, { "PAN", 632 }, { "PITCH", 831 }, { "TIME", 1038 }, { "FADE IN", 1251 }, { "FADE OUT", 1472 } };

void drawClipPanel (juce::Graphics& g, const ClipPanelTexts& texts, const WorkspaceScale& s, bool clipTab)
{
    const auto at = [&s] (float x, float y, float w, float h) { return s.place (x, y, w, h); };
    const auto ink = visual::colour (Role::ink), muted = visual::colour (Role::muted);
    g.setColour (ink);
    g.setFont (visual::uiFont (14.0f, juce::Font::bold));
    g.drawFittedText (texts.heading, at (168, 905, 220, 26), juce::Justification::centredLeft, 1, 0.85f);
    g.setColour (muted);
    g.setFont (visual::uiFont (12.5f));
    g.drawFittedText (texts.secondLine, at (168, 931, 230, 24), juce::Justification::centredLeft, 1, 0.85f);
    if (! clipTab)
        return;

    const juce::String values[] = { texts.gain, texts.pan, texts.pitch, texts.time };
    const bool dimmed[] = { texts.gainDimmed, texts.panDimmed, texts.pitchDimmed, texts.timeDimmed };
    for (size_t i = 0; i < std::size (clipColumns); ++i)
    {
        const auto& column = clipColumns[i];
        // The divider stands 23 px left of its column, so the first is at 400, just past the
        // second line's right edge at 398.
        const auto line = at (column.x - 23.0f, 888, 1, 107);
        g.setColour (visual::colour (Role::hair));
        g.drawVerticalLine (line.getX(), (float) line.getY(), (float) line.getBottom());
        g.setColour (muted);
        g.setFont (visual::uiFont (12.5f));
        g.drawText (column.label, at (column.x, 889, 190, 22), juce::Justification::centredLeft, false);
        // The two fade columns have no entry in values or dimmed, so this test keeps the index
        // inside both arrays.
        if (i < std::size (values))
        {
            g.setColour (dimmed[i] ? muted.withAlpha (0.6f) : ink);
            g.setFont (visual::uiFont (21.0f, juce::Font::bold));
            g.drawFittedText (values[i], at (column.x, 913, 190, 38), juce::Justification::centredLeft, 1, 0.85f);
        }
    }
    if (texts.state.isNotEmpty())
    {
        g.setColour (muted);
        g.setFont (visual::monoFont (9.0f));
        g.drawText (texts.state, at (831, 978, 340, 18), juce::Justification::centredLeft, false);
    }
}
} // namespace marrowick::lab
