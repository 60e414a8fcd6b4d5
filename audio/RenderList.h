#pragma once

#include "model/SourceItem.h"

#include <vector>

namespace marrowick::lab
{
// The renders of a package: every "*.wav" directly in its "renders" folder whose provenance sidecar
// reads as a JSON object, as "Render r<revision>" entries with their length, newest first (by the
// file's modification time). Never fails: unreadable renders are left out.
std::vector<SourceItem> listRenders (const juce::File& packageFolder);
} // namespace marrowick::lab
