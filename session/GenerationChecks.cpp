/*
 * Tells whether a length, given freely or derived from beats and tempo, and a locked seed text are
 * acceptable, without changing the options.
 */
#include "session/GenerationChecks.h"

#include <cmath>

namespace marrowick
{
namespace
{
constexpr double shortestSec = 0.1, longestSec = 120.0;
} // namespace

bool withinGenerationLength (double seconds) { return std::isfinite (seconds) && seconds >= shortestSec && seconds <= longestSec; }

double validateDuration (const GenerationOptions& options, double freeDurationSec, juce::String& message)
{
    message.clear();
    if (isLoopRecipe (options))
    {
        if (std::isfinite (options.bpm) && options.bpm > 0.0 && options.bpm <= 400.0 && options.beats >= 1)
        {
            const auto seconds = options.beats * 60.0 / options.bpm;
            if (! withinGenerationLength (seconds))
                message = "That musical length exceeds the 0.1-120 second range. Change tempo or length.";
            // Returned even when refused, so callers must test the message: 4 beats at 1 BPM give
            // 240 s and a message.
            return seconds;
        }
        message = "Fixed loops need a tempo from 1 to 400 BPM and a musical length.";
        return 0.0;
    }
    if (! withinGenerationLength (freeDurationSec))
        message = "Choose a length from 0.1 to 120 seconds.";
    return freeDurationSec;
}

bool isValidSeedText (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() >= 20)
        return false;
    // Nineteen digits compare as text with the largest 64-bit integer.
    return text.length() < 19 || text.compare ("9223372036854775807") <= 0;
}
} // namespace marrowick
