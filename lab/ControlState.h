#pragma once

#include "lab/LabEditCycle.h"
#include "lab/LabMenus.h"
#include "lab/WorkspaceLayout.h"

#include <optional>

namespace marrowick::lab
{
// What the workspace's one refresh pass sets on its controls, worked out from the project, the
// selection, the engine and the focus of the controls; the component applies it to its widgets.
// An empty optional leaves the control as it is (a box being typed in, a slider being dragged).

// Controls a refresh must not overwrite just now.
struct ControlFocus
{
    bool tempoBox = false;      // has the keyboard focus or its list open
    bool signatureBox = false;
    bool fadeInBox = false;
    bool fadeOutBox = false;
    bool clipGainDragged = false;
    bool trackPanDragged = false;
};

struct TransportFacts
{
    bool playing = false;
    int64_t playheadFrame = 0;
    double shownSeekPosition = 0.0;
    bool renderJobRunning = false;
    bool outputDevice = true;  // an audio device is open to monitor on
};

// Whether a control can be used and what its tooltip says.
struct ControlAvailability
{
    bool enabled = true;
    juce::String tooltip;
};

// The lower panel's tab the page shows for the one asked for: each is built, so it is that one.
LowerTab offeredLowerTab (LowerTab wanted);

struct ControlState
{
    juce::String highlightedTrackId;

    std::optional<juce::String> tempoText;
    std::optional<juce::String> signatureText;

    bool clipGainEnabled = false;
    bool fadeBoxesEnabled = false;
    bool trackPanEnabled = false;
    std::optional<double> clipGainDb;
    std::optional<double> trackPan;
    std::optional<juce::String> fadeInText;
    std::optional<juce::String> fadeOutText;

    bool fadeButtonsEnabled = false;  // FADE IN, FADE OUT and TRIM
    bool splitCopyCutEnabled = false;
    bool undoEnabled = false;

    juce::String playText;
    juce::String playTooltip;
    std::optional<double> seekPosition;  // set when the seek bar must move (and repaint)
    bool transportEnabled = false;        // Play, Stop and the seek bar

    bool renderEnabled = false;  // the project could be rendered now
    juce::String renderTooltip;
    bool missingMedia = false;
    // RENDER NEW, EXPORT, PROJECT v and the PITCH / TIME tab as the page shows them.
    ControlAvailability renderNew, exportButton, projectMenu, pitchTimeTab;
};

ControlState computeControlState (const LabEditCycle& cycle, const ControlFocus& focus, const TransportFacts& transport);
} // namespace marrowick::lab
