#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace marrowick
{
// Gives up on an artifact after three consecutive 404 replies met once its job had ended.
class MissingArtifactCounter
{
public:
    // True means give up on the artifact.
    bool countMissingArtifact (const juce::String& artifactId, bool jobEnded, int httpStatus);

private:
    std::map<juce::String, int> counts;
};
} // namespace marrowick
