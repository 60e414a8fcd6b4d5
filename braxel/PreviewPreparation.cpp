/*
 * Turns a WAV file into samples and peaks ready for playback: the file's properties are checked,
 * the whole file is decoded and scanned, and the samples are converted to the playback rate where
 * that is needed. A check that fails returns early with its text in view.error and no audio. The
 * caller can abandon the work after decoding and before each channel's conversion.
 */
#include "braxel/PreviewPreparation.h"

#include "audio/Resampler.h"
#include "braxel/PeakBins.h"
#include "core/FrameArithmetic.h"
#include "core/WavChecks.h"

#include <cmath>

namespace marrowick
{
namespace
{
bool isPreviewable (const juce::File& file, const juce::AudioFormatReader* reader)
{
    if (reader == nullptr || ! file.getFileExtension().equalsIgnoreCase (".wav"))
        return false;
    if (file.getSize() > maxPreviewFileBytes)
        return false;
    // The limit is compared in samples: at 48000 Hz, 120 seconds allow 5,760,000. A rate that is
    // not a number fails the comparisons and is refused.
    const auto rate = reader->sampleRate;
    return (reader->numChannels == 1 || reader->numChannels == 2) && rate > 0.0 && rate <= maxPreviewSampleRate
           && reader->lengthInSamples > 0 && (double) reader->lengthInSamples <= maxPreviewSeconds * rate;
}
} // namespace

std::vector<float> previewPeaks (const juce::AudioBuffer<float>& audio, bool& finite)
{
    finite = true;
    std::vector<float> peaks ((size_t) previewPeakCount, 0.0f);
    const juce::int64 n = audio.getNumSamples();
    for (int bin = 0; bin < previewPeakCount; ++bin)
    {
        // Neighbouring bins share a boundary, so each sample falls in exactly one bin. A sound
        // shorter than 256 samples leaves some bins empty at 0: with 100 samples, bin 0 covers [0,
        // 0) and bin 2 covers [0, 1).
        const auto from = peakBinStart (bin, n, previewPeakCount);
        const auto to = peakBinStart (bin + 1, n, previewPeakCount);
        float peak = 0.0f;
        for (int c = 0; c < audio.getNumChannels(); ++c)
        {
            const float* samples = audio.getReadPointer (c);
            for (auto i = from; i < to; ++i)
            {
                const float v = samples[i];
                if (! std::isfinite (v))
                    finite = false;
                else
                    peak = std::max (peak, std::abs (v));
            }
        }
        peaks[(size_t) bin] = std::min (peak, 1.0f);
    }
    return peaks;
}

PreparedPreview preparePreview (const juce::File& file, double playbackRate, const std::function<bool()>& abandon)
{
    const auto abandoned = [&] { return abandon && abandon(); };
    PreparedPreview result;
    result.view.name = file.getFileName();
    result.view.file = file;

    // The extension and size are checked before any reader looks at the file.
    std::unique_ptr<juce::AudioFormatReader> reader;
    if (file.getFileExtension().equalsIgnoreCase (".wav") && file.getSize() <= maxPreviewFileBytes)
        reader = openWavReader (file);
    if (! isPreviewable (file, reader.get()))
    {
        result.view.error = previewRejectedText;
        return result;
    }

    auto audio = std::make_unique<juce::AudioBuffer<float>>();
    if (! readWholeWav (*reader, *audio))
    {
        result.view.error = previewUndecodableText;
        return result;
    }
    if (abandoned())
        return {};

    const double fileRate = reader->sampleRate;
    // Taken from the file's own length and rate, so the conversion below does not alter it.
    result.view.duration = (double) reader->lengthInSamples / fileRate;
    bool finite = true;
    result.view.peaks = previewPeaks (*audio, finite);
    if (! finite)
    {
        result.view.error = previewNonFiniteText;
        return result;
    }

    // The checks and peaks above describe exactly the samples that play: nothing reads the file again.
    result.sampleRate = fileRate;
    // The resampler takes whole rates, so a file with a fractional rate keeps its samples and
    // reports its own rate.
    const auto targetRate = (int) std::lround (playbackRate);
    if (targetRate > 0 && (double) targetRate != fileRate && fileRate == std::floor (fileRate))
    {
        const auto frames = convertFrames (audio->getNumSamples(), (int64_t) fileRate, targetRate);
        // An AudioBuffer counts its samples in an int, so a larger frame count must be refused
        // before the cast.
        if (frames <= 0 || frames > std::numeric_limits<int>::max())
        {
            result.view.error = previewUndecodableText;
            return result;
        }
        auto converted = std::make_unique<juce::AudioBuffer<float>> (audio->getNumChannels(), (int) frames);
        for (int c = 0; c < audio->getNumChannels(); ++c)
        {
            if (abandoned())
                return {};
            resample (audio->getReadPointer (c), audio->getNumSamples(), (int) fileRate, converted->getWritePointer (c),
                      frames, targetRate);
        }
        audio = std::move (converted);
        result.sampleRate = targetRate;
    }
    // Set only here, so every earlier return leaves audio null.
    result.audio = std::move (audio);
    return result;
}
} // namespace marrowick
