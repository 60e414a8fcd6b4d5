/*
 * Builds new stereo buffers from a source and freshly made material. Both edits scale the fresh
 * material by its peak to suit the source, mix the two sample by sample, and turn the result down
 * if its peak passes 1.0. They share no state and leave their inputs unchanged. Channels 0 and 1
 * of both inputs are read, so each needs at least two channels.
 */
#include "standin/AudioEdits.h"

#include "standin/WavCodec.h"

#include <cmath>

namespace marrowick::standin
{
namespace
{
float peakOf (const juce::AudioBuffer<float>& audio, int start, int length)
{
    return length > 0 ? audio.getMagnitude (start, length) : 0.0f;
}
} // namespace

juce::AudioBuffer<float> makeVariation (const juce::AudioBuffer<float>& source, const juce::AudioBuffer<float>& fresh,
                                        double amount)
{
    const int frames = source.getNumSamples();
    juce::AudioBuffer<float> out (2, frames);
    const float sourcePeak = peakOf (source, 0, frames);
    const float freshPeak = peakOf (fresh, 0, juce::jmin (frames, fresh.getNumSamples()));
    // A source peak of 0.5 over a fresh peak of 0.25 gives a gain of 2. Nearly silent material
    // gets 0, which avoids dividing by almost nothing.
    const float match = freshPeak > 1.0e-6f ? sourcePeak / freshPeak : 0.0f;
    for (int c = 0; c < 2; ++c)
    {
        float low = 0;
        // The coefficient of a one-pole low-pass: amount 0.5 gives 0.3 and amount 1 gives 0.05, so
        // a larger amount filters lower.
        const float a = (float) (0.05 + 0.5 * (1.0 - amount));
        for (int i = 0; i < frames; ++i)
        {
            // The source, darkened and brightened a little: its shape stays, its tone moves.
            const float x = source.getSample (c, i);
            low += a * (x - low);
            // This works out as x - 1.6 * amount * (x - low): only the part above the low-pass
            // changes, and a steady level passes through.
            const float shifted = (float) ((1.0 - amount) * x + amount * (1.6f * low - 0.6f * x));
            const float newMaterial = i < fresh.getNumSamples() ? fresh.getSample (c, i) * match : 0.0f;
            out.setSample (c, i, (float) ((1.0 - amount) * shifted + amount * newMaterial));
        }
    }
    const float peak = peakOf (out, 0, frames);
    if (peak > 1.0f)
        out.applyGain (1.0f / peak);
    return out;
}

juce::AudioBuffer<float> makeInpaint (const juce::AudioBuffer<float>& source, const juce::AudioBuffer<float>& fresh,
                                      int start, int end)
{
    const int sourceFrames = source.getNumSamples();
    const int frames = juce::jmax (sourceFrames, end);
    juce::AudioBuffer<float> out (2, frames);
    out.clear();
    for (int c = 0; c < 2; ++c)
        out.copyFrom (c, 0, source, c, 0, sourceFrames);

    const int length = end - start;
    // At most 10 ms, or half of a short region, so the two fades never overlap: 100 frames give
    // fades of 50.
    const int fade = juce::jmin (length / 2, engineSampleRate / 100);
    // New material at the loudness of the source around the region.
    const int around = engineSampleRate / 2;
    // The loudest peak of up to half a second before the region, the same after it, and the source
    // inside it. The limits cut each range to the source, and an empty range counts as 0.
    const float context = juce::jmax (peakOf (source, juce::jmax (0, start - around), juce::jmin (start, around)),
                                      peakOf (source, juce::jmin (end, sourceFrames), juce::jmax (0, juce::jmin (around, sourceFrames - end))),
                                      peakOf (source, start, juce::jmax (0, juce::jmin (end, sourceFrames) - start)));
    const float freshPeak = peakOf (fresh, 0, juce::jmin (length, fresh.getNumSamples()));
    // The floor of 0.25 keeps new material audible in a silent place.
    const float match = freshPeak > 1.0e-6f ? juce::jmax (context, 0.25f) / freshPeak : 0.0f;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
        {
            const int at = start + i;
            float newSample = i < fresh.getNumSamples() ? fresh.getSample (c, i) * match : 0.0f;
            if (end > sourceFrames && i >= length - fade)
                newSample *= (float) (length - 1 - i) / (float) fade; // the lengthened sound ends softly
            // What the crossfades blend with: the source inside it, or a mirrored tail of the source
            // where the region runs past its end (a continuation).
            float old = 0.0f;
            // With 1000 source frames, frame 1000 reads 999 and frame 1001 reads 998, so the blend
            // goes on without a jump.
            if (at < sourceFrames)
                old = source.getSample (c, at);
            else if (sourceFrames > 0 && at - sourceFrames < fade)
                old = source.getSample (c, juce::jmax (0, 2 * sourceFrames - 1 - at));
            // The weight is 0 on the region's first frame, and on its last when the source goes on
            // after it. A region of one frame has a fade of 0, so neither division is reached.
            float w = 1.0f;
            if (i < fade)
                w = (float) i / (float) fade;
            else if (i >= length - fade && end <= sourceFrames)
                w = (float) (length - 1 - i) / (float) fade;
            out.setSample (c, at, old * (1.0f - w) + newSample * w);
        }
    // Only the region is turned down, because the frames outside it must stay the source's own.
    const float peak = peakOf (out, start, length);
    if (peak > 1.0f)
        for (int c = 0; c < 2; ++c)
            out.applyGain (c, start, length, 1.0f / peak);
    return out;
}
} // namespace marrowick::standin
