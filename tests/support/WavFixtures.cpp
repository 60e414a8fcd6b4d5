#include "support/WavFixtures.h"

namespace qvtest
{
namespace
{
void writeChunk (juce::MemoryOutputStream& out, const WavChunk& chunk)
{
    out.write (chunk.id, 4);
    out.writeInt ((int) chunk.claimedSize.value_or ((uint32_t) chunk.body.getSize()));
    out << chunk.body;
    if (chunk.body.getSize() % 2 != 0)
        out.writeByte (0);
}

void writeSample (juce::MemoryOutputStream& out, const WavShape& shape, float v)
{
    if (shape.floatSamples)
    {
        out.writeFloat (v);
        return;
    }
    const double full = std::ldexp (1.0, shape.bits - 1) - 1.0;
    const auto value = (juce::int64) std::llround (juce::jlimit (-1.0, 1.0, (double) v) * full);
    if (shape.bits == 8)
        out.writeByte ((char) (value + 128)); // 8-bit samples are unsigned
    else
        for (int b = 0; b < shape.bits / 8; ++b)
            out.writeByte ((char) (value >> (8 * b)));
}

juce::MemoryBlock formatBody (const WavShape& shape)
{
    const int bytesPerSample = shape.floatSamples ? 4 : shape.bits / 8;
    const int bitsWritten = shape.bitsField != 0 ? shape.bitsField : bytesPerSample * 8;
    juce::MemoryOutputStream out;
    out.writeShort ((short) (shape.extensible ? 0xfffe : shape.floatSamples ? 3 : 1));
    out.writeShort ((short) shape.channels);
    out.writeInt (shape.sampleRate);
    const auto byteRate = (uint32_t) ((juce::int64) shape.sampleRate * shape.channels * bytesPerSample);
    out.writeInt ((int) shape.byteRateField.value_or (byteRate));
    out.writeShort ((short) (shape.channels * bytesPerSample));
    out.writeShort ((short) bitsWritten);
    if (shape.extensible)
    {
        out.writeShort (22);
        out.writeShort ((short) bitsWritten);
        out.writeInt (0); // no speaker positions
        // The PCM or IEEE float sub-format GUID.
        out.writeInt (shape.floatSamples ? 3 : 1);
        out.writeShort (0);
        out.writeShort (0x10);
        for (const int b : { 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 })
            out.writeByte ((char) b);
    }
    return out.getMemoryBlock();
}
} // namespace

WavChunk wavChunk (const char* id, size_t bodyBytes, std::optional<uint32_t> claimedSize)
{
    WavChunk chunk;
    chunk.id = id;
    chunk.body.setSize (bodyBytes, true);
    chunk.claimedSize = claimedSize;
    return chunk;
}

juce::MemoryBlock makeWav (const WavShape& shape)
{
    juce::MemoryOutputStream samples;
    for (juce::int64 f = 0; f < shape.frames; ++f)
        for (int c = 0; c < shape.channels; ++c)
            writeSample (samples, shape, shape.sample (f, c));
    WavChunk data { "data", samples.getMemoryBlock(), shape.dataSizeField };
    if (shape.rf64)
        data.claimedSize = 0xffffffff;

    juce::MemoryOutputStream chunks;
    writeChunk (chunks, { "fmt ", formatBody (shape), {} });
    for (const auto& chunk : shape.chunksBefore)
        writeChunk (chunks, chunk);
    writeChunk (chunks, data);
    for (const auto& chunk : shape.chunksAfter)
        writeChunk (chunks, chunk);

    juce::MemoryOutputStream out;
    if (shape.rf64)
    {
        juce::MemoryOutputStream ds64;
        ds64.writeInt64 ((juce::int64) shape.ds64RiffSize.value_or (4 + 36 + chunks.getDataSize()));
        ds64.writeInt64 ((juce::int64) shape.ds64DataSize.value_or (data.body.getSize()));
        ds64.writeInt64 (shape.frames);
        ds64.writeInt (0); // no table entries
        out.write ("RF64", 4);
        out.writeInt (-1);
        out.write ("WAVE", 4);
        writeChunk (out, { "ds64", ds64.getMemoryBlock(), {} });
    }
    else
    {
        out.write ("RIFF", 4);
        out.writeInt ((int) shape.riffSizeField.value_or ((uint32_t) (4 + chunks.getDataSize())));
        out.write ("WAVE", 4);
    }
    out << chunks.getMemoryBlock();
    juce::MemoryBlock bytes = out.getMemoryBlock();
    bytes.setSize (bytes.getSize() - (size_t) shape.dataBytesCut);
    return bytes;
}
} // namespace qvtest
