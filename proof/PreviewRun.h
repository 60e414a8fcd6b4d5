#pragma once

#include "proof/RunContext.h"

namespace marrowick
{
// What the navigation check compares of the BRAXEL draft: the prompt editor's text, the composer's
// operation, startSec and endSec, and the SHA-256 of the workspace's copy of the session's source.
struct BraxelDraft
{
    juce::String prompt, operation, sourceSha256;
    double startSec = 0.0, endSec = 0.0;

    bool operator== (const BraxelDraft&) const = default;
};
BraxelDraft braxelDraftOf (Workbench& workbench);

// A trip from BRAXEL to PLAY and back: on PLAY the operation is "text" and neither the region
// editor nor the SOURCE button shows; back on BRAXEL the draft and source are as before. The page
// the workspace was on is put back. Writes "navigation-proof.json" into `folder`; true when passed.
bool checkNavigation (Workbench& workbench, const juce::File& folder);

// The preview run: "connection-proof.json", the navigation check, captures of every page and
// recipe state at 1920x1080, 1440x900 and 1280x800 (six each, three more with a session source),
// the interaction run, then the composer options, page, gallery flag and bounds are put back and
// the program quits, with return value 1 when the navigation check or the interaction run failed.
void runPreview (RunContext& run);
} // namespace marrowick
