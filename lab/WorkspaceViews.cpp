/*
 * Turns view choices into the names stored with the project and the status texts shown, without
 * keeping any state.
 */
#include "lab/WorkspaceViews.h"

#include "lab/ControlState.h"

namespace marrowick::lab
{
juce::String viewModeName (LabViewMode mode)
{
    // Every mode other than mix is named "edit".
    return mode == LabViewMode::mix ? "mix" : "edit";
}

juce::String viewModeStatus (LabViewMode mode)
{
    if (mode == LabViewMode::edit)
        return {};
    return "Mixer: track strips and the MASTER mix gain (plays and renders). F3 or EDIT returns to the timeline.";
}

juce::String inspectorStatus (bool visible)
{
    if (! visible)
        return {};
    return "Channel Inspector: the selected track's channel. I hides it; E opens Channel Settings.";
}

LowerTabChoice lowerTabChoice (LowerTab wanted)
{
    // Only the shown tab goes through offeredLowerTab; the stored name comes straight from the
    // request.
    return { offeredLowerTab (wanted), lowerTabName (wanted) };
}
} // namespace marrowick::lab
