#pragma once

#include "model/Project.h"

#include <optional>

namespace marrowick::lab
{

// The musical grid of a project: a whole note lasts 240 / bpm seconds, a beat of the metre one
// whole note divided by the denominator. r is the sample rate in Hz; positions are timeline frames.

std::optional<TempoGrid> tempoGrid (const Project& project);

double framesToWholeNotes (const TempoGrid& g, double r, int64_t frame);
int64_t wholeNotesToFrames (const TempoGrid& g, double r, double wholeNotes);

// The position in whole notes, on a 1/1920 tick when that tick maps back to the same frame.
double snappedWholeNotes (const TempoGrid& g, double r, int64_t frame);

// The nearest grid line for lines every step whole notes (a tie goes to the lower line).
int64_t snapToGrid (const TempoGrid& g, double r, int64_t frame, double step);

// "bar.beat.tick" with 480 ticks per beat, ticks padded to three digits; frame 0 is "1.1.000".
juce::String formatBarBeatTick (const TempoGrid& g, double r, int64_t frame);

// The tempo the clip's source range has when it lasts wholeNotes whole notes; 0 without its asset.
double impliedSourceBpm (const Project& project, const Clip& clip, double wholeNotes);

} // namespace marrowick::lab
