#pragma once

#include "proof/RunContext.h"

#include <atomic>

namespace marrowick
{
// What the proof run's stages compare and make, over the LAB page the run drives.

// The project's JSON with "revision" and "updatedAt" left out and "uiState" emptied, as multi-line
// text with at most 15 decimals: equal for projects with the same tracks, clips, inserts, mix and
// timing whatever their view state and bookkeeping.
juce::String graphFingerprint (const lab::Project& project);
// The same text of the project's "tracks" value alone.
juce::String tracksFingerprint (const lab::Project& project);
// The project's JSON without "updatedAt", then after a "|" each: the LAB playhead frame, the prompt
// text, the generation workspace's page number, its selected sound id and the project revision.
juce::String stateFingerprint (Workbench& workbench, lab::LabWorkspace& lab);
// The clips of every track together.
int totalClipCount (const lab::Project& project);

// A bounce of the project as it is now into the "renders" folder of the project's folder, under the
// name; the result says whether it was written, its SHA-256, frames, peak and provenance.
lab::BounceResult bounceToRenders (lab::LabWorkspace& lab, const juce::String& fileName);
// Only the SHA-256 of that bounce (empty when it failed).
juce::String renderHash (lab::LabWorkspace& lab, const juce::String& fileName);

// Raises the cell to the value while it holds less, as the audio thread's meters do; the value
// found before.
float atomicFloatMax (std::atomic<float>& cell, float value);

// The WAV files of labRunFolder/"inputs" (files only, not recursive), by name.
juce::Array<juce::File> inputWavs (const RunState& state);

// Most stages begin so: the Channel Settings window closed, EDIT shown, the REVIEW shelf hidden,
// the workspace laid out at 1920x1080.
void proofStageSetup (RunContext& run);

// The stage setup, then a new empty project with the title and the first two input WAVs imported
// on new tracks: "First" at frame 0, "Second" at 22050. False (the reason in `error`) when there are
// fewer than two inputs or an import failed.
bool makeFreshProject (RunContext& run, const juce::String& title, juce::String& error);

// What the stages read of a sound file the LAB wrote: whether it opens as a WAV, its length in
// frames and its sample rate (0 both when it does not open).
struct AudioFileFacts
{
    bool opened = false;
    juce::int64 frames = 0;
    double sampleRate = 0.0;
};
AudioFileFacts readAudioFacts (const juce::File& file);

// A key press as the page's window hands it to the workspace.
void pressLabKey (lab::LabWorkspace& lab, int keyCode, juce::ModifierKeys modifiers = {});
// Ctrl+Z, and redo by the other of its two shortcuts than Ctrl+Shift+Z: Ctrl+Y.
void undoByKey (lab::LabWorkspace& lab);
void redoByKey (lab::LabWorkspace& lab);
} // namespace marrowick
