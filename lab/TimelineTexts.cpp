/*
 * Turns frames, seconds, levels, pan and channel ids into the short strings shown on screen.
 * Project positions take their sample rate from one helper, and bar texts are used only where the
 * bars ruler is on and the project has a tempo grid, with clock time as the fallback. The
 * functions keep no state between calls, so their order does not matter.
 */
#include "lab/TimelineTexts.h"

#include "core/ValueText.h"
#include "lab/LabTexts.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"

#include <cmath>

namespace marrowick::lab::timeline
{
const juce::String nameSeparator { juce::CharPointer_UTF8 (" \xc2\xb7 ") };

namespace
{
double rateOf (const Project* project)
{
    // A null project, or a rate that is not positive, counts as 44100, so formatting never starts
    // from a zero rate.
    return project != nullptr && project->projectSampleRate > 0 ? project->projectSampleRate : 44100.0;
}
} // namespace

juce::String timeText (const Project* project, int64_t frame)
{
    return formatTime (frame, static_cast<int64_t> (rateOf (project)), false);
}

juce::String positionText (const Project* project, bool barsRuler, int64_t frame)
{
    if (barsRuler && project != nullptr)
        if (const auto grid = tempoGrid (*project))
            return formatBarBeatTick (*grid, rateOf (project), std::max<int64_t> (0, frame));
    return timeText (project, frame);
}

juce::String signedSecondsText (int64_t frames, double rate)
{
    // The sign comes from the frame count, not from the rounded seconds, so -1 frame at 48000 Hz
    // reads "-0.000 s".
    const auto magnitude = static_cast<double> (frames < 0 ? -frames : frames) / rate;
    return juce::String (frames < 0 ? "-" : "+") + juce::String (magnitude, 3) + " s";
}

juce::String barLengthText (double bars)
{
    // The exact comparisons hold because 0.25, 0.5 and 1 are exact in binary.
    if (bars == 0.25)
        return "1/4 bar";
    if (bars == 0.5)
        return "1/2 bar";
    if (bars == 1.0)
        return "1 bar";
    return juce::String (static_cast<int64_t> (bars)) + " bars";
}

juce::String clockText (double seconds, bool hundredths)
{
    const auto total = std::max (0.0, seconds);
    const auto whole = static_cast<int64_t> (total);
    // Minutes do not wrap into hours: 3725.5 seconds read "62:05", or "62:05.50" with hundredths.
    auto text = juce::String (whole / 60).paddedLeft ('0', 2) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
    // Hundredths are cut, not rounded, so 59.999 reads "00:59.99" and never carries into a second
    // that has not been reached.
    if (hundredths)
        text << "." << juce::String (static_cast<int> ((total - static_cast<double> (whole)) * 100.0) % 100).paddedLeft ('0', 2);
    return text;
}

juce::String dbText (double dB)
{
    if (dB <= -119.0)
        return juce::String (juce::CharPointer_UTF8 ("-\xe2\x88\x9e dB"));
    // The sign follows the value, so +0.04 reads "+0.0 dB"; a negative value that rounds to zero
    // reads "0.0 dB", not "-0.0 dB".
    auto tenths = std::round (dB * 10.0) / 10.0;
    // Negative zero compares equal to 0.0, so the assignment swaps it for positive zero.
    if (tenths == 0.0)
        tenths = 0.0;
    return (dB > 0.0 ? "+" : "") + juce::String (tenths, 1) + " dB";
}

juce::String panText (double pan)
{
    // Pans that would round to 0 percent stop here, so "L 0" cannot appear; -0.256 goes on and
    // gives "L 26".
    if (std::abs (pan) < 0.005)
        return "C";
    return juce::String (pan < 0.0 ? "L " : "R ") + juce::String (static_cast<int> (std::round (std::abs (pan) * 100.0)));
}

juce::String channelName (const Project& project, const juce::String& channelId, bool withName)
{
    if (channelId == masterChannelId)
        return "MASTER";
    const auto index = trackIndex (project, channelId);
    // A negative index means the id matched no track. Valid ones count from zero, so index 0 reads
    // "TRACK 01".
    if (index < 0)
        return {};
    auto text = "TRACK " + juce::String (index + 1).paddedLeft ('0', 2);
    if (withName)
        text << nameSeparator << project.tracks[static_cast<size_t> (index)].name.toUpperCase();
    return text;
}

juce::String playheadReadout (const Project& project, bool barsRuler, int64_t playheadFrame)
{
    // The grid is tested here as well because positionText falls back to the time, which would
    // then be printed twice.
    if (barsRuler && tempoGrid (project).has_value())
        return positionText (&project, true, playheadFrame) + "   " + timeText (&project, playheadFrame);
    return timeText (&project, playheadFrame) + " / " + timeText (&project, projectEndFrame (project));
}

juce::String barRulerLabel (const TempoGrid& grid, double rate, double wholeNotes, double labelStep)
{
    // The first frame at or after the line: its bar, beat and tick are the line's own.
    const auto frame = static_cast<int64_t> (std::ceil (wholeNotes * 240.0 * rate / grid.bpm - 1.0e-6));
    auto text = formatBarBeatTick (grid, rate, frame);
    const auto bar = static_cast<double> (grid.numerator) / grid.denominator;
    // In 4/4 a bar is 1.0 and a beat 0.25, so a step of 0.5 fails this test, passes the next and
    // loses only its tick.
    if (labelStep >= bar)
        return text.upToFirstOccurrenceOf (".", false, false);
    if (labelStep >= 1.0 / grid.denominator)
        return text.upToLastOccurrenceOf (".", false, false);
    return text;
}

juce::String crossfadeCurveText (const juce::String& outgoingCurve, const juce::String& incomingCurve)
{
    if (outgoingCurve != incomingCurve)
        return "MIXED";
    if (outgoingCurve == "equal-power")
        return "EQ POWER";
    if (outgoingCurve == "s-curve")
        return "S";
    // Any other curve name the two clips share ends up here.
    return "LINEAR";
}

juce::String crossfadeLabel (const juce::String& outgoingCurve, const juce::String& incomingCurve, int64_t lengthFrames,
                             double rate, float width)
{
    // The negated test also gives no label for a NaN width, which "width <= 70" would let through.
    if (! (width > 70.0f))
        return {};
    return "XF " + fixedText (static_cast<double> (lengthFrames) * 1000.0 / rate, 0) + " ms "
         + crossfadeCurveText (outgoingCurve, incomingCurve);
}
} // namespace marrowick::lab::timeline
