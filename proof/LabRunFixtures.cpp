/*
 * Computes the test sounds sample by sample from formulas and writes them as 24-bit WAVs. A
 * generator gets the channel, frame and sample rate and keeps no state between calls, so a
 * repeated run yields the same samples and the hashes in the source records stay comparable. The
 * table, the WAV writer and the candidate sounds share this one generator form.
 */
#include "proof/LabRunFixtures.h"

#include "core/ContentId.h"
#include "proof/FixtureSeed.h"
#include "proof/RunFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace marrowick
{
// One sine that falls to about 37 % of its amplitude after decaySec. The second channel runs 0.4 %
// higher, 1244.96 Hz for 1240 Hz, so the two sides of a stereo file differ.
float decayingPartial (double frequency, double amplitude, double decaySec, int channel, double t)
{
    const double detune = channel >= 1 ? 1.004 : 1.0;
    return (float) (amplitude * std::exp (-t / decaySec) * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * detune * t));
}

float fixtureNoise (double amplitude, double attackSec, double decaySec, int64_t frame, double sampleRate)
{
    const double t = (double) frame / sampleRate;
    // A new generator for each frame, seeded from the frame number alone: a sample's value does
    // not depend on the order of calls, and both channels get the same noise.
    juce::Random random (fixtureNoiseSeed (frame));
    const double u = random.nextFloat();
    // Moves the random value from 0..1 to -1..1, then applies a linear rise and the decay. With an
    // attack of 0.6 s the rise stands at one half after 0.3 s. attackSec must not be 0, since
    // frame 0 would divide zero by zero.
    return (float) ((2.0 * u - 1.0) * amplitude * std::min (t / attackSec, 1.0) * std::exp (-t / decaySec));
}

namespace
{
FixtureGenerator noise (double amplitude, double attack, double decay)
{
    // Captured by value, because the returned generator outlives this call.
    return [=] (int, int64_t frame, double rate) { return fixtureNoise (amplitude, attack, decay, frame, rate); };
}

LabFixture fixture (const char* file, const char* title, int rate, int channels, double seconds, FixtureGenerator sound, int64_t start)
{
    // Whole frames only, any fraction is dropped: 48000 Hz for 4.3 s gives 206400 frames.
    return { file, title, rate, channels, seconds, (int64_t) std::floor ((double) rate * seconds), std::move (sound), start };
}
} // namespace

const std::vector<LabFixture>& labFixtures()
{
    // Built on first use and kept until the program ends, so references to its entries stay valid.
    // The render run relies on the order: its first two entries are the two-clip sources.
    static const std::vector<LabFixture> table {
        fixture ("metallic_hit.wav", "Metallic Hit", 44100, 2, 4.98,
                 [] (int channel, int64_t frame, double rate) {
                     // The three amplitudes add up to 0.9, so the sum stays below full scale even
                     // if the peaks coincide.
                     const double t = (double) frame / rate;
                     return decayingPartial (3170.0, 0.25, 0.35, channel, t) + decayingPartial (1240.0, 0.5, 0.9, channel, t)
                            + decayingPartial (5410.0, 0.15, 0.2, channel, t);
                 },
                 0),
        fixture ("sub_impact.wav", "Sub Impact", 48000, 1, 4.3,
                 [] (int channel, int64_t frame, double rate) { return decayingPartial (46.0, 0.85, 1.6, channel, (double) frame / rate); },
                 33075),
        fixture ("texture_bed.wav", "Texture Bed", 44100, 2, 7.3, noise (0.35, 0.6, 5.0), 82688),
        fixture ("tail_reverb.wav", "Tail Reverb", 44100, 2, 7.4, noise (0.22, 0.02, 2.2), 110250),
        fixture ("air_layer.wav", "Air Layer", 44100, 2, 6.05, noise (0.18, 1.2, 3.0), 222705),
    };
    return table;
}

const LabFixture& labFixture (const juce::String& file)
{
    for (const auto& f : labFixtures())
        if (f.file == file)
            return f;
    // An unknown name stops a debug build here; a release build goes on with the first fixture.
    jassertfalse;
    return labFixtures().front();
}

bool writeFixtureWav (const juce::File& target, int sampleRate, int channels, int64_t frames, const FixtureGenerator& sound)
{
    // Holds the whole sound in memory, so the frame count must fit an int.
    juce::AudioBuffer<float> buffer (channels, (int) frames);
    for (int c = 0; c < channels; ++c)
    {
        auto* samples = buffer.getWritePointer (c);
        for (int64_t n = 0; n < frames; ++n)
            samples[n] = sound (c, n, (double) sampleRate);
    }
    // Written in memory first, then moved over the target: a second run replaces the file whole.
    juce::MemoryBlock bytes;
    {
        // A raw pointer because the writer takes the stream over once it is created; if creation
        // fails, it still belongs to this function and is deleted below.
        auto* memory = new juce::MemoryOutputStream (bytes, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (memory, (double) sampleRate, (unsigned int) channels, 24, {}, 0));
        if (writer == nullptr)
        {
            delete memory;
            return false;
        }
        if (! writer->writeFromAudioSampleBuffer (buffer, 0, (int) frames))
            return false;
        // The writer completes the header as it goes, and deletes the stream.
    }
    // Has to stay outside the block above: only when writer and stream are gone is the memory
    // block complete and cut to the length written.
    return writeRunBytes (target, bytes);
}

juce::var sourceRecord (const LabFixture& fixture, const juce::File& written)
{
    auto* record = new juce::DynamicObject();
    record->setProperty ("file", fixture.file);
    // Hashes the file on disk, not the samples in memory, so it can be compared with a later
    // reading of the same file.
    record->setProperty ("sha256", sha256OfFile (written));
    record->setProperty ("sampleRate", fixture.sampleRate);
    record->setProperty ("channels", fixture.channels);
    return juce::var (record);
}

// Index 0 gives "cand_a.wav" and 2 gives "cand_c.wav"; the suffix stays a letter for indexes 0 to
// 25.
juce::String candidateFileName (int index) { return "cand_" + juce::String::charToString ((juce::juce_wchar) ('a' + index)) + ".wav"; }

bool writeCandidateWav (const juce::File& folder, int index)
{
    // Each candidate gets its own pitch, 180 Hz for index 0 and 270 Hz for index 1, so their files
    // and hashes differ. Each lasts 88200 frames, 2 s.
    const double frequency = 180.0 + 90.0 * index;
    return writeFixtureWav (folder.getChildFile (candidateFileName (index)), 44100, 2, 88200, [frequency] (int, int64_t n, double) {
        return (float) (std::sin ((double) n * 2.0 * juce::MathConstants<double>::pi * frequency / 44100.0)
                        * std::exp (-(double) n / 30000.0) * 0.4);
    });
}

lab::SourceItem makeFixtureSound (int32_t kind, const juce::File& folder, const juce::String& fileName, const juce::String& title,
                                  const juce::String& sampleClass, double seconds, bool withFile)
{
    lab::SourceItem item;
    item.kind = kind;
    const auto file = folder.getChildFile (fileName);
    if (withFile)
        item.file = file;
    // The ID is taken from the file in the folder even when withFile is false and the item itself
    // names no file.
    item.id = sha256OfFile (file);
    item.title = title;
    item.detail = sampleClass;
    item.durationSeconds = seconds;
    return item;
}
} // namespace marrowick
