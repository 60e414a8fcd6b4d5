#include "WavFixtures.h"

namespace qvtest
{
juce::MemoryBlock makeWav (const WavSpec& spec)
{
    juce::MemoryOutputStream out;
    const int bytesPerSample = spec.floatSamples ? 4 : 2;
    const auto dataBytes = spec.frames * spec.channels * bytesPerSample;
    const int listBytes = spec.extraChunk ? 12 : 0;
    out.write ("RIFF", 4);
    out.writeInt ((int) (4 + 24 + listBytes + 8 + dataBytes));
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    out.writeInt (16);
    out.writeShort ((short) (spec.floatSamples ? 3 : 1));
    out.writeShort ((short) spec.channels);
    out.writeInt (spec.sampleRate);
    out.writeInt (spec.sampleRate * spec.channels * bytesPerSample);
    out.writeShort ((short) (spec.channels * bytesPerSample));
    out.writeShort ((short) (spec.bitsField != 0 ? spec.bitsField : bytesPerSample * 8));
    if (spec.extraChunk)
    {
        out.write ("LIST", 4);
        out.writeInt (4);
        out.write ("INFO", 4);
    }
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    for (juce::int64 f = 0; f < spec.frames; ++f)
        for (int c = 0; c < spec.channels; ++c)
        {
            const float v = spec.sample (f, c);
            if (spec.floatSamples)
                out.writeFloat (v);
            else
                out.writeShort ((short) juce::jlimit (-32768, 32767, (int) std::lround (v * 32767.0f)));
        }
    juce::MemoryBlock bytes = out.getMemoryBlock();
    bytes.setSize (bytes.getSize() - (size_t) spec.dataBytesCut);
    return bytes;
}
} // namespace qvtest
