#include "lab/TimelineColours.h"

#include "visual/Palette.h"

#include <array>

namespace marrowick::lab::timeline
{
juce::Colour accentColour()
{
    return visual::colour (visual::Role::orange);
}

juce::Colour trackColour (const juce::String& token)
{
    if (token == "cyan")
        return juce::Colour (0xFF3FDBE6);
    if (token == "yellow")
        return visual::colour (visual::Role::yellow);
    if (token == "neutral")
        return juce::Colour (0xFFD3D6D5);
    if (token == "aqua")
        return juce::Colour (0xFF5CD0D8);
    return accentColour();
}

float meterFraction (float dB)
{
    static constexpr std::array<float, 8> points { -60.0f, -36.0f, -24.0f, -18.0f, -12.0f, -6.0f, 0.0f, 6.0f };
    if (! (dB > points.front()))
        return 0.0f;
    if (dB >= points.back())
        return 1.0f;
    for (size_t i = 1; i < points.size(); ++i)
        if (dB <= points[i])
        {
            const auto t = (dB - points[i - 1]) / (points[i] - points[i - 1]);
            return (static_cast<float> (i - 1) + t) / 7.0f;
        }
    return 1.0f;
}
} // namespace marrowick::lab::timeline
