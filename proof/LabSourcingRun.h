#pragma once

#include "proof/RunContext.h"

namespace marrowick
{
// The Library drop check: what the LAB device run left behind (the dropped render where its ghost
// showed it, the Library sound with its artifact id, the retrieved one inserted); adds 3 to
// labRunChecks and then runs the LAB sourcing run.
void runLibraryDropCheck (RunContext& run);

// The LAB sourcing run: the ADD SOUND panel's CREATE, LIBRARY, RENDERS and FILES tabs and the
// review shelf with fixture sounds standing in for the engine's results and the session's
// Library; leaves candidate B and the retrieved texture on their way in for the LAB proof run
// (labProofAt). Adds 7 to labRunChecks.
void runLabSourcingRun (RunContext& run);

// The press point of card k's ADD AS TRACK control on the review shelf.
juce::Point<float> shelfAddPoint (const juce::Component& shelf, int card);
// The child of `parent` (at any depth) whose title is `title`, of the type asked for; null when none.
template <typename Control>
Control* childTitled (juce::Component& parent, const juce::String& title)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* control = dynamic_cast<Control*> (child); control != nullptr && child->getTitle() == title)
            return control;
        if (auto* deeper = childTitled<Control> (*child, title))
            return deeper;
    }
    return nullptr;
}
} // namespace marrowick
