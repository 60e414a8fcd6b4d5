#pragma once

#include "lab/WorkspaceLayout.h"
#include "lab/channel/ClipPanelTexts.h"

#include <juce_graphics/juce_graphics.h>

namespace marrowick::lab
{
// The lower panel's clip read-out on the design canvas: the heading and second line on every tab,
// and on the CLIP tab the six labelled columns with the gain, pan, pitch and time values and the
// pitch/time state line. The columns' own controls (sliders, fade boxes) are the page's children.
void drawClipPanel (juce::Graphics& g, const ClipPanelTexts& texts, const WorkspaceScale& scale, bool clipTab);

// The column labels and their x on the design canvas.
struct ClipColumn
{
    const char* label;
    float x;
};
extern const ClipColumn clipColumns[6];
} // namespace marrowick::lab
