/*
 * Opens a file through a WAV reader and copies out its facts; without a reader the defaults come
 * back.
 */
#include "proof/ProofWaveThreeAudio.h"

#include "core/WavChecks.h"

namespace marrowick
{
AudioFileFacts readAudioFacts (const juce::File& file)
{
    const auto reader = openWavReader (file);
    if (reader == nullptr)
        return {};
    return { true, reader->lengthInSamples, reader->sampleRate };
}
} // namespace marrowick
