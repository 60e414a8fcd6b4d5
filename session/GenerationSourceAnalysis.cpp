/*
 * Turns a WAV on disk into a GenerationSource whose hash, duration and peaks all come from one
 * read held in memory. analyseSourceWav checks the file's name and size first, then the header,
 * then every sample, and stops at the first refusal. reverifySource repeats that whole analysis on
 * a source chosen earlier and compares the hashes, so a file edited in between is caught. Both can
 * hand the bytes they read to the caller, who then need not open the file again.
 */
#include "session/GenerationSourceAnalysis.h"

#include "core/WavChecks.h"
#include "session/SoundCache.h"
#include "core/ContentId.h"
#include "core/Sha256.h"
#include "platform/DurableFiles.h"

#include <cmath>

namespace marrowick
{
namespace
{
Outcome<GenerationSource> fail (const char* text)
{
    return Outcome<GenerationSource>::failure (text);
}
} // namespace

Outcome<GenerationSource> analyseSourceWav (const juce::File& file, juce::MemoryBlock* bytesOut)
{
    const auto size = file.getSize();
    if (! file.existsAsFile() || ! file.getFileExtension().equalsIgnoreCase (".wav") || size < 1
        || size > maxSoundFileBytes)
        return fail ("Choose an available WAV source up to 256 MiB.");

    // Read as a plain file of the size seen above: one that is not a regular file, grew or shrank is refused.
    juce::MemoryBlock bytes;
    if (! platform::readWholeFile (file, bytes, size) || (juce::int64) bytes.getSize() != size)
        return fail ("The source could not be read consistently. Choose it again.");

    // The same layout, sample-size and rate rules as a LAB import; a data chunk shorter than its
    // header claims is refused before any frame is read.
    WavLayout layout;
    const auto reader = openWavReader (bytes, &layout);
    if (layout == WavLayout::truncated)
        return fail ("Source WAV samples could not be decoded.");
    if (! isMonoOrStereoWithSamples (reader.get()))
        return fail ("Source must be a mono/stereo WAV.");
    if (! isSupportedWavRate (reader->sampleRate))
        return fail ("Unsupported WAV sample rate.");

    const auto frames = reader->lengthInSamples;
    const double duration = (double) frames / reader->sampleRate;
    // A length of 0 frames gives a duration of 0 and is refused here, so the bin calculation below
    // never divides by zero. The finite test is needed as well, because NaN would pass both range
    // comparisons.
    if (! std::isfinite (duration) || duration < 0.05 || duration > 120.0)
        return fail ("Source duration must be between 0.05 and 120 seconds.");

    // Samples are decoded a block at a time, so the float buffer stays the same size however long
    // the file is.
    constexpr int blockFrames = 4096;
    const int channels = (int) reader->numChannels;
    juce::AudioBuffer<float> buffer (channels, blockFrames);
    std::array<float, 256> peaks {};
    for (juce::int64 start = 0; start < frames; start += blockFrames)
    {
        // The last block is usually shorter: 10000 frames are read as 4096, 4096 and 1808.
        const int count = (int) std::min<juce::int64> (blockFrames, frames - start);
        if (! reader->read (buffer.getArrayOfWritePointers(), channels, start, count))
            return fail ("Source WAV samples could not be decoded.");
        for (int i = 0; i < count; ++i)
        {
            // Multiplying before dividing keeps the integer result exact. With 48000 frames, frame
            // 24000 falls in bin 128 and the last one, 47999, in bin 255; the index cannot reach
            // 256 because start + i stays below frames.
            auto& bin = peaks[(size_t) (((start + i) * 256) / frames)];
            for (int c = 0; c < channels; ++c)
            {
                const float sample = buffer.getSample (c, i);
                if (! std::isfinite (sample))
                    return fail ("Source contains non-finite audio samples.");
                // All channels share one bin, which keeps the largest magnitude: -0.8 on the left
                // and 0.3 on the right leave 0.8, and a float sample of 1.7 counts as 1.0.
                bin = std::max (bin, std::min (std::abs (sample), 1.0f));
            }
        }
    }

    GenerationSource source;
    source.title = file.getFileName();
    // The hash covers the whole file, header included, so the same audio under a different header
    // is a different source.
    source.sha256 = juce::String (sha256Hex (bytes.getData(), bytes.getSize()));
    source.file = file;
    source.duration = duration;
    source.peaks = peaks;
    source.valid = true;
    // The bytes are moved out last because the hash above still needs them. On a failure bytesOut
    // is left untouched.
    if (bytesOut != nullptr)
        *bytesOut = std::move (bytes);
    return Outcome<GenerationSource>::success (std::move (source));
}

juce::Result reverifySource (GenerationSource& source, juce::MemoryBlock* bytes)
{
    // Without a well-formed hash there is nothing to compare with, so the file is not even read.
    auto analysed = isContentId (source.sha256) ? analyseSourceWav (source.file, bytes)
                                                : Outcome<GenerationSource>::failure ({});
    if (analysed.failed() || analysed.value().sha256 != source.sha256)
    {
        source.valid = false;
        return juce::Result::fail ("The selected source changed or became unavailable. Choose it again.");
    }
    // The new analysis knows only the file, so the Library fields of the earlier choice are
    // carried over. An empty title is the exception: the file name then stands in for it.
    auto fresh = std::move (analysed).value();
    fresh.artifactId = source.artifactId;
    fresh.sampleClass = source.sampleClass;
    fresh.modelId = source.modelId;
    if (source.title.isNotEmpty())
        fresh.title = source.title;
    source = fresh;
    return juce::Result::ok();
}
} // namespace marrowick
