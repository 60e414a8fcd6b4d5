/*
 * Draws two or three level columns side by side, each with a name, a bar and a figure, from the
 * public fields as they stand at paint time.
 */
#include "lab/effects/LabFxMeters.h"

#include "lab/MeterState.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
void LabFxMeters::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xFF141617));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    struct Column
    {
        const char* name;
        bool reduction;
        float db;
    };
    std::vector<Column> columns { { "IN", false, inDb } };
    if (showGainReduction)
        columns.push_back ({ "GR", true, grDb });
    columns.push_back ({ "OUT", false, outDb });
    // The columns share the width left after 10 pixels on either side: at a width of 110, three
    // columns get 30 each.
    const float cw = (w - 20.0f) / (float) columns.size();
    const float th = h - 60.0f;
    const juce::Colour label (0xFF8E9392);
    g.setFont (visual::monoFont (9.5f));
    for (size_t k = 0; k < columns.size(); ++k)
    {
        const auto& c = columns[k];
        const float cx = 10.0f + (float) k * cw;
        g.setColour (label);
        g.drawText (c.name, juce::Rectangle<float> (cx, 10.0f, cw, 14.0f), juce::Justification::centred, false);
        // The wells leave 30 pixels above and below for the texts, so at a height of 60 or less no
        // bars are drawn.
        if (th > 0.0f)
        {
            const juce::Rectangle<float> well (cx + (cw - 10.0f) / 2.0f, 30.0f, 10.0f, th);
            g.setColour (juce::Colour (0xFF222527));
            g.fillRoundedRectangle (well, 2.0f);
            g.setColour (visual::colour (visual::Role::orange));
            // Reduction hangs from the top and is full at -24 dB: -6 gives a quarter of the well,
            // and positive values clamp to nothing.
            if (c.reduction)
                g.fillRoundedRectangle (well.withHeight (th * juce::jlimit (0.0f, 1.0f, -c.db / 24.0f)), 2.0f);
            else
            {
                // Levels rise from the bottom along the fader's scale, so a bar and a fader at the
                // same dB agree.
                const float fill = th * (float) juce::jlimit (0.0, 1.0, dbToFaderPosition (c.db));
                g.fillRoundedRectangle (well.withTrimmedTop (th - fill), 2.0f);
            }
        }
        // Levels of -119 dB or less read as minus infinity, including the initial -120; reduction
        // is shown as a number throughout.
        juce::String value = c.reduction || c.db > -119.0f ? juce::String (c.db, 1) : juce::String::fromUTF8 ("-\xe2\x88\x9e");
        g.setColour (label);
        g.drawText (value, juce::Rectangle<float> (cx, h - 24.0f, cw, 14.0f), juce::Justification::centred, false);
    }
}
} // namespace marrowick::lab
