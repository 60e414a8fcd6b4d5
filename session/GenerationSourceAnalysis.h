#pragma once

#include "session/GenerationSource.h"
#include "core/Outcome.h"

namespace marrowick
{
// Reads the WAV once and checks format, length and samples; the source it gives describes exactly
// the bytes read (its hash, duration and a 256-bin peak outline) and is valid.
Outcome<GenerationSource> analyseSourceWav (const juce::File& file, juce::MemoryBlock* bytes = nullptr);

// Proves that the source's file still holds the content it was chosen with; on failure the source
// is no longer valid and the result's message says so.
[[nodiscard]] juce::Result reverifySource (GenerationSource& source, juce::MemoryBlock* bytes = nullptr);
} // namespace marrowick
