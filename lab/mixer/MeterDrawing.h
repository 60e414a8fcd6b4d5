#pragma once

#include "lab/MeterState.h"

#include <juce_graphics/juce_graphics.h>

namespace marrowick::lab
{
// The colours every meter shares.
inline constexpr juce::uint32 meterHot = 0xFFE0705A;     // above 0 dB, the clip lamp lit
inline constexpr juce::uint32 meterUnlit = 0xFF222527;   // an unlit segment, the lamp out
inline constexpr juce::uint32 meterPeak = 0xFFF1F0EC;    // the peak marker at or below 0 dB

// Whether the segment whose top is at `segmentTop` is lit for a level on a meter from y to y + h.
bool meterSegmentLit (float level, float y, float h, float segmentTop);

// A strip's segmented stereo meter in `meter`, with its peak markers, the channel letters above
// `regionBottom` and the clip lamp above the meter; `bar` is the channel's colour.
void paintSegmentedMeter (juce::Graphics& g, juce::Rectangle<float> meter, float regionBottom, const MeterState& state,
                          juce::Colour bar);
// The dB scale beside a strip meter: labels from "-∞" to "+6" with ticks on the right.
void paintDbScale (juce::Graphics& g, juce::Rectangle<float> scale, bool wideStrip);
// The plain bar pair of a channel's level (no peak marker, no lamp); `state` may be null.
void drawChannelMeter (juce::Graphics& g, juce::Rectangle<float> area, const MeterState* state, juce::Colour colour);
} // namespace marrowick::lab
