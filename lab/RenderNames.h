#pragma once

#include "audio/BounceResult.h"
#include "model/Project.h"

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// The names, captions and sentences of LAB renders, as plain functions of their inputs.

enum class RenderKind
{
    whole,
    loop,
    selection
};

// The title made a legal file name and cut to its first `maximum` characters.
juce::String renderNameStem (const juce::String& title, int maximum);

// "<name cut to 60>_r<revision>[_loop|_selection]_<%Y%m%d-%H%M%S>.wav" (the bare file name).
juce::String renderFileName (const juce::String& name, int64_t revision, RenderKind kind, juce::Time localTime);

// `wanted`, or when that name is taken the first free of "<stem>_2.wav", "<stem>_3.wav", ...
juce::File nextFreeRenderFile (const juce::File& wanted);

// The export chooser's proposal: "<title cut to 80>_r<revision>.wav".
juce::String exportProposalName (const juce::String& title, int64_t revision);

// The file a save chooser gave back, with the extension ".wav".
juce::File withWavExtension (const juce::File& chosen);

// 20 log10 (peak), but -120 for a peak of 0 or less or anything below -120.
float peakDbfs (float peak);

// "Rendering revision <r>[ (loop range)| (selection)] offline..."
juce::String renderingText (int64_t revision, RenderKind kind);

// The status after a successful render: file, duration, peak, the ABOVE FULL SCALE note, revision.
// Shown as a problem when the peak exceeds full scale.
juce::String renderDoneText (const BounceResult& result, const juce::File& exportTarget);

// The render card's caption: "RENDERS WHOLE\nPROJECT", or "RENDERS LOOP\n<start> – <end>".
juce::String rendersRangeText (const Project& project);

namespace render_text
{
inline constexpr const char* existingFile = "Choose a new file name; existing files are never replaced.";
inline constexpr const char* braxelMissing = "BRAXEL is not available here.";
inline constexpr const char* renderUnavailable = "This rendered audio is unavailable. Locate the original file.";
inline constexpr const char* noSession = "Bounce to Library needs the sound engine session.";
inline constexpr const char* noProvenance = "This render has no LAB provenance, so it cannot be bounced to the Library.";
inline constexpr const char* noSources = "This render has no audible sources to record.";
inline constexpr const char* nothingToBounce = "Select clips (or a track) to bounce in place.";
inline constexpr const char* trackWithoutClips = "That track has no clips to bounce.";
inline constexpr const char* bounceMissingMedia = "Some selected clips have missing media. Locate or remove them first.";
inline constexpr const char* bounceNotCommitted = "Bounce could not be committed safely.";
inline constexpr const char* noStage = "Could not stage the bounce.";

// "Rendered inside the project, but copying to <full path> failed."
juce::String exportCopyFailed (const juce::File& target);
} // namespace render_text
} // namespace marrowick::lab
