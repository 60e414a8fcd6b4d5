/*
 * Trims each line before testing it, so an indented '#' still marks a comment; a '#' further along
 * a line stays in it.
 */
#include "standin/SettingsLines.h"

namespace marrowick::standin
{
juce::StringArray settingsLines (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    juce::StringArray kept;
    for (const auto& line : lines)
        if (const auto trimmed = line.trim(); trimmed.isNotEmpty() && ! trimmed.startsWithChar ('#'))
            kept.add (trimmed);
    return kept;
}
} // namespace marrowick::standin
