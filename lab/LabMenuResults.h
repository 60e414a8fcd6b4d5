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

// The PROJECT menu's items; each is skipped when empty.
struct ProjectMenuActions
{
    std::function<void()> newProject;     // 1
    std::function<void()> openProject;    // 2
    std::function<void()> saveProject;    // 3
    std::function<void()> renameProject;  // 4
    std::function<void()> revealFolder;   // 5
    std::function<void()> fitInView;      // 6
};
void handleProjectMenuResult (int id, const ProjectMenuActions& actions);

// The track menu's items that other parts of the workspace carry out, each with the track's id;
// each is skipped when empty.
struct TrackMenuActions
{
    std::function<void (const juce::String&)> renameTrack;      // 1: the rename dialog
    std::function<void (const juce::String&)> channelSettings;  // 5
    std::function<void (const juce::String&)> addEffect;        // 6
    std::function<void (const juce::String&)> renderStem;       // 7
    std::function<void (const juce::String&)> exportStem;       // 8
    std::function<void (const juce::String&)> bounceTrack;      // 9
    std::function<void (const juce::String&)> floatStem;        // 10
    std::function<void (const juce::String&)> copyStemAsFile;   // 11
};
// Moving and removing the track are edits here (one undo step each); nothing happens when the
// track is gone by the time the item is chosen.
void handleTrackMenuResult (int id, LabEditCycle& cycle, const juce::String& trackId, const TrackMenuActions& actions);
} // namespace marrowick::lab
