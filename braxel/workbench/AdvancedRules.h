#pragma once

#include "session/GenerationChecks.h"

namespace marrowick
{
// What the advanced panel holds besides the options it was opened with.
struct AdvancedEdits
{
    double strength = 0.0;
    bool lock = false;
    juce::String seedText;
    bool seamRepair = false;
    bool pitchCorrection = false;
};

// The options with the panel's edits: strength only with a custom profile, the seed only when
// locked (else -1), the two corrections only for a "text" operation (seam repair for a loop).
GenerationOptions collectAdvancedOptions (const GenerationOptions& base, bool customProfileAvailable, const AdvancedEdits& edits);

// Why APPLY is disabled, or empty.
juce::String advancedMessage (const GenerationOptions& base, bool customProfileAvailable, const AdvancedEdits& edits);

// The panel's controls loaded from options: seed "0" when unlocked; corrections ticked as they
// apply to the operation.
AdvancedEdits advancedEditsFor (const GenerationOptions& options);

// Which correction toggles can be changed: pitch correction for "text", seam repair for a text loop.
bool pitchCorrectionEditable (const GenerationOptions& options);
bool seamRepairEditable (const GenerationOptions& options);
} // namespace marrowick
