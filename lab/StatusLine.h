#pragma once

#include "lab/LabClock.h"
#include "lab/LabWorkspaceServices.h"

namespace marrowick::lab
{
// The LAB's one status line: the outcome of the last command, its kind and when it last changed
// (the painter lets some information expire by that time).
class StatusLine
{
public:
    explicit StatusLine (MillisecondClock clock);

    // The time moves only when the text or the kind differs; true when it did.
    bool set (const juce::String& text, StatusKind kind);
    void clear() { set ({}, StatusKind::information); }

    const juce::String& text() const { return statusText; }
    StatusKind kind() const { return statusKind; }
    bool isProblem() const { return statusKind == StatusKind::error; }
    double changedAt() const { return statusChangedAt; }

private:
    MillisecondClock clock;
    juce::String statusText;
    StatusKind statusKind = StatusKind::information;
    double statusChangedAt = 0.0;
};
} // namespace marrowick::lab
