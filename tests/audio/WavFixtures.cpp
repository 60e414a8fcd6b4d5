/*
 * Writes the RIFF, fmt, optional LIST and data chunks in file order, then the interleaved samples,
 * and cuts bytes off the end last.
 */
#include "WavFixtures.h"

namespace qvtest
{
juce::MemoryBlock makeWav (const WavShape& shape)
{
    juce::MemoryOutputStream out;
    const int bytesPerSample = shape.floatSamples ? 4 : 2;
    const auto dataBytes = shape.frames * shape.channels * bytesPerSample;
    const int listBytes = shape.extraChunk ? 12 : 0;
    out.write ("RIFF", 4);
    // The RIFF size leaves out its own eight-byte header: 1000 mono 16-bit frames give 4 + 24 + 0
    // + 8 + 2000 = 2036.
    out.writeInt ((int) (4 + 24 + listBytes + 8 + dataBytes));
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort ((short) (shape.floatSamples ? 3 : 1));
    out.writeShort ((short) shape.channels);
    out.writeInt (shape.sampleRate);
    out.writeInt (shape.sampleRate * shape.channels * bytesPerSample);
    out.writeShort ((short) (shape.channels * bytesPerSample));
    out.writeShort ((short) (shape.bitsField != 0 ? shape.bitsField : bytesPerSample * 8));
    if (shape.extraChunk)
    {
        out.write ("LIST", 4);
        out.writeInt (4);
        out.write ("INFO", 4);
    }
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    for (juce::int64 f = 0; f < shape.frames; ++f)
        for (int c = 0; c < shape.channels; ++c)
        {
            const float v = shape.sample (f, c);
            // PCM samples are rounded, then clamped: 0.25 becomes 8192, and 1.5 becomes 32767
            // instead of wrapping.
            if (shape.floatSamples)
                out.writeFloat (v);
            else
                out.writeShort ((short) juce::jlimit (-32768, 32767, (int) std::lround (v * 32767.0f)));
        }
    juce::MemoryBlock bytes = out.getMemoryBlock();
    // The sizes in the headers are already written, so after a cut they still claim the full data.
    bytes.setSize (bytes.getSize() - (size_t) shape.dataBytesCut);
    return bytes;
}
} // namespace qvtest
