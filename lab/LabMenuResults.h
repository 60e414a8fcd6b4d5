#pragma once

#include "lab/ClipCommands.h"

#include <functional>
#include <optional>

namespace marrowick::lab
{
// What the chosen item of a LAB menu does. The component calls these from its popup callbacks
// (only while it still exists); a dismissed menu (id 0) does nothing.

// Clip menu items that other parts of the workspace carry out; each is skipped when empty.
struct ClipMenuActions
{
    std::function<void()> showPitchTime;                              // 6
    std::function<void()> loopToSelection;                            // 9
    std::function<void()> toggleLoop;                                 // 10
    std::function<void()> clearLoopRange;                             // 11
    std::function<void (bool muteSourceTracks)> bounceInPlace;        // 40, 41
    std::function<void()> renderSelection;                            // 42
    std::function<void (const juce::String& clipId)> floatClip;       // 43
    std::function<void (const juce::String& clipId)> copyClipAsFile;  // 44
    std::function<void (const juce::String& clipId)> openClipAi;      // 45
    // A paste whose sounds must first be copied into the project: run it on the job thread.
    std::function<void (commands::PasteJob)> runPasteJob;
    // The tempo typed in the pitch/time panel when it shows that clip.
    std::function<std::optional<double> (const juce::String& clipId)> typedTempoFor;
};

// Where the menu was opened: the lane and the frame under the pointer.
struct MenuPointer
{
    int laneIndex = 0;
    int64_t frame = 0;
};

void handleClipMenuResult (int id, LabEditCycle& cycle, LabClipboard& clipboard, const MenuPointer& pointer,
                           const ClipMenuActions& actions);
void handleCrossfadeCurveResult (int id, LabEditCycle& cycle, const juce::String& outgoingId, const juce::String& incomingId);
void handleOverlapChoiceResult (int id, LabEditCycle& cycle, const juce::String& clipId, const juce::String& trackId,
                                int64_t frame);
void handleTrimMenuResult (int id, LabEditCycle& cycle);
// The track menu's "Add effect..." (6): the ADD EFFECT browser opens for the track. False for
// any other item.
bool handleTrackMenuAddEffect (int id, const juce::String& trackId, const std::function<void (const juce::String&)>& showAddEffect);
} // namespace marrowick::lab
