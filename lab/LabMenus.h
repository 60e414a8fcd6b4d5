#pragma once

#include "model/Project.h"
#include "visual/MenuEntry.h"

#include <vector>

namespace marrowick::lab
{
// The LAB's context menus as data: the component shows them as popups and hands the chosen id to
// the matching result handler (LabMenuResults.h), so the menus are built and tested without one.
using MenuModel = std::vector<MenuEntry>;

// The facts the clip and timeline menus depend on besides the project.
struct ClipMenuFacts
{
    bool onClip = true;           // right-click on a clip, else on empty lane space
    bool clipboardFilled = false;
    bool idle = true;             // no background render job is running
};

// The clip menu (or, off the clips, the timeline menu), ending with the loop items.
MenuModel clipMenu (const Project& project, const ClipMenuFacts& facts);

// The fit-to-bars items for a clip: firstId "Nearest...", then firstId + 1 .. + 7 for the choices.
MenuModel fitToBarsItems (const Project& project, const Clip* clip, int firstId);
// The FIT button's menu: the header "FIT TO BARS (PITCH KEPT)" over the items from id 1, so that
// id - 1 is the choice for commands::fitToBars.
MenuModel fitToBarsMenu (const Project& project, const Clip& clip);

// The track header menu, headed by the track's name in upper case; empty for an unknown track.
MenuModel trackMenu (const Project& project, const juce::String& trackId, bool renderJobRunning);

MenuModel crossfadeCurveMenu (const Project& project, const juce::String& outgoingId, const juce::String& incomingId);

// Offered when the model refused a placement: its sentence, upper case, up to its first ".".
MenuModel overlapChoiceMenu (const juce::String& refusal);

MenuModel trimMenu();

// The PROJECT menu: headed by the project folder's name, or "UNSAVED PROJECT" without one, and
// ending with "AUDIO: " and the audio device's line (or why nothing can be monitored).
MenuModel projectMenu (const juce::File& projectFolder, const juce::String& audioDeviceLine);
// The menu of a rendered sound (the render card's right click): 1 "Float for dragging", 2 "Copy as
// file", 3 "Send to BRAXEL", 4 "Bounce to Library".
MenuModel renderedSoundMenu();

} // namespace marrowick::lab
