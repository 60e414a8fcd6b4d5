/*
 * Renders one clip's range with its pitch and time settings into a WAV file named by a key made
 * from source and settings, and reuses that file when it is already there. On a cache miss
 * renderClipPitchTime decodes the source, processes it, reverses it if asked and commits the
 * result through a temporary file. adoptPitchTimeRender then copies the outcome into the clip's
 * settings, and makePitchTimeAsset turns those settings into an asset record. A failure comes back
 * as a render with ok false and an error sentence.
 */
#include "audio/ClipPitchTime.h"

#include "core/AtomicWrite.h"
#include "core/ContentId.h"
#include "core/FileHelpers.h"
#include "core/WavChecks.h"
#include "platform/PathRules.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
constexpr int blockFrames = 65536;

juce::String randomHex (int characters)
{
    return juce::Uuid().toString().substring (0, characters);
}

double millisecondsSince (double startMs)
{
    return juce::Time::getMillisecondCounterHiRes() - startMs;
}

// Neither flag set means a plain miss; present without usable marks a file to be set aside. The
// other fields hold good only when usable is set, since a scan that stops early leaves a partial
// peak.
struct CacheCheck
{
    bool present = false; // a file stands at the name
    bool usable = false;  // ... and is a WAV of the expected shape with finite samples
    int64_t frames = 0;
    int32_t channels = 0;
    float peak = 0.0f;
};

// Reads the header and scans the levels of a cache file: it serves only when it is a WAV file of the
// expected length, rate and channels whose samples are all finite.
CacheCheck checkCacheFile (const juce::File& file, int64_t expectedFrames, int32_t rate, int32_t channels)
{
    CacheCheck check;
    check.present = file.existsAsFile();
    if (! check.present)
        return check;
    auto reader = openWavReader (file);
    // The rate is a double, and the cast alone would let 44100.5 pass as 44100; the comparison
    // with its floor refuses it.
    if (reader == nullptr || reader->lengthInSamples != expectedFrames || (int32_t) reader->sampleRate != rate
        || reader->sampleRate != std::floor (reader->sampleRate) || (int32_t) reader->numChannels != channels)
        return check;
    juce::AudioBuffer<float> buffer (channels, blockFrames);
    for (int64_t start = 0; start < expectedFrames; start += blockFrames)
    {
        const int count = (int) std::min<int64_t> (blockFrames, expectedFrames - start);
        if (! reader->read (&buffer, 0, count, start, true, true))
            return check;
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < count; ++i)
            {
                const float sample = buffer.getSample (c, i);
                if (! std::isfinite (sample))
                    return check;
                check.peak = std::max (check.peak, std::abs (sample));
            }
    }
    check.usable = true;
    check.frames = expectedFrames;
    check.channels = channels;
    return check;
}

// Writes the channels as a 32-bit float WAV file and reads its header back: true only when the
// file holds exactly the frames, channels and rate written.
bool writeRenderFile (const juce::File& file, int32_t rate, const std::vector<std::vector<float>>& channels)
{
    // The first channel sets the length for all, so the channels must be equally long;
    // renderClipPitchTime checks this before it calls.
    const auto frames = channels.empty() ? (int64_t) 0 : (int64_t) channels.front().size();
    {
        auto stream = std::make_unique<juce::FileOutputStream> (file, 16384);
        if (stream->failedToOpen())
            return false;
        // The writer takes over the stream once it exists, so the plain pointer is kept to ask for
        // the stream's status later. The release comes only after the null check, so a failed
        // creation still deletes the stream.
        auto* raw = stream.get();
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (raw, rate, (unsigned int) channels.size(), 32, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release();
        std::vector<const float*> pointers (channels.size());
        for (int64_t start = 0; start < frames; start += blockFrames)
        {
            const int count = (int) std::min<int64_t> (blockFrames, frames - start);
            for (size_t c = 0; c < channels.size(); ++c)
                pointers[c] = channels[c].data() + start;
            if (! writer->writeFromFloatArrays (pointers.data(), (int) channels.size(), count))
                return false;
        }
        // Buffered bytes may fail only now, on a full disk for example. Leaving the block then
        // closes the file, which the header check below needs.
        if (! writer->flush() || raw->getStatus().failed())
            return false;
    }
    auto reader = openWavReader (file);
    return reader != nullptr && reader->lengthInSamples == frames && (int32_t) reader->sampleRate == rate
           && reader->numChannels == channels.size();
}
} // namespace

PitchTimeRequest clipPitchTimeRequest (const PitchTimeSettings& settings, int32_t outputRate)
{
    PitchTimeRequest request;
    request.semitones = settings.pitchSemitones;
    request.cents = settings.pitchCents;
    request.timeRatio = settings.timeRatio;
    request.outputRate = outputRate;
    // Any length of 0 or less becomes -1, so two settings without a target give the same request
    // and hence the same key.
    request.targetFrames = settings.targetFrames > 0 ? settings.targetFrames : -1;
    request.quality = 0;
    request.tonalityLimit = 0.0;
    request.seed = clipPitchTimeSeed;
    return request;
}

PitchTimeLimits clipPitchTimeLimits()
{
    return {};
}

// Reverse is not part of the request, as it is applied after processing; the suffix keeps forward
// and reversed renders of one range in separate files. The source goes in by content hash, so its
// path does not affect the key.
juce::String clipPitchTimeCacheKey (const Asset& asset, int64_t sourceIn, int64_t sourceOut, int32_t outputRate,
                                    const PitchTimeSettings& settings)
{
    const auto request = clipPitchTimeRequest (settings, outputRate);
    return pitchTimeRecipeId (asset.sha256, sourceIn, sourceOut, asset.sampleRate, asset.channels, request)
           + (settings.reverse ? "-rev" : "");
}

juce::File pitchTimeCacheFile (const juce::File& folder, const juce::String& cacheKey)
{
    return folder.getChildFile ("cache").getChildFile ("pt").getChildFile (cacheKey + ".wav");
}

bool isExtremePitchTime (const PitchTimeSettings& settings)
{
    // The bounds themselves are not extreme: 12 semitones pass, while 12 semitones and 1 cent make
    // 12.01 and count. Opposite signs offset each other, so -12 semitones with +50 cents comes to
    // 11.5.
    return settings.timeRatio < 0.75 || settings.timeRatio > 1.5
           || std::abs (settings.pitchSemitones + settings.pitchCents / 100.0) > 12.0;
}

PitchTimeSettings adoptPitchTimeRender (PitchTimeSettings settings, const PitchTimeRender& render)
{
    // Only the result fields change, on a copy. The render's ok is not tested here, so it must be
    // checked before the call.
    settings.cacheKey = render.cacheKey;
    settings.processedSha256 = render.sha256;
    settings.processedFrames = render.frames;
    settings.processedChannels = render.channels;
    return settings;
}

Asset makePitchTimeAsset (const PitchTimeSettings& settings, int32_t projectRate)
{
    Asset asset;
    asset.sha256 = settings.processedSha256;
    asset.path = "cache/pt/" + settings.cacheKey + ".wav";
    asset.kind = "render";
    asset.sourceName = "pitch/time render";
    // The record takes projectRate as the file's rate, so it must equal the outputRate the render
    // was made with.
    asset.sampleRate = projectRate;
    asset.channels = settings.processedChannels;
    asset.frames = settings.processedFrames;
    return asset;
}

PitchTimeRender renderClipPitchTime (const juce::File& packageFolder, const Asset& asset, int64_t sourceIn,
                                     int64_t sourceOut, int32_t outputRate, const PitchTimeSettings& settings,
                                     const std::atomic<bool>* cancelFlag, const juce::File& stagingFolder)
{
    const double startMs = juce::Time::getMillisecondCounterHiRes();
    PitchTimeRender render;
    const auto request = clipPitchTimeRequest (settings, outputRate);
    render.cacheKey = clipPitchTimeCacheKey (asset, sourceIn, sourceOut, outputRate, settings);
    render.file = pitchTimeCacheFile (packageFolder, render.cacheKey);
    render.extreme = isExtremePitchTime (settings);
    const int64_t expected = targetFramesFor (sourceOut - sourceIn, asset.sampleRate, request);

    const auto fail = [&render] (const juce::String& sentence) {
        render.ok = false;
        render.reused = false;
        render.error = sentence;
        return render;
    };

    // A cache hit costs a header read, a level scan and a hash; the source is not decoded.
    const auto cached = checkCacheFile (render.file, expected, outputRate, asset.channels);
    if (cached.usable)
    {
        render.frames = cached.frames;
        render.channels = cached.channels;
        render.peak = cached.peak;
        render.sha256 = sha256OfFile (render.file);
        render.status = "cached";
        // A file that passes the scan but yields no valid hash falls through to a new render, and
        // is not set aside.
        render.ok = render.reused = isContentId (render.sha256);
        if (render.ok)
        {
            render.elapsedMs = millisecondsSince (startMs);
            return render;
        }
    }
    else if (cached.present)
    {
        // A file that can never pass this test would block its key for good: it goes aside under a
        // name no lookup reads, and the key is rendered anew.
        const auto aside = render.file.getSiblingFile (render.file.getFileName() + "." + randomHex (12) + ".damaged");
        // The random part keeps several damaged files of one key apart. If the move fails,
        // setAside stays empty and rendering goes on.
        if (replaceFile (render.file, aside, false))
            render.setAside = aside;
    }
    render.status = {};
    render.sha256 = {};

    // The switch to the stage comes after the lookup, which reads the package's cache; from here
    // render.file names the file to be written.
    if (stagingFolder != juce::File())
        render.file = pitchTimeCacheFile (stagingFolder, render.cacheKey);

    const auto source = packageFolder.getChildFile (asset.path);
    // The key rests on asset.sha256, so a source whose content differs must not be rendered: its
    // result would be stored under a key that belongs to other audio. The hash is tested last
    // because it reads the whole file.
    if (asset.path.isEmpty() || ! platform::isPathInside (source, packageFolder) || ! isContentId (asset.sha256)
        || sha256OfFile (source) != asset.sha256)
        return fail ("The source media is missing or changed on disk; nothing was rendered.");

    auto reader = openWavReader (source);
    // The range is half-open: in a file of 1000 frames, 200 to 1000 is accepted and gives 800
    // frames, while 200 to 1001 or 500 to 500 is refused.
    if (reader == nullptr || sourceIn < 0 || sourceOut > reader->lengthInSamples || sourceIn >= sourceOut)
        return fail ("The clip's source range could not be read.");

    PitchTimeInput input;
    input.sampleRate = asset.sampleRate;
    const int channelCount = (int) reader->numChannels;
    const int64_t length = sourceOut - sourceIn;
    // Inputs the processor would refuse are refused before any buffer is sized for them, with its words.
    const auto limits = clipPitchTimeLimits();
    if (channelCount < 1 || channelCount > limits.maxChannels)
        return fail (pitchTimeErrorName (pitchTimeChannelsUnsupported) + ": channels=" + juce::String (channelCount));
    if (length > limits.maxFrames)
        return fail (pitchTimeErrorName (pitchTimeSourceTooLong) + ": frames=" + juce::String (length));
    // The whole range is held in memory: one minute of stereo at 48000 Hz takes 2,880,000 frames,
    // or 23,040,000 bytes of samples.
    input.channels.assign ((size_t) channelCount, std::vector<float> ((size_t) length));
    std::vector<float*> pointers ((size_t) channelCount);
    for (int64_t done = 0; done < length; done += blockFrames)
    {
        const int count = (int) std::min<int64_t> (blockFrames, length - done);
        for (int c = 0; c < channelCount; ++c)
            pointers[(size_t) c] = input.channels[(size_t) c].data() + done;
        if (! reader->read (pointers.data(), channelCount, sourceIn + done, count))
            return fail ("The source could not be decoded.");
    }
    reader.reset();

    auto processed = processPitchTime (input, request, limits, cancelFlag, {});
    // The input is let go before the output is checked and written, so the two do not stay in
    // memory together.
    input.channels.clear();
    if (! processed.ok())
        return fail (pitchTimeErrorName (processed.code) + ": " + processed.message);

    render.status = processed.mode;
    render.extreme = processed.extreme;
    render.frames = processed.targetFrames;
    render.channels = (int32_t) processed.channels.size();
    for (const auto& channel : processed.channels)
        if ((int64_t) channel.size() != expected)
            return fail ("The pitch/time render has an unexpected length; nothing was used.");
    if (render.frames != expected)
        return fail ("The pitch/time render has an unexpected length; nothing was used.");

    if (settings.reverse)
        for (auto& channel : processed.channels)
            std::reverse (channel.begin(), channel.end());
    render.peak = 0.0f;
    for (const auto& channel : processed.channels)
        for (const float sample : channel)
            render.peak = std::max (render.peak, std::abs (sample));

    const auto folder = render.file.getParentDirectory();
    if (! folder.createDirectory() && ! folder.isDirectory())
        return fail ("The pitch/time cache folder could not be created.");

    AtomicWrite write (render.file); // removes its temporary on every way out
    const auto& temporary = write.temporary();
    if (! writeRenderFile (temporary, outputRate, processed.channels))
    {
        write.discard();
        return fail ("The pitch/time render could not be written (disk full?).");
    }
    processed.channels.clear();

    const auto temporaryHash = sha256OfFile (temporary);
    // Another job may have stored the same render since the lookup; equal content means the new
    // copy can go. The isContentId test keeps two failed hashes from counting as a match.
    if (render.file.existsAsFile() && isContentId (temporaryHash) && sha256OfFile (render.file) == temporaryHash)
    {
        write.discard();
        render.sha256 = temporaryHash;
        render.ok = render.reused = true;
        render.elapsedMs = millisecondsSince (startMs);
        return render;
    }

    if (write.moveOverTarget (false))
    {
        // The file is hashed again in its final place, so the id describes what stands on disk
        // there.
        render.sha256 = sha256OfFile (render.file);
        render.ok = isContentId (render.sha256);
        if (! render.ok)
            return fail ("The pitch/time render could not be verified.");
        render.elapsedMs = millisecondsSince (startMs);
        return render;
    }

    // A failed move does no harm when the same audio already stands at the target, so the two are
    // compared once more.
    if (render.file.existsAsFile() && isContentId (temporaryHash) && sha256OfFile (render.file) == temporaryHash)
    {
        render.sha256 = temporaryHash;
        render.ok = render.reused = true;
        render.elapsedMs = millisecondsSince (startMs);
        return render;
    }
    return fail ("The pitch/time render could not be stored.");
}
} // namespace marrowick::lab
