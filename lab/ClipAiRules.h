#pragma once

#include "lab/TempoText.h"
#include "lab/LabGenerationRequest.h"

namespace marrowick::lab
{
// The settings of one AI run on a clip; the page keeps the last run's as the next panel's start.
struct LabClipAi
{
    juce::String mode { "variation" };  // "variation", "inpaint" or "continue"
    juce::String prompt;
    juce::String model;                 // "small-music" or empty (the sound model)
    double amount = 0.5;
    double regionStart = 0.0;           // seconds from the clip's start
    double regionEnd = 0.0;
    double continueSeconds = 4.0;
    double tempo = 0.0;                 // BPM sent in the prompt; 0 none
    int count = 2;
    bool replace = false;
};

// The longest sound the engine makes, and the shortest continuation the panel offers.
inline constexpr double longestGenerationSec = 120.0;
inline constexpr double shortestContinueSec = 0.5;

// The prompt with ", <tempo> BPM" unless there is no tempo or it names one already.
juce::String tempoHint (const juce::String& prompt, double tempo);

// The slider ranges of the panel for a clip's length, a tempo (0: none) and the beats per bar.
struct ClipAiRanges
{
    double unit = 1.0;       // seconds per region slider unit
    double step = 0.01;
    double gap = 0.05;
    double regionMax = 0.0;  // in units
    juce::String regionSuffix { " s" };
    double continueMin = 0.5, continueMax = 0.5, continueStep = 0.5;  // bars with a tempo, else seconds
    juce::String continueSuffix { " s" };
    double barSec = 0.0;     // with a tempo
};
ClipAiRanges clipAiRanges (double clipSec, double tempo, int beatsPerBar);
// The continue slider's value for the settings.
double continueSliderValue (const ClipAiRanges& ranges, double continueSeconds);

// The region in the middle third when it is empty or reversed.
LabClipAi withUsableRegion (LabClipAi settings, double clipSec);

// The line under the prompt and whether GENERATE may run (both the typed and the hinted prompt
// within 1..1000 characters).
struct ClipAiPromptCheck
{
    juce::String text;
    bool valid = false;
};
ClipAiPromptCheck clipAiPromptCheck (const juce::String& prompt, double tempo);

// Why a run cannot be sent for this clip, or empty: the prompt, and a continuation with no room
// left before the longest sound.
juce::String clipAiRefusal (const LabClipAi& settings, double clipSec);

// The request of a run on the clip rendered to `sourceWav`.
LabGenerationRequest clipAiRequest (const LabClipAi& settings, const juce::String& sourceWav, double clipSec);

// The status once the run started.
juce::String clipAiStartedText (const LabClipAi& settings);
// The panel's heading: "AI ON KICK CLIP - 2.00 S".
juce::String clipAiHeading (const juce::String& trackName, double clipSec);
} // namespace marrowick::lab
