#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace marrowick
{
inline constexpr int thumbnailPeakCount = 72;

// Small waveform overviews of the sounds in the local sound cache, computed by the thread
// "Waveform thumbnails" and kept for the cache's life. A sound is named by the SHA-256 of its
// file, which is also the cached file's name; a file whose bytes do not match is never drawn.
// Requests, look-ups and the ready callback belong to the message thread.
class WaveformCache : private juce::Thread
{
public:
    // `stateFolder` is the client state folder whose "cache" holds the sounds.
    WaveformCache (std::function<void()> readyCallback, const juce::File& stateFolder);
    // The client state folder of this machine, looked up on the cache's own thread (it may read the
    // saved connection) until it is known.
    explicit WaveformCache (std::function<void()> readyCallback);
    ~WaveformCache() override;

    // Queues the id once, unless it is not 64 lower-case hexadecimal digits or already known.
    void requestThumbnail (const juce::String& id);
    // The 72 peaks of the id, or none while they are not ready.
    const std::vector<float>* findThumbnail (const juce::String& id) const;
    // Lets a later request try the id again, unless its peaks are already known.
    void dropRequest (const juce::String& id);
    // The id was taken by requestThumbnail and not dropped since.
    bool wasRequested (const juce::String& id) const { return requested.count (id) != 0; }
    // The rounds in which the thread found the queue empty. One counted after a request began
    // after it, so the thread had computed the request and posted its result by then (for tests).
    int idleRounds() const { return idleRoundCount.load(); }

    // The peaks of one cached sound file whose bytes must have `id` as their SHA-256; empty when
    // any check fails or `abandon` answers true between bins. Exposed for tests.
    static std::vector<float> computeThumbnail (const juce::File& stateFolder, const juce::String& id,
                                                const std::function<bool()>& abandon = {});

private:
    void run() override;

    // Set before the thread starts, or found by the thread for the first request that finds it.
    juce::File stateFolder;
    std::function<juce::File()> findStateFolder;
    std::function<void()> readyCallback;
    juce::CriticalSection queueLock;
    std::deque<juce::String> queue;
    std::atomic<int> idleRoundCount { 0 };
    std::map<juce::String, std::vector<float>> results;
    std::set<juce::String> requested;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
};

// `count` peaks of any WAV file: value i is the largest level of either channel over the samples
// floor(n i / count) .. floor(n (i + 1) / count), capped at 1; all zeros when the file cannot be
// read as a WAV or holds no samples.
std::vector<float> readWavPeaks (const juce::File& file, int count);
} // namespace marrowick
