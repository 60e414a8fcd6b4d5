#pragma once

#include "model/Project.h"

#include <cstdint>

namespace marrowick::lab::timeline
{
// The small texts the timeline and the LAB read-outs show.

// The separator between a channel's number and its name.
extern const juce::String nameSeparator;

// m:ss.mmm of a frame (negative frames read as 0).
juce::String timeText (const Project* project, int64_t frame);
// Bars and beats with the bars ruler on and a project tempo, otherwise the time text.
juce::String positionText (const Project* project, bool barsRuler, int64_t frame);
// "+" (zero included) or "-", |frames| in seconds with three decimals, " s".
juce::String signedSecondsText (int64_t frames, double rate);
// 0.25 "1/4 bar", 0.5 "1/2 bar", 1 "1 bar", otherwise the whole number of bars + " bars".
juce::String barLengthText (double bars);
// mm:ss, with hundredths ".hh".
juce::String clockText (double seconds, bool hundredths);
// "-∞ dB" at or below -119 dB, else the value with one decimal, "+" when it is above zero.
juce::String dbText (double dB);
// "C" near the centre, else "L " or "R " and the percentage.
juce::String panText (double pan);
// "MASTER", or "TRACK " + the two-digit number (+ " · " + the upper-case name); empty when unknown.
juce::String channelName (const Project& project, const juce::String& channelId, bool withName);
// The transport read-out: bars and beats and the time with the bars ruler and a tempo, else the
// time of the playhead over the project's length.
juce::String playheadReadout (const Project& project, bool barsRuler, int64_t playheadFrame);
// The bars ruler's label of the grid line `wholeNotes` whole notes in, with labels every
// `labelStep` whole notes: the bar alone when they are a bar or more apart, "bar.beat" when a beat
// or more, else "bar.beat.tick". Read from the line's own position, not the frame it rounds to (a
// line rounded down a frame would read as the beat before it).
juce::String barRulerLabel (const TempoGrid& grid, double rate, double wholeNotes, double labelStep);
// The curve name of a crossfade's label: both clips' shared curve, or "MIXED" when they differ.
juce::String crossfadeCurveText (const juce::String& outgoingCurve, const juce::String& incomingCurve);
// The label drawn on a crossfade of the given width in px: "XF " + its length in ms + " ms " + the
// curve text; empty when the crossfade is 70 px wide or less.
juce::String crossfadeLabel (const juce::String& outgoingCurve, const juce::String& incomingCurve, int64_t lengthFrames,
                             double rate, float width);
} // namespace marrowick::lab::timeline
