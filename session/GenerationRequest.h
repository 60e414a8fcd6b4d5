#pragma once

#include "session/GenerationOptions.h"

namespace marrowick
{
// The JSON body of a job request, or a void value with the first failed rule in message.
juce::var buildGenerationRequest (const juce::String& prompt,
                                  double durationSec,
                                  int variants,
                                  const GenerationOptions& options,
                                  const juce::String& requestId,
                                  juce::String& message);
} // namespace marrowick
