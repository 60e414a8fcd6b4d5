/*
 * Converts between timeline frames and musical positions, with 240 * r / bpm frames to a whole
 * note. The conversions divide by the tempo or the rate without a test, so both must be positive;
 * tempoGrid yields only grids with a positive tempo.
 */
#include "model/TempoGrid.h"

#include "model/ProjectQueries.h"

#include <cmath>

namespace marrowick::lab
{

namespace
{
// floor(x + 0.5) as a frame count, saturated like every other conversion to frames.
int64_t nearestFrame (double x) { return roundToFrames (std::floor (x + 0.5)); }
} // namespace

std::optional<TempoGrid> tempoGrid (const Project& project)
{
    // Written as a negated comparison so that a NaN tempo gives no grid either.
    if (! project.tempoBpm.has_value() || ! (*project.tempoBpm > 0.0))
        return std::nullopt;
    TempoGrid g;
    g.bpm = *project.tempoBpm;
    g.numerator = project.hasTimeSignature ? project.numerator : 4;
    g.denominator = project.hasTimeSignature ? project.denominator : 4;
    return g;
}

double framesToWholeNotes (const TempoGrid& g, double r, int64_t frame)
{
    return (double) frame * g.bpm / (r * 240.0);
}

int64_t wholeNotesToFrames (const TempoGrid& g, double r, double wholeNotes)
{
    return nearestFrame (wholeNotes * 240.0 * r / g.bpm);
}

double snappedWholeNotes (const TempoGrid& g, double r, int64_t frame)
{
    const double d = framesToWholeNotes (g, r, frame);
    const double e = std::round (d * 1920.0);
    // At 120 BPM and 44100 Hz a tick is 45.9375 frames. Frame 46 is what tick 1 rounds to, so it
    // returns exactly 1/1920; frame 60 matches no tick and keeps its unrounded position.
    if (nearestFrame (e / 1920.0 * 240.0 * r / g.bpm) == frame)
        return e / 1920.0;
    return d;
}

int64_t snapToGrid (const TempoGrid& g, double r, int64_t frame, double step)
{
    if (! (step > 0.0))
        return frame;
    double n = std::floor ((double) frame * g.bpm / (r * 240.0) / step);
    if (n < 0.0)
        n = 0.0;
    const int64_t lower = nearestFrame (n * step * 240.0 * r / g.bpm);
    const int64_t upper = nearestFrame ((n + 1.0) * step * 240.0 * r / g.bpm);
    return upper - frame < frame - lower ? upper : lower;
}

juce::String formatBarBeatTick (const TempoGrid& g, double r, int64_t frame)
{
    const double c = (double) std::max<int64_t> (frame, 0) * g.bpm / (r * 240.0) * (double) g.denominator;
    // The small offset keeps a position computed just under a whole beat from showing as the beat
    // before.
    int64_t beats = roundToFrames (std::floor (c + 1e-9));
    int64_t ticks = roundToFrames (std::floor ((c - (double) beats) * 480.0 + 1e-6));
    // The tick offset can round up to 480, which carries into the next beat. In 4/4 at 120 BPM and
    // 48000 Hz, frame 108000 is 4.5 beats, shown as 2.1.240.
    if (ticks >= 480)
    {
        ++beats;
        ticks = 0;
    }
    if (ticks < 0)
        ticks = 0;
    const int64_t numerator = g.numerator > 0 ? g.numerator : 4;
    const int64_t bar = beats / numerator + 1;
    const int64_t beat = beats % numerator + 1;
    return juce::String (bar) + "." + juce::String (beat) + "." + juce::String (ticks).paddedLeft ('0', 3);
}

double impliedSourceBpm (const Project& project, const Clip& clip, double wholeNotes)
{
    const auto* asset = findAsset (project, clip.assetSha256);
    const auto length = clip.sourceOutFrame - clip.sourceInFrame;
    if (asset == nullptr || length == 0)
        return 0.0;
    // 96000 source frames at 48000 Hz lasting one whole note give 120 BPM.
    return (double) asset->sampleRate * wholeNotes * 240.0 / (double) length;
}

} // namespace marrowick::lab
