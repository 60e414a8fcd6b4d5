/*
 * Builds WAV bytes and artifact records in memory and serves them through a fake generation host.
 * Audio is keyed by its own SHA-256: addArtifact hashes the bytes and stores record and audio
 * under that id, and the two fetch methods look the id up and answer 404 when it is absent.
 */
#include "SessionFixtures.h"

#include "core/Sha256.h"

namespace qvtest
{
juce::MemoryBlock wavBytes (int channels, int sampleRate, const std::vector<float>& samples, bool floatFormat)
{
    const int bytesPerSample = floatFormat ? 4 : 2;
    const auto dataSize = (juce::uint32) (samples.size() * (size_t) bytesPerSample);
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make 36. With 100 mono 16-bit samples the data is 200 bytes, this field 236
    // and the file 244.
    out.writeInt ((int) (36 + dataSize));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (floatFormat ? 3 : 1);
    out.writeShort ((short) channels);
    out.writeInt (sampleRate);
    out.writeInt (sampleRate * channels * bytesPerSample);
    out.writeShort ((short) (channels * bytesPerSample));
    out.writeShort ((short) (bytesPerSample * 8));
    out.write ("data", 4);
    out.writeInt ((int) dataSize);
    for (const float s : samples)
    {
        // Floats are written unclamped. PCM samples are limited first, so 1.5 becomes 32767
        // instead of overflowing the short, and -1.0 becomes -32767.
        if (floatFormat)
            out.writeFloat (s);
        else
            out.writeShort ((short) juce::roundToInt (juce::jlimit (-1.0f, 1.0f, s) * 32767.0f));
    }
    return out.getMemoryBlock();
}

juce::MemoryBlock toneWav (int channels, int sampleRate, int frames, float level, bool floatFormat)
{
    std::vector<float> samples;
    // The phase moves 0.05 radians per frame whatever the sample rate, and one radian per channel,
    // so channels differ.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back (level * (float) std::sin (i * 0.05 + c));
    return wavBytes (channels, sampleRate, samples, floatFormat);
}

void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

juce::String sha256Of (const juce::MemoryBlock& bytes)
{
    return juce::String (marrowick::sha256Hex (bytes.getData(), bytes.getSize()));
}

juce::var artifactRecord (const juce::String& id, double durationSec)
{
    // The id is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    return juce::JSON::parse (R"({"artifactId":")" + id + R"(","files":{"final":{"sha256":")" + id
                              + R"("}},"audio":{"durationSec":)" + juce::String (durationSec)
                              + R"(,"sampleRate":44100,"channels":2},"naming":{"suggestedName":"kick_deep_a1b2c3.wav"},)"
                              + R"("sampleClass":"kick","jobId":"job-1","createdAt":"2026-12-31T00:00:00.000Z"})");
}

marrowick::ArtifactReply FakeGenerationHost::getArtifactRecord (const juce::String& id)
{
    const auto found = records.find (id);
    if (found == records.end())
        return { 404, {}, "NOT FOUND" };
    return { 200, found->second, {} };
}

marrowick::AudioDownload FakeGenerationHost::downloadArtifactAudio (const juce::String& id, const juce::File& target)
{
    // Counted before the lookup, so failed downloads count too.
    ++downloads;
    const auto found = audio.find (id);
    if (found == audio.end())
        return { 404, juce::Result::fail ("DOWNLOAD FAILED") };
    writeBytes (target, found->second);
    return { 200, juce::Result::ok() };
}

juce::String FakeGenerationHost::addArtifact (const juce::MemoryBlock& bytes, const juce::var& extra)
{
    const auto id = sha256Of (bytes);
    auto record = artifactRecord (id);
    // Top-level properties are replaced whole: an extra "audio" object drops the default duration,
    // rate and channels.
    if (auto* object = extra.getDynamicObject())
        for (const auto& p : object->getProperties())
            record.getDynamicObject()->setProperty (p.name, p.value);
    records[id] = record;
    audio[id] = bytes;
    return id;
}
} // namespace qvtest
