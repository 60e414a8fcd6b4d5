#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace marrowick::lab
{
// What lies under a point of the timeline, and the kind of the gesture a press there starts.
enum TimelineHitKind : int
{
    hitNothing = 0,
    hitEmptyLane = 1,      // or the ruler, when `rulerPress` is set
    hitClipBody = 2,
    hitTrimStart = 3,
    hitTrimEnd = 4,
    hitFadeIn = 5,
    hitFadeOut = 6,
    hitTrackGain = 7,
    hitSoloMute = 8,       // `flag`: solo
    hitTrackMenu = 9,
    hitScrollBar = 10,
    hitRubberBand = 11,    // made by a press on an empty lane
    hitLoopBar = 12,
    hitRulerMode = 13,     // `flag`: BARS
    hitStretch = 14,
    hitCrossfade = 15,
    hitTrackHeader = 16,
    hitEffectsBadge = 17
};

// The kinds a press on a clip starts: body, edges, fade handles and the stretch corner.
inline bool isClipHit (int kind)
{
    return (kind >= hitClipBody && kind <= hitFadeOut) || kind == hitStretch;
}

// Parts of the loop bar a press can take.
enum TimelineLoopPart : int
{
    loopNewRange = 0,
    loopStartHandle = 1,
    loopEndHandle = 2,
    loopInside = 3
};

// The hit record of a point and, once pressed, the gesture in progress.
struct TimelineGesture
{
    int kind = hitNothing;
    juce::String clipId;
    juce::String trackId;
    juce::String targetTrackId;
    juce::String hint;
    bool dragging = false;
    bool flag = false;
    bool rulerPress = false;
    bool overlap = false;
    bool duplicate = false;
    bool crossfadeMove = false;  // a single-clip move whose spot forms a crossfade
    int loopPart = loopNewRange;
    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    int64_t loopAnchor = 0;
    int64_t loopStartAtPress = 0;
    int64_t loopEndAtPress = 0;
    juce::String outgoingClipId;
    juce::String incomingClipId;
    juce::StringArray movingClips;
    juce::StringArray selectionBase;
    bool selectionBaseTaken = false;
    int trackIndexAtPress = -1;
    int trackDelta = 0;
    juce::Rectangle<float> rubberBand;
    int64_t edgeAtPress = 0;
    int64_t newEdge = 0;
    int64_t fadeIn = 0;
    int64_t fadeOut = 0;
    juce::Point<float> pressPoint;
    juce::Rectangle<int> trackMenuArea;
};
} // namespace marrowick::lab
