#pragma once

#include <optional>

namespace marrowick::lab
{
// A value field's vertical drag from press to release: every step that changes the value is
// reported as not final, and a drag that changed anything ends with one final report, even when
// the pointer came back to where it started. A press and release without a change reports nothing.
struct ValueDragGesture
{
    double startValue = 0.0;
    float startY = 0.0f;
    bool dragging = false;
    bool changed = false;

    void press (double value, float y)
    {
        startValue = value;
        startY = y;
        dragging = true;
        changed = false;
    }
    // The pixels moved upwards since the press.
    float upwards (float y) const { return startY - y; }
    // The proposed value when it differs from the current one (and the gesture runs), else nothing.
    std::optional<double> step (double current, double proposed)
    {
        if (! dragging || proposed == current)
            return std::nullopt;
        changed = true;
        return proposed;
    }
    // True when the release owes the final report.
    bool release()
    {
        const bool owed = dragging && changed;
        dragging = false;
        return owed;
    }
    // A double-click ends the drag without a report.
    void cancel() { dragging = false; }
};
} // namespace marrowick::lab
