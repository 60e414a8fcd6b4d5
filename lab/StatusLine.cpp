/*
 * Keeps the current status; set compares before overwriting, so a repeated message does not
 * restart its age.
 */
#include "lab/StatusLine.h"

namespace marrowick::lab
{
StatusLine::StatusLine (MillisecondClock c) : clock (std::move (c)) {}

bool StatusLine::set (const juce::String& text, StatusKind kind)
{
    const bool changed = text != statusText || kind != statusKind;
    if (changed)
        statusChangedAt = clock();
    statusText = text;
    statusKind = kind;
    return changed;
}
} // namespace marrowick::lab
