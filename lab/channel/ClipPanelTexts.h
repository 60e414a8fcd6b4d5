#pragma once

#include "model/Project.h"

namespace marrowick::lab
{
// What the CLIP tab's panel shows of the selected clip, as texts and dim flags.
struct ClipPanelTexts
{
    juce::String heading;     // the clip's track name in upper case, or "NO CLIP SELECTED"
    juce::String secondLine;  // length · STEREO/MONO [· 48.0 kHz SOURCE], or "Select a clip to edit it"
    juce::String gain, pan, pitch, time;
    bool gainDimmed = true, panDimmed = true, pitchDimmed = true, timeDimmed = true;
    juce::String state;       // "BYPASSED", "RENDERING", "APPLIED", "EDIT IN PITCH / TIME" or empty
};

// The panel's texts for the selected clip (nullptr: none) on its track.
ClipPanelTexts clipPanelTexts (const Project& project, const Clip* clip, const Track* track);

// The column values on their own.
juce::String clipGainText (double gainDb);          // "+0.0 dB", "-6.5 dB"
juce::String clipPanText (double pan);              // "C", "L25", "R100"
juce::String pitchText (double semitones, double cents);  // "+2.50 st", "-3 st", "0 st"
juce::String lengthRatioText (double ratio, bool followsTempo);  // "100%", "150%  FOLLOW"
// " · 48.0 kHz SOURCE" when the asset's rate differs from the project's, else empty.
juce::String sourceRateText (int assetRate, int projectRate);
} // namespace marrowick::lab
