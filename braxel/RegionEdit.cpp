/*
 * Maps pointer positions to times and keeps the selected region within its limits. A drag starts
 * in press, which picks the handle and applies the first step, and goes on through dragStep. In
 * continue mode a drag pins the start to the end of the source and moves only the end; otherwise
 * it moves one edge or draws a new selection inside the source.
 */
#include "braxel/RegionEdit.h"

#include <algorithm>

namespace marrowick
{
void RegionEdit::setRegionState (const juce::String& mode, double source, double newStart, double newEnd,
                                 const std::vector<float>& newPeaks)
{
    continueMode = mode == "continue";
    sourceDuration = source;
    start = newStart;
    end = newEnd;
    if (! continueMode && source >= minimumRegion)
    {
        start = juce::jlimit (0.0, source - minimumRegion, start);
        end = end > source ? source : std::max (end, start + minimumRegion);
    }
    peaks = newPeaks;
    const float loudest = peaks.empty() ? 0.0f : *std::max_element (peaks.begin(), peaks.end());
    // Scales the loudest peak to 0.92, so with a loudest of 0.5 a peak of 0.25 becomes 0.46.
    // Silence is left alone, which avoids a division by zero.
    if (loudest > 0.0f)
        for (auto& p : peaks)
            p = p / loudest * 0.92f;
    // The scale is held during a drag, or the time under the pointer would jump. For a source of
    // 10 s and an end of 14 s the view is 14.8 s, before the cap.
    if (! dragging)
        viewLength = continueMode ? std::min (longestSound, std::max (end + std::max (0.2 * (end - source), 0.5), source + 2.0))
                                  : source;
}

juce::Rectangle<float> RegionEdit::waveArea (juce::Rectangle<float> bounds)
{
    return { bounds.getX() + 7.0f, bounds.getY() + 24.0f, std::max (0.0f, bounds.getWidth() - 14.0f),
             std::max (0.0f, bounds.getHeight() - 43.0f) };
}

float RegionEdit::timeToX (juce::Rectangle<float> area, double t) const
{
    return area.getX() + (float) (t / std::max (viewLength, 0.01) * area.getWidth());
}

double RegionEdit::xToTime (juce::Rectangle<float> area, float x) const
{
    return juce::jlimit (0.0, 1.0, (double) (x - area.getX()) / std::max ((double) area.getWidth(), 1.0)) * viewLength;
}

int RegionEdit::handleAt (juce::Rectangle<float> area, float x) const
{
    // The end is tested first, so it wins when both handles are within reach.
    if (std::abs (x - timeToX (area, end)) <= handleReach)
        return endHandle;
    if (continueMode)
        return newSelection;
    return std::abs (x - timeToX (area, start)) <= handleReach ? startHandle : newSelection;
}

bool RegionEdit::overFixedSource (juce::Rectangle<float> area, float x) const
{
    return continueMode && x < timeToX (area, sourceDuration) - fixedSourceSlack;
}

bool RegionEdit::press (juce::Rectangle<float> bounds, float x)
{
    const auto area = waveArea (bounds);
    if (sourceDuration <= 0.0)
        return false;
    if (continueMode && (sourceDuration >= longestSound || overFixedSource (area, x)))
        return false;
    dragging = true;
    dragHandle = continueMode ? endHandle : handleAt (area, x);
    // Remembered as the fixed edge of a new selection; the step below then makes even a click
    // without movement select something.
    pressTime = xToTime (area, x);
    dragStep (bounds, x);
    return true;
}

void RegionEdit::dragStep (juce::Rectangle<float> bounds, float x)
{
    // Widens the view before x is converted, because xToTime never returns more than viewLength
    // and the end could not move past it. A view of 10 s grows to 10.5 s per step.
    if (continueMode && x > bounds.getRight() - handleReach && viewLength < longestSound)
        viewLength = std::min (longestSound, viewLength + std::max (0.05 * viewLength, 0.25));
    const double t = xToTime (waveArea (bounds), x);
    if (continueMode)
    {
        if (sourceDuration < longestSound)
        {
            start = sourceDuration;
            end = t > longestSound ? longestSound : std::max (t, std::min (sourceDuration + minimumRegion, longestSound));
        }
    }
    else if (dragHandle == startHandle)
    {
        start = std::min (std::max (t, 0.0), std::max (end - minimumRegion, 0.0));
    }
    else if (dragHandle == endHandle)
    {
        end = t > sourceDuration ? sourceDuration : std::max (t, start + minimumRegion);
    }
    else if (sourceDuration >= minimumRegion)
    {
        // Sorting the two times lets the drag go either way: from 5 s back to 3 s selects 3 to 5.
        const double lo = std::min (pressTime, t), hi = std::max (pressTime, t);
        start = lo > sourceDuration - minimumRegion ? sourceDuration - minimumRegion : std::max (lo, 0.0);
        end = hi > sourceDuration ? sourceDuration : std::max (hi, start + minimumRegion);
    }
}

double timeLabelStep (double viewLength)
{
    if (viewLength <= 2.0)
        return 0.5;
    if (viewLength <= 5.0)
        return 1.0;
    return viewLength <= 12.0 ? 2.0 : 5.0;
}

juce::String timeLabelText (double t, double step)
{
    // Only the half-second step needs a decimal: 1.5 gives "1.5s", while 4 at a step of 2 gives
    // "4s".
    return (step < 1.0 ? juce::String (t, 1) : juce::String (juce::roundToInt (t))) + "s";
}
} // namespace marrowick
