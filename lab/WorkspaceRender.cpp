#include "lab/WorkspaceRender.h"

#include "audio/MixSnapshot.h"
#include "audio/OfflineBounce.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
Project copyProjectForRender (const LabEditCycle& workspace)
{
    auto copy = workspace.project();
    if (! loopEnabled (copy))
        copy.renderRange.reset();
    return copy;
}

BounceResult bounceWorkspaceProject (const LabEditCycle& workspace, const juce::File& target)
{
    const auto copy = copyProjectForRender (workspace);
    // Offline: no node cache of the live mix, not dry.
    const auto snapshot = buildMixSnapshot (copy, workspace.media, nullptr, false);
    return bounceOffline (copy, *snapshot, target, nullptr);
}
} // namespace marrowick::lab
