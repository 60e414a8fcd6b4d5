#pragma once

#include "lab/LabClipboard.h"
#include "lab/LabEditCycle.h"

#include <optional>

namespace marrowick::lab::commands
{
// The LAB's commands on clips and the clip selection. Each runs the edit cycle: the model applies
// the change or refuses it (the refusal becomes the status as a problem, the project and history
// stay as they were), then one recorded commit and the status sentence. A failed result carries
// the sentence the status shows; an ok result means nothing was refused (the command may have
// found nothing to do).

juce::Result copyClips (LabEditCycle& cycle, LabClipboard& clipboard);
juce::Result cutClips (LabEditCycle& cycle, LabClipboard& clipboard);
juce::Result duplicateClips (LabEditCycle& cycle);
juce::Result moveOrDuplicateClips (LabEditCycle& cycle, const std::vector<juce::String>& clipIds, int64_t frameDelta,
                                   int trackDelta, bool duplicate);
// Nothing (and no status) with an empty selection.
void deleteClips (LabEditCycle& cycle, const juce::String& verb);
inline void removeClips (LabEditCycle& cycle) { deleteClips (cycle, "Removed"); }

juce::Result splitAtPlayhead (LabEditCycle& cycle);
juce::Result splitAt (LabEditCycle& cycle, const juce::String& clipId, int64_t frame);
juce::Result reverseClips (LabEditCycle& cycle);
juce::Result stretchClip (LabEditCycle& cycle, const juce::String& clipId, int64_t lengthFrames);
juce::Result applyTypedFades (LabEditCycle& cycle, const juce::String& fadeInText, const juce::String& fadeOutText);
juce::Result fadeToPlayhead (LabEditCycle& cycle, bool fadeIn);
// The TRIM menu's items: the primary selected clip's start or end to the playhead.
juce::Result trimToPlayhead (LabEditCycle& cycle, bool start);
// A clip edge dragged to a frame (the timeline's trim gesture); names a crossfade it made.
juce::Result trimEdge (LabEditCycle& cycle, const juce::String& clipId, bool startEdge, int64_t frame);
// Choice 0 is the nearest in range (nothing happens when there is none); 1 to 7 the bar counts.
juce::Result fitToBars (LabEditCycle& cycle, const juce::String& clipId, int choice);
// typedTempo: the tempo typed in the pitch/time panel when it shows this clip.
juce::Result setFollowTempo (LabEditCycle& cycle, const juce::String& clipId, bool on, std::optional<double> typedTempo);

// Selection changes refresh without committing.
void selectAllClips (LabEditCycle& cycle);
void selectClip (LabEditCycle& cycle, const juce::String& clipId);
void selectTrack (LabEditCycle& cycle, const juce::String& trackId);
void setSelection (LabEditCycle& cycle, const std::vector<juce::String>& clipIds);

// Pasting. When every copied clip's sound is in the project the paste happens at once. Otherwise
// the sounds must first be copied into this project's folder, which is file work for the job
// thread: `startPaste` then hands back the job, the workspace runs `carryAssets` on its inputs
// off the message thread and passes the outcome to `finishPaste` back on it.
struct PasteJob
{
    std::vector<ClipCopy> clips;
    int32_t copiedAtRate = 0;
    std::vector<LabClipboard::CarriedAsset> assets;
    juce::File projectFolder;
    int32_t projectSampleRate = 0;
    int trackIndex = 0;
    int64_t frame = 0;
    int64_t generation = 0;
};

struct PasteStart
{
    juce::Result result = juce::Result::ok();
    std::optional<PasteJob> job;  // set when the sounds must be carried first
};

PasteStart startPaste (LabEditCycle& cycle, const LabClipboard& clipboard, int trackIndex, int64_t frame);
// Does nothing when the project was replaced since the job started.
juce::Result finishPaste (LabEditCycle& cycle, const PasteJob& job, const CarriedMedia& carried);
} // namespace marrowick::lab::commands
