#pragma once

#include "session/GenerationSource.h"

namespace marrowick
{
// A prompt, length, count and options kept for one surface (the PLAY recipe is one).
struct ModeDraft
{
    juce::String prompt;
    double durationSec = 4.0;
    int variants = 4;
    GenerationOptions options;

    bool operator== (const ModeDraft&) const = default;
};

juce::var writeModeDraft (const ModeDraft& draft);

// The stored draft when it is an object with a string prompt, a length of 0.1 to 120 and an
// integer count of 1 to 4 candidates (its options made text-only); otherwise the fallback unchanged.
ModeDraft readModeDraft (const juce::var& value, const ModeDraft& fallback);

// Options as the PLAY recipe keeps them: operation "text", no source.
GenerationOptions textOnlyOptions (GenerationOptions options);

// The PLAY recipe takes the prompt, the length and count only when in range, and text-only options.
void applyPlayRecipeOptions (ModeDraft& recipe,
                             const juce::String& prompt,
                             double durationSec,
                             int variants,
                             const GenerationOptions& options);

// Stores options and source under the options' operation in the per-operation drafts.
void saveModeDraft (juce::var& modeDrafts, const GenerationOptions& options, const GenerationSource& source);
} // namespace marrowick
