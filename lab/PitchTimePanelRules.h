#pragma once

#include "audio/PitchTimeJobs.h"
#include "model/Project.h"

#include <array>
#include <optional>

namespace marrowick::lab
{
// The PITCH / TIME panel's rules as plain values: what its sliders, value cells and info line show,
// which controls can act, how its source tempo box reads, and the texts its renders report. The
// page applies them to its widgets; nothing here knows a window.

// Changes nothing: no pitch, ratio 1, no explicit length, not reversed.
bool isNeutralPitchTime (const PitchTimeSettings& settings);
// Equal as the panel compares them: pitch, cents, ratio, explicit length and reverse.
bool pitchTimeSettingsEqual (const PitchTimeSettings& a, const PitchTimeSettings& b);

// The LENGTH slider's value for a ratio: within 0.5 to 2, on its steps of 0.01.
double snappedLengthValue (double ratio);

struct PitchTimeSliderValues
{
    double pitch = 0.0;
    double fine = 0.0;
    double length = 1.0;
};

// The sliders for a clip's settings (none: no clip selected). Whole semitones are carried out of
// the cents so that FINE stays within its range and PITCH + FINE is the stored shift; LENGTH is
// the explicit length over the source length when one is set, else the ratio, as the slider
// holds it.
PitchTimeSliderValues pitchTimeSliderValues (const PitchTimeSettings* settings, int64_t sourceFrames);

// The edited settings after a slider moved. LENGTH counts only when it differs from `lastLength`
// (the slider's own value at the last sync or move): then the ratio takes it, rounded to 0.01,
// and the explicit length and tempo following go; `lastLength` follows.
void applyPitchTimeSliders (PitchTimeSettings& edited, double& lastLength, const PitchTimeSliderValues& sliders);

// Value cells: "+3 st", "-20 c", "125%" or "112.5%"; "--" without a clip.
juce::String pitchValueText (const PitchTimeSettings* settings);
juce::String centsValueText (const PitchTimeSettings* settings);
// The length as a multiple of the source: the explicit length over the source length (at least
// one frame) when set, else the ratio.
double effectiveLengthRatio (const PitchTimeSettings& settings, int64_t sourceFrames);
juce::String lengthValueText (const PitchTimeSettings* settings, int64_t sourceFrames);

// The info line: the info text, else the exploratory warning or the panel's hint; without a clip
// the request to select one.
juce::String pitchTimeInfoLine (bool clipSelected, const juce::String& infoText, const PitchTimeSettings& edited);
juce::String exploratoryZoneText();

// The SOURCE TEMPO box.
const std::array<int, 16>& sourceTempoPresets();
struct SourceTempoEntry
{
    bool clearing = true;
    double bpm = 0.0;
};
// Trimmed; empty, or without a number above 0 before the first space, clears.
SourceTempoEntry parseSourceTempo (const juce::String& text);
// Two decimals with trailing zeros and point removed; empty when not above 0.
juce::String sourceTempoText (double bpm);
// The tempo detected in the asset's name followed by "?", else "BPM".
juce::String sourceTempoPlaceholder (std::optional<double> detected);
// Whether the entry changes the clip's stored source tempo (none: the clip has no settings).
bool sourceTempoChanges (const SourceTempoEntry& entry, const PitchTimeSettings* stored);
juce::String sourceTempoStatus (const SourceTempoEntry& entry, bool follows);

enum class AuditionSide
{
    original,
    processed
};

// What the enable rules read.
struct PitchTimePanelFacts
{
    bool clipSelected = false;
    bool busy = false;
    PitchTimeSettings edited;
    std::optional<PitchTimeSettings> clipSettings;
    bool previewFileExists = false;
    bool auditionFileSet = false;
    bool previewPlaying = false;
    AuditionSide side = AuditionSide::processed;
};

struct PitchTimeControls
{
    bool sliders = false;
    bool preview = false, apply = false, bypass = false, revert = false, ab = false;
    bool sourceTempo = false, fit = false, follow = false;
    bool bypassTicked = false, followTicked = false;
    juce::String abText { "A / B" };
};
PitchTimeControls pitchTimeControls (const PitchTimePanelFacts& facts);

// A render's report: prefix, ": ", its length, cached or its time, the exploratory and peak notes.
juce::String pitchTimeRenderSummary (const juce::String& prefix, const PitchTimeRender& render, int32_t projectRate);
// A summary is shown as a problem exactly when the render's peak exceeds full scale.
bool renderSummaryIsProblem (const PitchTimeRender& render);

// For the clip with the settings; none when the clip or its asset is missing.
std::optional<PitchTimeClipRequest> pitchTimeRequestFor (const Project& project, const Clip* clip,
                                                         const PitchTimeSettings& settings);
// The panel's own key of a request (clip, source, range and what decides the sound); it names no
// file: the cache file is named by the renderer's key.
juce::String pitchTimeCacheKey (const PitchTimeClipRequest& request);
} // namespace marrowick::lab
