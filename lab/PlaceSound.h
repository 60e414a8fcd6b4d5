#pragma once

#include "lab/LabEditCycle.h"
#include "model/Project.h"
#include "model/SourceItem.h"

#include <functional>

namespace marrowick::lab
{
// Adds a clip playing the whole asset at max(start, 0): on the track when its span there is free,
// crossfaded when it only overlaps partly, and on a new track named `name` when there is no such
// track or the span is refused. The asset joins the project's list unless it is there already.
// Gives the new clip's id; on failure an empty id and the project unchanged.
juce::String placeResult (Project& project, const Asset& asset, const juce::String& trackId, int64_t startFrame,
                          const juce::String& name);

// Puts the asset in the clip's place: on the clip's track at its start when there is room, else on
// a new track named after the clip's track + " AI". Gives the new clip's id, or an empty id with
// the reason in `error` and the project unchanged.
juce::String replaceClipWithResult (Project& project, const juce::String& clipId, const Asset& asset, juce::String& error);

// The name a new track takes for a placed sound: the item's title, "Bounce r<revision>" for a
// render without one, else the file name without extension with "_" and "-" read as spaces.
juce::String placedSoundName (const Asset& asset, const SourceItem& item);

// Places a sound that was just imported, selects its clip, shows its track and records the edit.
// `zoomToFit` runs when the project then holds exactly one track with exactly one clip. A sound
// that an AI operation waits to put in place of a clip would be handled before this by its caller.
// False (with "The sound could not be placed." as a problem) when no clip could be added.
bool placeSound (LabEditCycle& cycle, const Asset& asset, const SourceItem& item, const juce::String& trackId,
                 int64_t startFrame, const std::function<void()>& zoomToFit);
} // namespace marrowick::lab
