#pragma once

#include "lab/TimelineGesture.h"
#include "model/Project.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace marrowick::lab
{
// A snapped position: the frame, its distance in pixels from the asked one, and the magnet's name
// (empty when nothing caught it).
struct TimelineSnap
{
    int64_t frame = 0;
    double distance = 1e9;
    juce::String label;
};

// Where a dragged item would land: the lane (-1 = a new track), its first frame and the snap label.
struct TimelineDropTarget
{
    int lane = -1;
    int64_t frame = 0;
    juce::String label;
};

// The timeline's coordinate system over a project it only reads: the handed layout scales and view
// switches, its own zoom and scroll state, and the conversions, hit test and snapping every event
// and paint use. Hit testing and snapping allocate nothing: clip orders go into buffers kept here.
class TimelineGeometry
{
public:
    // Handed by the workspace.
    const Project* project = nullptr;
    float sx = 1.0f;
    float sy = 1.0f;
    bool snapOn = false;
    bool gridLinesShown = true;
    bool barsRuler = false;
    bool loopOn = false;
    double gridStep = 0.25;
    juce::String gridLabel { "BEAT" };

    // The timeline's own view state.
    double pixelsPerSecond = 100.0;
    int64_t viewStart = 0;
    float scrollY = 0.0f;

    // The component's size.
    float width = 0.0f;
    float height = 0.0f;

    static constexpr double minPixelsPerSecond = 2.0;
    static constexpr double maxPixelsPerSecond = 20000.0;

    double rate() const;
    float headerWidth() const { return 370.0f * sx; }
    float rightMargin() const { return 34.0f * sx; }
    float laneAreaRight() const { return width - rightMargin(); }
    float rulerTop() const { return 34.0f * sy; }
    float lanesTop() const { return 86.0f * sy; }
    float loopBarTop() const { return 37.0f * sy; }
    float loopBarHeight() const { return std::max (13.0f * sy, 10.0f); }
    float laneHeight() const { return std::max (66.0f * sy, 54.0f); }
    float laneTop (int lane) const { return lanesTop() + static_cast<float> (lane) * laneHeight() - scrollY; }
    int laneAt (float y) const;
    int trackCount() const;
    float contentHeight() const { return static_cast<float> (trackCount()) * laneHeight(); }
    float visibleLaneHeight() const { return height - lanesTop(); }
    float scrollLimit() const { return std::max (0.0f, contentHeight() - visibleLaneHeight()); }

    float frameToX (int64_t frame) const;
    // Unsnapped and unclamped.
    int64_t xToFrame (float x) const;
    // x raised to the lane area, the frame to at least 0 and, with snapping on and not bypassed,
    // snapped (the grid included, no clip left out).
    int64_t xToFrameSnapped (float x, bool bypassSnap, std::optional<int64_t> playhead) const;

    juce::Rectangle<float> clipRect (int lane, int64_t start, int64_t length) const;
    juce::Rectangle<float> glyphSquare (float laneTopY) const;
    juce::Rectangle<float> soloButton (float laneTopY) const;
    juce::Rectangle<float> muteButton (float laneTopY) const;
    float gainSliderCentreY (float laneTopY) const { return laneTopY + 0.58f * laneHeight() + 10.0f; }
    float badgeWidth() const { return std::max (54.0f * sx, 40.0f); }

    // The track header's columns, in pixels: the name with the solo and mute buttons below it, the
    // gain slider, the track menu's chevron, the right edge of the effects badge and the meter.
    float trackNameLeft() const { return 70.0f * sx; }
    static constexpr double gainSliderCanvasLeft = 166.0, gainSliderCanvasWidth = 102.0;
    float gainSliderLeft() const { return static_cast<float> (gainSliderCanvasLeft) * sx; }
    float gainSliderWidth() const { return static_cast<float> (gainSliderCanvasWidth) * sx; }
    float trackMenuLeft() const { return 288.0f * sx; }
    float badgeRight() const { return 310.0f * sx; }
    float meterLeft() const { return 330.0f * sx; }

    // The ruler header's TIME and BARS buttons.
    float rulerButtonTop() const { return 48.0f * sy; }
    float rulerButtonWidth() const { return 58.0f * sx; }
    float rulerButtonHeight() const { return std::max (24.0f * sy, 18.0f); }
    float timeButtonLeft() const { return 14.0f * sx; }
    float barsButtonLeft() const { return 76.0f * sx; }
    juce::Rectangle<float> effectsBadge (float laneTopY) const;
    // The tempo and signature text right of the TIME and BARS buttons.
    float tempoTextLeft() const { return 146.0f * sx; }
    float tempoTextWidth() const { return headerWidth() - 158.0f * sx; }

    // The title row above the ruler: the project's title on its left, the track count on its right.
    float titleRowHeight() const { return 26.0f * sy; }
    float titleTextWidth() const { return 0.6f * (width - rightMargin()); }
    float trackCountLeft() const { return 0.5f * (width - rightMargin()); }

    // The ruler: its labels between the loop bar and the ruler's foot, its ticks above the lanes,
    // and the smallest spacings of ticks and labels that keep it legible.
    float rulerLabelTop() const { return loopBarTop() + loopBarHeight() + 1.0f; }
    float rulerLabelHeight() const { return 70.0f * sy - rulerLabelTop(); }
    float tickTop (bool major) const { return lanesTop() - (major ? 14.0f : 8.0f) * sy; }
    float tickBottom() const { return lanesTop() - 4.0f * sy; }
    double minTickSpacing() const { return 10.0 * sx; }
    double minBarLabelSpacing() const { return 80.0 * sx; }
    double minTimeLabelSpacing() const { return 170.0 * sx; }

    // A track meter's bar for channel 0 (left) or 1 (right).
    float meterBarLeft (int channel) const { return meterLeft() + 6.0f * static_cast<float> (channel) * sx; }
    // The side of a selected clip's corner handle and how far below its top its fade handles reach.
    float cornerHandleSize() const { return std::max (13.0f * sy, 10.0f); }
    float fadeHandleReach() const { return 12.0f * sy; }

    // The playhead's line starts above the lanes under its triangular head.
    float playheadTop() const { return lanesTop() - 12.0f * sy; }
    float playheadHeadTop() const { return lanesTop() - 18.0f * sy; }
    float playheadHeadTip() const { return lanesTop() - 8.0f * sy; }
    // The vertical scroll bar and the strip at the right edge that grabs it.
    float scrollBarLeft() const { return width - 14.0f * sx; }
    float scrollBarGrabLeft() const { return width - 22.0f * sx; }

    void clampScroll();
    void ensureTrackVisible (int trackIndex);
    // Zoom to z keeping the anchor frame at its x.
    void zoomAround (double z, int64_t anchorFrame);
    void zoomToFit();
    // When the frame lies outside the lane area (or within 8 px of its right end), moves the view so
    // that it sits a tenth of the way in; false when the view stays.
    bool followPlayhead (int64_t frame);
    // The gain the header's slider gives at x: its middle is 0 dB, -120 dB stands for silence.
    double trackGainFromX (float x) const;

    // Where the hint bubble of a text so wide sits beside the pointer: right of and above it, to
    // its left near the right edge, below it near the top.
    static juce::Rectangle<float> hintBubble (float textWidth, juce::Point<float> pointer, float componentWidth);

    TimelineGesture hitTest (juce::Point<float> p) const;
    TimelineSnap snap (int64_t frame, const juce::String& excludedClipId, bool gridAllowed,
                       std::optional<int64_t> playhead) const;
    TimelineDropTarget dropTarget (juce::Point<float> p, int64_t itemLength, std::optional<int64_t> playhead) const;

    // The track's clip indices by start, earliest first (equal starts in list order), in a buffer
    // kept for the next call.
    const std::vector<int>& clipsByStart (const Track& track) const;

private:
    mutable std::vector<int> order;
};
} // namespace marrowick::lab
