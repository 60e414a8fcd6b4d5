#pragma once

#include "session/GenerationOptions.h"
#include "core/Outcome.h"

namespace marrowick
{
// The JSON body of a job request, or the first failed rule.
Outcome<juce::var> buildGenerationRequest (const juce::String& prompt,
                                           double durationSec,
                                           int variants,
                                           const GenerationOptions& options,
                                           const juce::String& requestId);
} // namespace marrowick
