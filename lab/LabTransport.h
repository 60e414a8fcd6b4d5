#pragma once

#include "lab/LabEditCycle.h"
#include "lab/LabMenus.h"

#include <functional>
#include <optional>

namespace marrowick::lab
{
// What the timeline, the LOOP and SNAP buttons, the source panel's tempo field, the mixer and the
// lower panel show of the view settings. The component copies these to its widgets after a sync.
struct TransportViewState
{
    bool barsRuler = false;
    juce::String gridLabel { "BEAT" };
    double gridStep = 0.25;  // whole notes between grid lines
    bool loopOn = false;
    bool snapEnabled = false;    // not saved
    bool gridLinesShown = true;  // not saved
    juce::String sourceTempoText;     // the source panel's tempo field
    juce::String lastSyncedTempoText; // what the last sync wrote there
    bool mixWide = false;
    bool lowerPanelHidden = false;
};

// The LAB's transport, loop, snap, grid, ruler and tempo commands on the edit cycle and its engine.
class LabTransport
{
public:
    // What the commands ask of the views and the preview around them; each is skipped when empty.
    struct Hooks
    {
        std::function<bool()> isAuditionPlaying;
        std::function<void()> stopAudition;
        std::function<void()> relayoutMixer;      // the mixer's strip density changed
        std::function<void()> relayoutWorkspace;  // the lower panel folded or unfolded
        std::function<void()> repaintTimeline;
        std::function<void()> updateGenerateButton;
    };

    explicit LabTransport (LabEditCycle& cycle);

    // Copies the project's view settings into the view state (called by every engine rebuild).
    void syncViewSettings();

    // Without an output device it does not start and says why in the status line.
    void togglePlay();
    void stopAndReturnToZero();
    void seekToFraction (double fraction);
    void seekTo (int64_t frame);

    void toggleLoop();
    juce::Result setLoopRange (int64_t start, int64_t end, bool switchOn, const juce::String& label);
    void loopToSelection();
    void clearLoopRange();

    void toggleSnap();
    juce::String snapDescription() const;
    void setGridResolution (const juce::String& label);
    void setRulerMode (bool bars);
    void setLowerPanelHidden (bool hidden);
    void toggleGridLines();

    // The tempo and signature boxes: texts as typed, applied to the project.
    juce::String tempoBox;
    juce::String signatureBox { "4/4" };
    void applyTempoBoxes();
    void setTempoBoxes (std::optional<double> tempo, int numerator, int denominator);
    const juce::String& tempoBoxText() const { return tempoBox; }

    TransportViewState view;
    Hooks hooks;

private:
    LabEditCycle& cycle;
};

// The zoom slider spans 2 to 20000 px per second on 0 to 1.
double zoomSliderValue (double pixelsPerSecond);
double pixelsPerSecondForZoomSlider (double value);

// The grid step in whole notes for a grid label in the metre numerator / denominator.
double gridStepFor (const juce::String& label, int numerator, int denominator);

// The GRID button's menu and what its chosen id does.
MenuModel gridPopup (const Project& project, const TransportViewState& view);
void applyGridPopupResult (LabTransport& transport, int id);
} // namespace marrowick::lab
