#pragma once

#include "braxel/workbench/WorkbenchMode.h"

namespace marrowick
{
// The timed texts of the workspace: each has a deadline on the millisecond clock (0 = none) and,
// where it belongs to one mode, the mode in which it arose.
struct StatusNotices
{
    static constexpr double errorMs = 8000.0;
    static constexpr double messageMs = 8000.0;
    static constexpr double failedSelectionMs = 7000.0;
    static constexpr double exportMs = 4000.0;
    static constexpr double noticeMs = 4000.0;

    juce::uint64 seenErrorCounter = 0;
    juce::String errorText; // prepared for the status line
    WorkbenchMode errorMode = WorkbenchMode::play;
    double errorDeadline = 0.0;

    juce::uint64 seenFailedSelectionCounter = 0;
    WorkbenchMode failedSelectionMode = WorkbenchMode::play;
    double failedSelectionDeadline = 0.0;

    double messageDeadline = 0.0;

    WorkbenchMode exportMode = WorkbenchMode::play;
    double exportDeadline = 0.0;

    juce::String notice;
    double noticeDeadline = 0.0;
};

// Takes the timed texts of a new view, before it replaces the stored one: a new failed selection
// (which also ends the pending selection of that sound), a new error, a cleared error, a new
// results message and a new export. `pendingSelection` is the sound the user chose and the
// session has not confirmed yet.
void takeViewNotices (StatusNotices& notices,
                      const SessionView& stored,
                      const SessionView& view,
                      WorkbenchMode mode,
                      double nowMs,
                      juce::String& pendingSelection);

// A short notice painted over the workspace, for four seconds unless told otherwise.
void showNotice (StatusNotices& notices, const juce::String& text, double nowMs, double durationMs = StatusNotices::noticeMs);

// The notice while its deadline has not passed, else empty.
juce::String currentNotice (const StatusNotices& notices, double nowMs);
} // namespace marrowick
