#include "lab/LabTexts.h"

#include "lab/TimelineTexts.h"

#include "core/ValueText.h"
#include "lab/ViewSettings.h"
#include "model/TempoGrid.h"

#include <cmath>

namespace marrowick::lab
{
juce::String timeText (const Project& project, int64_t frame)
{
    return timeline::timeText (&project, frame);
}

juce::String positionText (const Project& project, int64_t frame)
{
    return timeline::positionText (&project, barsRulerActive (project), frame);
}

juce::String fixedText (double value, int decimals)
{
    // The framework reads 0 decimals as "as many as it takes", so whole numbers are rounded here.
    if (decimals <= 0)
        return juce::String ((juce::int64) std::llround (value));
    return juce::String (value, decimals);
}

juce::String curveText (const juce::String& curve)
{
    return curve.replaceCharacter ('-', ' ');
}
} // namespace marrowick::lab
