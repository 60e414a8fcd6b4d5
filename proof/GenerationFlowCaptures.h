#pragma once

#include "braxel/Workbench.h"

#include <array>

namespace marrowick
{
// The waveform of the proof source: value i = |sin(0.11 i)| x 0.8 x e^(-i / 160) + 0.15, computed
// in double precision (0.15 at i = 0, never below 0.15 or above 0.95).
std::array<float, 256> proofSourcePeaks();

// One source-editor state of the BRAXEL page at a size: the workspace component is set to it,
// laid out and refreshed, the recipe controls and audio fields take the composer's options, and
// it is refreshed and laid out again. With the advanced panel, the card shows over it with a copy
// of the options whose operation is "text", rootMidi 60 and bpm 120.
void showSourceEditorState (Workbench& workbench, int width, int height, bool advancedPanel);

// Writes a capture of the whole workspace (children included, scale 1.0) to
// folder / (prefix + width + "x" + height + ".png"), replacing it; one that cannot be written is skipped.
void captureWorkspaceAs (Workbench& workbench, const juce::File& folder, const juce::String& prefix);

// The source-based generation flow of the BRAXEL page for one theme ("light" or "dark"), without
// the engine: the first WAV of labRunFolder/inputs becomes a 3 s source titled "Proof source", and
// the inpaint editor, the continue editor and the advanced panel are captured at 1920x1080 and
// 1280x800 into labRunFolder as "appearance-<theme>-inpaint-editor-1920x1080.png" and so on. It
// checks nothing and puts back the session source copy, the composer options, the SOURCE view and
// the preview's sound; it leaves the workspace on BRAXEL at 1920x1080. Without a WAV it does nothing.
void captureGenerationFlow (Workbench& workbench, const juce::String& themeName);
} // namespace marrowick
