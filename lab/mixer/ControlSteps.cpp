/*
 * Computes the next gain or pan from a drag, a key or typed text. It holds no state, so the caller
 * passes in the current value and stores the result. Gains are in dB with -120 as silence, and pan
 * runs from -1 to 1. A fader drag converts to a track position and back, while keys step in dB.
 */
#include "lab/mixer/ControlSteps.h"

#include "lab/MeterState.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
double tenths (double dB)
{
    return std::round (dB * 10.0) / 10.0;
}

double hundredths (double value)
{
    return std::clamp (std::round (value * 100.0) / 100.0, -1.0, 1.0);
}
} // namespace

double faderDragValue (double startDb, float risePixels, float trackHeight, bool fine)
{
    if (! (trackHeight > 0.0f))
        return startDb;
    // Adding the rise to a position, not to the dB, ties the cap's travel to the pointer's.
    const double startPosition = dbToFaderPosition (std::min (startDb, 6.0));
    const double factor = fine ? 0.2 : 1.0;
    return tenths (faderPositionToDb (startPosition + (double) risePixels / (double) trackHeight * factor));
}

double faderKeyValue (double valueDb, FaderKey key, bool fine)
{
    const double step = fine ? 0.1 : 0.5;
    const double base = valueDb <= -60.0 ? -60.0 : valueDb;
    double next = valueDb;
    switch (key)
    {
        case FaderKey::pageUp: next = base + 3.0; break;
        case FaderKey::pageDown: next = valueDb - 3.0; break;
        case FaderKey::home: next = 0.0; break;
        case FaderKey::up: next = base + step; break;
        case FaderKey::down: next = valueDb - step; break;
    }
    // From -60 one step down gives -60.5 and so silence; the negated test sends NaN there too.
    if (! (next >= -60.0))
        return -120.0;
    return std::min (tenths (next), 12.0);
}

double panDragValue (double start, float dx, float dy, bool fine)
{
    const double d = (double) dx - (double) dy;
    // 30 px right and 45 px up add 75 / 150 = 0.5.
    return hundredths (d / (fine ? 600.0 : 150.0) + start);
}

double panKeyValue (double value, int direction)
{
    return hundredths (value + 0.01 * (direction < 0 ? -1.0 : 1.0));
}

std::optional<double> typedStripGain (const juce::String& text)
{
    const auto cleaned = text.trim().toLowerCase().removeCharacters ("db+ ");
    const bool silence = cleaned.startsWith ("-inf") || cleaned.startsWith ("inf")
                         || cleaned.contains (juce::CharPointer_UTF8 ("\xe2\x88\x9e"));
    double value = silence ? -120.0 : cleaned.getDoubleValue();
    if (std::isnan (value))
        value = -120.0;
    // The words for silence hold no digit but have become -120 by now, so they pass where a word
    // such as loud, read as 0, is refused.
    if (! cleaned.containsAnyOf ("0123456789") && ! (value <= -119.0))
        return std::nullopt;
    if (value > -120.0 && value < -60.0)
        value = tenths (value);
    return std::clamp (value, -120.0, 12.0);
}
} // namespace marrowick::lab
