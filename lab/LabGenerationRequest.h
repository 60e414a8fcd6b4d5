#pragma once

#include "session/GenerationOptions.h"

namespace marrowick::lab
{
// One request of the LAB's generation path, from the ADD SOUND form or a clip's AI panel.
struct LabGenerationRequest
{
    juce::String prompt;
    double durationSec = 4.0;
    int variants = 4;
    GenerationOptions options;
};
} // namespace marrowick::lab
