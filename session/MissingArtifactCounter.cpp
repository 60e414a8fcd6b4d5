/*
 * Counts 404 replies per artifact, starting over whenever a reply has another status or comes
 * before the job has ended.
 */
#include "session/MissingArtifactCounter.h"

namespace marrowick
{
bool MissingArtifactCounter::countMissingArtifact (const juce::String& artifactId, bool jobEnded, int httpStatus)
{
    if (! jobEnded || httpStatus != 404)
    {
        counts.erase (artifactId);
        return false;
    }
    auto& count = counts[artifactId];
    // The count stops at 3, so further 404 replies keep the answer true.
    if (count < 3)
        ++count;
    return count >= 3;
}
} // namespace marrowick
