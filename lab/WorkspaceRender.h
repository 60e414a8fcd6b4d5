#pragma once

#include "audio/BounceResult.h"
#include "lab/LabEditCycle.h"

namespace marrowick::lab
{
// The copy of the workspace's current project that renders work on: the render range stays only
// while the loop is switched on, otherwise the whole project renders.
Project copyProjectForRender (const LabEditCycle& workspace);

// Bounces that copy, through an offline mix of it built with the workspace's decoded media, into
// `target` (what the verification runs render). It cannot be cancelled.
BounceResult bounceWorkspaceProject (const LabEditCycle& workspace, const juce::File& target);
} // namespace marrowick::lab
