#include "core/ValueText.h"

#include <cmath>
#include <cstdio>

namespace marrowick
{
juce::String formatNumber (double value)
{
    if (std::isnan (value))
        return "nan";
    if (std::isinf (value))
        return value > 0 ? "inf" : "-inf";
    if (value == std::floor (value))
    {
        // Whole numbers of any size, not only those that fit 32 bits.
        if (std::abs (value) < 9.0e18)
            return juce::String ((juce::int64) value);
        char text[400];
        std::snprintf (text, sizeof (text), "%.0f", value);
        return text;
    }
    char text[400];
    std::snprintf (text, sizeof (text), "%.3f", value);
    juce::String result (text);
    while (result.endsWithChar ('0'))
        result = result.dropLastCharacters (1);
    // A value that rounds to a whole number at three decimals (2.0001) shows as that number.
    if (result.endsWithChar ('.'))
        result = result.dropLastCharacters (1);
    return result == "-0" ? juce::String ("0") : result;
}

juce::String formatTime (int64_t frames, int64_t sampleRate, bool padMinutes)
{
    const int64_t divisor = sampleRate >= 2 ? sampleRate : 1;
    // 128-bit intermediate: frames x 1000 must not overflow for any 64-bit position.
    // Half the divisor rounds to the nearest millisecond; a rate below 2 must not pull it negative.
    const auto ms = (int64_t) (((__int128) std::max<int64_t> (0, frames) * 1000 + (divisor / 2)) / divisor);
    const int64_t minutes = ms / 60000;
    const int seconds = (int) ((ms / 1000) % 60);
    const int millis = (int) (ms % 1000);
    char text[64];
    std::snprintf (text, sizeof (text), padMinutes ? "%02lld:%02d.%03d" : "%lld:%02d.%03d", (long long) minutes, seconds, millis);
    return text;
}
} // namespace marrowick
