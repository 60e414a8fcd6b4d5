/*
 * Calls link and sorts its errno into the two kinds of failure.
 */
#include "platform/HardLinks.h"

#include "platform/SystemErrorLinux.h"

#include <cerrno>
#include <unistd.h>

namespace marrowick::platform
{
HardLinkOutcome createHardLink (const juce::File& source, const juce::File& target)
{
    if (! injectedFault (FileStep::hardLink)
        && ::link (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return HardLinkOutcome::linked;
    // For example, a target on another volume gives EXDEV and notPossible; an existing target
    // gives EEXIST and failed.
    const bool impossibleHere = errno == EXDEV || errno == EPERM || errno == ENOTSUP || errno == EMLINK;
    return impossibleHere ? HardLinkOutcome::notPossible : HardLinkOutcome::failed;
}
} // namespace marrowick::platform
