/*
 * Renders a sine into a WAV file held in memory and hashes byte strings, so that the same
 * arguments give tests the same samples.
 */
#include "support/WavBytes.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_cryptography/juce_cryptography.h>

namespace qvtest
{
std::string wavBytes (int channels, int frames, int variant, double sampleRate)
{
    juce::MemoryBlock block;
    {
        // The writer owns the stream, and both must be gone before `block` is read: their
        // destructors complete the header and trim the block to the bytes written.
        juce::WavAudioFormat wav;
        auto* stream = new juce::MemoryOutputStream (block, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream, sampleRate, (unsigned) channels, 32, {}, 0));
        juce::AudioBuffer<float> buffer (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, 0.25f * std::sin ((float) i * 0.01f * (float) (c + 1 + variant)));
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

std::string sha256Hex (const std::string& bytes)
{
    return juce::SHA256 (bytes.data(), bytes.size()).toHexString().toStdString();
}
} // namespace qvtest
