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

// The track menu's stem and bounce items, each for the menu's track; each is skipped when empty.
struct TrackStemActions
{
    std::function<void (const juce::String& trackId)> renderStem;     // 7
    std::function<void (const juce::String& trackId)> exportStem;     // 8
    std::function<void (const juce::String& trackId)> bounceTrack;    // 9
    std::function<void (const juce::String& trackId)> floatStem;      // 10
    std::function<void (const juce::String& trackId)> copyStem;       // 11
};
void handleTrackStemMenuResult (int id, const juce::String& trackId, const TrackStemActions& actions);

// The rendered-sound menu's items for a sound's file; each is skipped when empty.
struct RenderedSoundActions
{
    std::function<void (int offerMode)> offer;  // 1 float (mode 0), 2 copy as file (mode 1)
    std::function<void()> sendToBraxel;         // 3
    std::function<void()> bounceToLibrary;      // 4
};
void handleRenderedSoundResult (int id, const RenderedSoundActions& actions);

void handleClipMenuResult (int id, LabEditCycle& cycle, LabClipboard& clipboard, const MenuPointer& pointer,
                           const ClipMenuActions& actions);
void handleCrossfadeCurveResult (int id, LabEditCycle& cycle, const juce::String& outgoingId, const juce::String& incomingId);
void handleOverlapChoiceResult (int id, LabEditCycle& cycle, const juce::String& clipId, const juce::String& trackId,
                                int64_t frame);
void handleTrimMenuResult (int id, LabEditCycle& cycle);
} // namespace marrowick::lab
