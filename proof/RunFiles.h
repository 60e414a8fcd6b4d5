#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The files a run writes. Each replaces its target whole: the bytes go to a temporary beside it,
// which is then moved over it, so a run into a folder that already holds its files leaves the new
// ones and never appends. A file that cannot be written is skipped; the result says so.

// The JSON text of a report: the framework's writer in its multi-line layout with at most 15
// decimal places, "\r\n" line ends, no byte-order mark.
juce::String runJsonText (const juce::var& report);
bool writeRunJson (const juce::File& target, const juce::var& report);
// UTF-8 text exactly as given (no line end added).
bool writeRunText (const juce::File& target, const juce::String& text);
bool writeRunBytes (const juce::File& target, const juce::MemoryBlock& bytes);
} // namespace marrowick
