/*
 * Writes audio as 32-bit float WAV bytes and reads WAV bytes back as stereo at the engine's rate.
 * Reading goes in stages: layout, channels and length, then sample values, each able to refuse
 * with a message, and only then resampling. A file is loaded whole and takes the same path, while
 * inspectWav only reports the format and length.
 */
#include "standin/WavCodec.h"

#include "core/WavChecks.h"

#include <cmath>
#include <cstring>

namespace marrowick::standin
{
namespace
{
void put32 (std::string& out, uint32_t value)
{
    // Lowest byte first, as WAV requires, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        out.push_back ((char) ((value >> (8 * i)) & 0xff));
}

void put16 (std::string& out, uint16_t value)
{
    out.push_back ((char) (value & 0xff));
    out.push_back ((char) (value >> 8));
}
} // namespace

std::string encodeFloatWav (const juce::AudioBuffer<float>& audio, int sampleRate)
{
    const auto channels = (uint32_t) audio.getNumChannels();
    const auto frames = (uint32_t) audio.getNumSamples();
    const auto dataBytes = frames * channels * 4;
    std::string out;
    out.reserve (58 + dataBytes);
    out += "RIFF";
    // Counts everything after this field: the WAVE tag, then the fmt, fact and data chunks with
    // their 8-byte headers. For 100 stereo frames that is 50 + 800 = 850, in a file of 858 bytes.
    put32 (out, 4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
    out += "WAVEfmt ";
    // 18 instead of 16, because a format other than PCM also carries an extension size, the
    // closing 0 below.
    put32 (out, 18);
    put16 (out, 3); // IEEE float
    put16 (out, (uint16_t) channels);
    put32 (out, (uint32_t) sampleRate);
    put32 (out, (uint32_t) sampleRate * channels * 4);
    put16 (out, (uint16_t) (channels * 4));
    put16 (out, 32);
    put16 (out, 0);
    out += "fact";
    put32 (out, 4);
    put32 (out, frames);
    out += "data";
    put32 (out, dataBytes);
    for (uint32_t frame = 0; frame < frames; ++frame)
        for (uint32_t channel = 0; channel < channels; ++channel)
        {
            const float sample = audio.getSample ((int) channel, (int) frame);
            uint32_t bits;
            // Copies the float's bits unchanged; a pointer cast would break the aliasing rules.
            std::memcpy (&bits, &sample, 4);
            put32 (out, bits);
        }
    return out;
}

EngineAudio decodeWavAsEngineAudio (const juce::MemoryBlock& bytes)
{
    // The client's own checks: a lying chunk table or a data chunk shorter than its header claims is
    // refused before the framework's reader, which would read silence for the missing frames.
    WavLayout layout;
    const auto reader = openWavReader (bytes, &layout);
    // Comes before the null test so that a truncated file gets its own message.
    if (layout == WavLayout::truncated)
        return EngineAudio::failure ("the WAV could not be decoded");
    if (reader == nullptr)
        return EngineAudio::failure ("not a readable WAV file");
    const auto channels = (int) reader->numChannels;
    const auto frames = reader->lengthInSamples;
    // The limit is ten minutes at 192 kHz, or 115200000 frames. It is checked before the count is
    // cast to int and memory is allocated.
    if (! isMonoOrStereoWithSamples (reader.get()) || frames > (juce::int64) 192000 * 600)
        return EngineAudio::failure ("the WAV must be mono or stereo and not empty");
    juce::AudioBuffer<float> source (channels, (int) frames);
    if (! reader->read (&source, 0, (int) frames, 0, true, channels > 1))
        return EngineAudio::failure ("the WAV could not be decoded");
    // Resampling mixes neighbouring samples, so a single NaN would spread to those around it.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < (int) frames; ++i)
            if (! std::isfinite (source.getSample (c, i)))
                return EngineAudio::failure ("the WAV holds samples that are not finite");

    // Source frames per output frame: at 88200 Hz the ratio is 2, and 1000 frames become 500.
    const auto ratio = reader->sampleRate / engineSampleRate;
    juce::AudioBuffer<float> audio;
    const auto outFrames = std::abs (ratio - 1.0) < 1e-9 ? (int) frames : (int) std::floor ((double) frames / ratio);
    // A source too short for one output frame still yields one silent frame.
    audio.setSize (2, juce::jmax (1, outFrames));
    audio.clear();
    for (int c = 0; c < 2; ++c)
    {
        // A mono source feeds both outputs from its channel 0.
        const auto* in = source.getReadPointer (juce::jmin (c, channels - 1));
        if (outFrames == (int) frames)
            audio.copyFrom (c, 0, in, (int) frames);
        else
        {
            // A new one per channel, since it keeps a history of samples that must not leak from
            // left to right.
            juce::WindowedSincInterpolator interpolator;
            interpolator.process (ratio, in, audio.getWritePointer (c), outFrames, (int) frames, 0);
        }
    }
    return EngineAudio::success (std::move (audio));
}

EngineAudio decodeWavAsEngineAudio (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return EngineAudio::failure ("the file could not be read");
    return decodeWavAsEngineAudio (bytes);
}
} // namespace marrowick::standin

namespace marrowick::standin
{
bool inspectWav (const juce::MemoryBlock& bytes, WavFacts& facts)
{
    const auto reader = openWavReader (bytes);
    if (! isMonoOrStereoWithSamples (reader.get()))
        return false;
    // Written only on success; a refused file leaves the caller's facts as they were.
    facts = { (int) reader->sampleRate, (int) reader->numChannels, (long long) reader->lengthInSamples };
    return true;
}
} // namespace marrowick::standin
