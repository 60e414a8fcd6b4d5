/*
 * Computes waveform peaks on a background thread and hands them to the message thread.
 * requestThumbnail puts an id on the locked queue, run takes it off and calls computeThumbnail,
 * and a posted message stores the peaks and fires the ready callback. The results and requested
 * sets are touched on the message thread alone and need no lock; the queue is the part both
 * threads share. readWavPeaks is a separate, synchronous reader for files outside the cache.
 */
#include "braxel/WaveformCache.h"

#include "braxel/PeakBins.h"
#include "core/ContentId.h"
#include "core/Sha256.h"
#include "core/WavChecks.h"
#include "engine/ClientFolders.h"
#include "session/SoundCache.h"
#include "platform/DurableFiles.h"

#include <cmath>

namespace marrowick
{
WaveformCache::WaveformCache (std::function<void()> onReady, const juce::File& folder)
    : juce::Thread ("Waveform thumbnails"), stateFolder (folder), readyCallback (std::move (onReady))
{
    // The thread starts in the constructor body, when every member that run reads has been
    // initialised.
    startThread();
}

WaveformCache::WaveformCache (std::function<void()> onReady)
    : juce::Thread ("Waveform thumbnails"), findStateFolder (clientStateDirectory), readyCallback (std::move (onReady))
{
    startThread();
}

WaveformCache::~WaveformCache()
{
    // Results already posted may arrive after this object is gone. They hold their own share of
    // the flag and stop on seeing false, before touching any member.
    alive->store (false);
    signalThreadShouldExit();
    notify();
    stopThread (10000);
}

void WaveformCache::requestThumbnail (const juce::String& id)
{
    // The insert comes last because it has an effect: an id is marked as requested only if it is
    // well formed and has no result yet, and a repeated one ends here.
    if (! isContentId (id) || results.count (id) != 0 || ! requested.insert (id).second)
        return;
    {
        const juce::ScopedLock lock (queueLock);
        queue.push_back (id);
    }
    notify();
}

const std::vector<float>* WaveformCache::findThumbnail (const juce::String& id) const
{
    const auto found = results.find (id);
    // Entries of a std::map do not move when others are added, so the pointer stays valid as long
    // as the cache, which never erases a result.
    return found != results.end() ? &found->second : nullptr;
}

void WaveformCache::dropRequest (const juce::String& id)
{
    if (results.count (id) == 0)
        requested.erase (id);
}

std::vector<float> WaveformCache::computeThumbnail (const juce::File& folder, const juce::String& id,
                                                    const std::function<bool()>& abandon)
{
    if (folder == juce::File() || ! isContentId (id))
        return {};
    const auto file = soundCacheFile (folder, id);
    // The bytes are read once: the overview is drawn from exactly the bytes whose hash was checked,
    // so a file replaced between the check and the reading cannot slip through. Only a regular file
    // within the limit is read; a pipe or device there would hold up the thumbnail thread.
    juce::MemoryBlock bytes;
    if (! platform::readWholeFile (file, bytes, maxSoundFileBytes))
        return {};
    if (juce::String (sha256Hex (bytes.getData(), bytes.getSize())) != id)
        return {};
    auto reader = openWavReader (bytes);
    // Beyond being readable, the sound must be mono or stereo and last at most 120 seconds:
    // 5,760,000 samples at 48 kHz pass, one more does not.
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->sampleRate <= 0.0
        || (reader->numChannels != 1 && reader->numChannels != 2)
        || (double) reader->lengthInSamples > 120.0 * reader->sampleRate)
        return {};

    const juce::int64 n = reader->lengthInSamples;
    constexpr int block = 4096;
    juce::AudioBuffer<float> buffer (2, block);
    std::vector<float> peaks ((size_t) thumbnailPeakCount, 0.0f);
    for (int bin = 0; bin < thumbnailPeakCount; ++bin)
    {
        // Asked once per bin, so that a closing cache does not have to wait for a whole file.
        if (abandon && abandon())
            return {};
        float peak = 0.0f;
        const auto end = peakBinStart (bin + 1, n, thumbnailPeakCount);
        for (auto at = peakBinStart (bin, n, thumbnailPeakCount); at < end;)
        {
            // A bin may be longer than the buffer: 120 seconds at 48 kHz gives 80,000 samples a
            // bin, read as 19 full blocks and one of 2,176.
            const int count = (int) std::min<juce::int64> (block, end - at);
            // A failed read ends this bin only, which keeps the peak found so far.
            if (! reader->read (&buffer, 0, count, at, true, true))
                break;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < count; ++i)
                    if (const float v = buffer.getSample (c, i); std::isfinite (v))
                        peak = std::max (peak, std::abs (v));
            at += count;
        }
        peaks[(size_t) bin] = std::min (peak, 1.0f);
    }
    return peaks;
}

void WaveformCache::run()
{
    while (! threadShouldExit())
    {
        juce::String id;
        {
            const juce::ScopedLock lock (queueLock);
            if (! queue.empty())
            {
                id = queue.front();
                queue.pop_front();
            }
            else
            {
                // Under the lock, so a round counted after a request has looked at that request.
                ++idleRoundCount;
            }
        }
        // An empty id can only mean an empty queue, since requestThumbnail lets through nothing
        // but well-formed ids. The wait ends early when notify is called.
        if (id.isEmpty())
        {
            wait (100);
            continue;
        }
        // On a first run the folder exists only once the session has made the connection; until it
        // is found each request looks again.
        if (stateFolder == juce::File() && findStateFolder)
            stateFolder = findStateFolder();
        auto peaks = computeThumbnail (stateFolder, id, [this] { return threadShouldExit(); });
        // Failure is silent: nothing is posted and the id stays marked as requested, so it is
        // tried again only after dropRequest.
        if (peaks.empty())
            continue;
        juce::MessageManager::callAsync ([this, flag = alive, id, peaks = std::move (peaks)]() mutable {
            if (! flag->load())
                return;
            results[id] = std::move (peaks);
            if (readyCallback)
                readyCallback();
        });
    }
}

std::vector<float> readWavPeaks (const juce::File& file, int count)
{
    std::vector<float> peaks ((size_t) juce::jmax (0, count), 0.0f);
    auto reader = openWavReader (file);
    if (reader == nullptr || reader->lengthInSamples <= 0 || count <= 0)
        return peaks;
    const juce::int64 n = reader->lengthInSamples;
    // Channels after the second are ignored. Unlike computeThumbnail, this reader checks neither a
    // hash nor a length limit.
    const int channels = (int) juce::jmin (2u, reader->numChannels);
    for (int i = 0; i < count; ++i)
    {
        const auto from = peakBinStart (i, n, count);
        const auto to = peakBinStart (i + 1, n, count);
        juce::Range<float> levels[2];
        // With more bins than samples some bins are empty and stay at 0: 3 samples in 6 bins fill
        // only bins 1, 3 and 5.
        if (to <= from)
            continue;
        reader->readMaxLevels (from, to - from, levels, channels);
        float peak = 0.0f;
        // The lowest level counts by its size, so a range from -0.8 to 0.3 gives a peak of 0.8.
        for (int c = 0; c < channels; ++c)
            peak = std::max ({ peak, levels[c].getEnd(), -levels[c].getStart() });
        peaks[(size_t) i] = std::min (peak, 1.0f);
    }
    return peaks;
}
} // namespace marrowick
