#pragma once

#include "proof/LabProofRun.h"

namespace marrowick
{
// The proof run's check stages, each made in the file of its checks and listed by labProofStages()
// in its order. A stage whose checks this program does not hold yet comes without a body.

// What the sourcing run left, PITCH / TIME across a lost cache and a reopen, and the clip edits. (ProofSourcingChecks.cpp)
ProofStage sourcingResultsStage();
ProofStage pitchTimeStage();
ProofStage editingStage();

// The project tempo, the bars ruler, grid snapping and the loop range. (ProofTempoChecks.cpp)
ProofStage tempoStage();

// The corner-handle stretch, Fit to bars, clips that follow the tempo, and crossfades. (ProofStretchChecks.cpp)
ProofStage stretchStage();
ProofStage crossfadeStage();

// The mixer's strips and meters, and the output callback timed on the device. (ProofMixerChecks.cpp)
ProofStage mixerStage();

// The files dragged out of the program, and the quick slots A to D. (ProofDragOutChecks.cpp)
ProofStage dragOutStage();

// Insert effects, channel EQ, their windows, the reader version and the recovery journal. (ProofEffectsChecks.cpp)
ProofStage effectsStage();

// Paste, reverse and ADD SOUND's placement; FX badges, effect editors, stems, bounce in place, PROCESS, SEND TO BRAXEL.
// (ProofWaveChecks.cpp)
ProofStage waveOneStage();
ProofStage waveTwoStage();

// Insert rows, effect deletion, split, the reverb plot, the lower panel, the drag tile, clip AI and TO LIBRARY.
// (ProofWaveThreeChecks.cpp)
ProofStage waveThreeStage();

// Recipes and models of PLAY and BRAXEL, the model of a source edit, and the rendered-text audit's self-tests.
// (ProofGenerationChecks.cpp)
ProofStage generationStage();

// Both themes through the appearance run, the preference file and the palette (ProofAppearanceChecks.cpp).
ProofStage appearanceStage();
} // namespace marrowick
