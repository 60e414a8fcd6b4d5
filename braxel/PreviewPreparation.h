#pragma once

#include "braxel/AudioView.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>

namespace marrowick
{
inline constexpr int previewPeakCount = 256;
inline constexpr juce::int64 maxPreviewFileBytes = 268435456; // 256 MiB
inline constexpr double maxPreviewSeconds = 120.0;
inline constexpr double maxPreviewSampleRate = 192000.0;

inline const char* const previewRejectedText = "Choose a mono/stereo WAV up to 120 seconds (maximum 256 MiB).";
inline const char* const previewUndecodableText = "WAV could not be decoded.";
inline const char* const previewNonFiniteText = "WAV has non-finite samples.";

// A checked, decoded sound ready to play: its samples at `sampleRate`, one or two channels.
struct PreparedPreview
{
    AudioView view;
    std::unique_ptr<juce::AudioBuffer<float>> audio; // none when the view carries an error
    double sampleRate = 0.0;
};

// The preview's peaks of a decoded sound: bin i takes the largest absolute value of the finite
// samples of every channel in it, capped at 1. `finite` tells whether every sample was finite.
std::vector<float> previewPeaks (const juce::AudioBuffer<float>& audio, bool& finite);

// Checks, decodes and measures the file (the preparation thread's work). When `playbackRate` is
// above 0 and differs from the file's rate, the samples are converted to it, so the device plays
// them without a further conversion. `abandon` is asked between the long steps; when it answers
// true the result is empty and nothing more is read.
PreparedPreview preparePreview (const juce::File& file, double playbackRate,
                                const std::function<bool()>& abandon = {});
} // namespace marrowick
