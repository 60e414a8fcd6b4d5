#pragma once

#include "audio/BounceResult.h"

#include <juce_core/juce_core.h>

namespace marrowick
{
// The end of "lab-proof.json": after the keys the chain's runs and stages added, "notBuilt" (the
// stages this program does not hold yet, by name, in stage order; present only when there are
// some), then the summary in its fixed order: "passed" (no failure sentence), "checks",
// "failures" (the sentences in order joined with "; ", empty when none), "fiveLaneBounceSha256",
// "fiveLaneFrames" and "fiveLanePeak" of the render run's five-lane bounce. A stage that is not
// built makes no check and adds no sentence: it is never counted as a pass or as a failure.
void addProofSummary (juce::DynamicObject& report, int checks, const juce::StringArray& failures,
                      const juce::StringArray& notBuilt, const lab::BounceResult& fiveLaneBounce);

// Writes the report as "lab-proof.json" in the folder (multi-line JSON, "\r\n", no byte-order
// mark), replacing the file; false when it could not be written.
bool writeLabProofReport (const juce::File& folder, const juce::DynamicObject::Ptr& report);
} // namespace marrowick
