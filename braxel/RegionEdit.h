#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace marrowick
{
// The region editor's state and rules, apart from its component: the inpaint region of a source,
// or in continue mode how far the new audio reaches past the source's end. Times in seconds.
struct RegionEdit
{
    static constexpr double minimumRegion = 0.01;
    static constexpr double longestSound = 120.0;
    static constexpr float handleReach = 12.0f;   // pixels around a handle that grab it
    static constexpr float fixedSourceSlack = 8.0f; // pixels left of the source end that still start a drag

    enum Handle
    {
        newSelection = 0,
        startHandle = 1,
        endHandle = 2
    };

    double sourceDuration = 0.0;
    double start = 0.0;
    double end = 0.0;
    bool continueMode = false;
    double viewLength = 1.0;
    double pressTime = 0.0;
    int dragHandle = newSelection;
    bool dragging = false;
    std::vector<float> peaks; // normalised so the loudest is 0.92

    // Takes the composer's state: mode "continue" or anything else for inpaint.
    void setRegionState (const juce::String& mode, double source, double newStart, double newEnd,
                         const std::vector<float>& newPeaks);

    // The wave area of a component of `bounds`: 7 off the sides, 24 off the top, 19 off the bottom.
    static juce::Rectangle<float> waveArea (juce::Rectangle<float> bounds);
    float timeToX (juce::Rectangle<float> area, double t) const;
    double xToTime (juce::Rectangle<float> area, float x) const;
    int handleAt (juce::Rectangle<float> area, float x) const;

    // A press at x; false when the press is ignored (no source, or continue mode on a source of
    // 120 s or more, or left of the fixed source). A taken press applies the first drag step.
    bool press (juce::Rectangle<float> bounds, float x);
    // One drag step at x: moves the region (and grows the view at the right edge in continue mode).
    void dragStep (juce::Rectangle<float> bounds, float x);
    void release() { dragging = false; }

    // The region's left edge: the source end in continue mode, else the start.
    double regionLeft() const { return continueMode ? sourceDuration : start; }

    // Over the fixed part of the source in continue mode (the arrow cursor there).
    bool overFixedSource (juce::Rectangle<float> area, float x) const;
};

// The labelled times below the wave area: step 0.5 s up to a view of 2 s, 1 s up to 5, 2 s up to 12, else 5.
double timeLabelStep (double viewLength);
juce::String timeLabelText (double t, double step);
} // namespace marrowick
