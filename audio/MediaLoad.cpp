/*
 * Turns a project's asset record into audio at the project rate, with a peak per block. The checks
 * run from path to hash, header, recorded format and samples, and the first that fails ends the
 * load with a status and a sentence. Only audio that passed them is converted, measured and handed
 * out as a shared, read-only object.
 */
#include "audio/MediaLoad.h"

#include "audio/Resampler.h"
#include "core/WavChecks.h"
#include "core/ContentId.h"
#include "core/FrameArithmetic.h"
#include "platform/PathRules.h"

namespace marrowick::lab
{
namespace
{
DecodeResult failure (int32_t status, const juce::String& message)
{
    DecodeResult result;
    result.status = status;
    result.message = message;
    return result;
}

std::vector<float> peaksOf (const juce::AudioBuffer<float>& audio, int64_t frames)
{
    // Rounds up so a partial last block gets its own peak: 600 frames give 3 blocks, the last
    // covering 88 frames. All channels share the entries, and the buffer must hold at least the
    // given number of frames.
    std::vector<float> peaks ((size_t) ((frames + DecodedAsset::framesPerPeak - 1) / DecodedAsset::framesPerPeak), 0.0f);
    for (int c = 0; c < audio.getNumChannels(); ++c)
    {
        const float* samples = audio.getReadPointer (c);
        for (int64_t f = 0; f < frames; ++f)
        {
            auto& peak = peaks[(size_t) (f / DecodedAsset::framesPerPeak)];
            peak = std::max (peak, std::abs (samples[f]));
        }
    }
    return peaks;
}
} // namespace

DecodeResult loadProjectMedia (const juce::File& projectFolder, const Asset& asset, int projectSampleRate)
{
    const auto label = asset.sourceName.isNotEmpty() ? asset.sourceName : asset.path;
    // getChildFile follows ".." and takes an absolute path as it is, so the result can lie outside
    // the folder until it is checked.
    const auto file = projectFolder.getChildFile (asset.path);
    // A record's path names a file inside the project; anything reaching outside is not its media.
    if (asset.path.isEmpty() || ! platform::isPathInside (file, projectFolder) || ! file.existsAsFile())
        return failure (DecodeResult::fileMissing, "Missing media: " + label);
    // Comes before decoding, so a replaced file is reported as changed and not as undecodable.
    if (sha256OfFile (file) != asset.sha256)
        return failure (DecodeResult::hashMismatch, "Media changed on disk (hash mismatch): " + label);

    // A data chunk shorter than its header claims is refused before a buffer is sized from the claim.
    WavLayout layout;
    auto reader = openWavReader (file, &layout);
    if (layout == WavLayout::truncated)
        return failure (DecodeResult::failed, "Media could not be decoded: " + asset.sourceName);
    // The reader is not tested for null here; the code below relies on acceptWav returning a
    // sentence for one.
    const auto sentence = acceptWav (reader.get());
    if (sentence.isNotEmpty())
        return failure (DecodeResult::failed, sentence);
    // From here on the record's channels, rate and frames size the buffers and bound the reads, so
    // they must equal the file's own.
    if ((int64_t) reader->sampleRate != asset.sampleRate || (int64_t) reader->numChannels != asset.channels
        || reader->lengthInSamples != asset.frames)
        return failure (DecodeResult::failed, "Media does not match its project description: " + asset.sourceName);

    juce::AudioBuffer<float> decoded;
    if (! readWholeWav (*reader, decoded))
        return failure (DecodeResult::failed, "Media could not be decoded: " + asset.sourceName);
    if (! allSamplesFinite (decoded, decoded.getNumSamples()))
        return failure (DecodeResult::failed, "Media contains non-finite samples.");

    auto result = std::make_shared<DecodedAsset>();
    result->sha256 = asset.sha256;
    result->channels = asset.channels;
    result->sampleRate = projectSampleRate;
    result->frames = convertFrames (asset.frames, asset.sampleRate, projectSampleRate);
    if (asset.sampleRate == projectSampleRate)
    {
        result->audio = std::move (decoded);
    }
    else
    {
        // AudioBuffer counts samples in an int, and conversion to a higher rate can push the
        // length past it.
        if (result->frames > std::numeric_limits<int>::max())
            return failure (DecodeResult::failed, "Media could not be decoded: " + asset.sourceName);
        result->audio.setSize (asset.channels, (int) result->frames);
        for (int c = 0; c < asset.channels; ++c)
            resample (decoded.getReadPointer (c), asset.frames, asset.sampleRate, result->audio.getWritePointer (c),
                      result->frames, projectSampleRate);
    }
    // Taken after conversion, so each block spans 256 frames at the project rate, not at the
    // file's.
    result->peaks = peaksOf (result->audio, result->frames);

    DecodeResult loaded;
    loaded.status = DecodeResult::loaded;
    loaded.asset = std::move (result);
    return loaded;
}
} // namespace marrowick::lab
