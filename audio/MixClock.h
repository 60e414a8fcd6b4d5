#pragma once

#include "audio/MixSnapshot.h"
#include "audio/StripChunk.h"
#include "audio/StripWorkers.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

namespace marrowick::lab
{

// The end of the LAB audio chain: owns the playhead, the transport and the snapshot being played.
// The message thread hands snapshots over with one atomic exchange; the audio thread gives replaced
// ones back through a lock-free queue, so snapshots are only ever freed on the message thread.
// Given more than one strip thread, the strips of a graph snapshot are rendered by a group of worker
// threads together with the audio thread (StripWorkers), started with the first snapshot that has
// strips to share out; the mix is the same samples as MixSnapshot::render gives.
class MixClock final : public juce::AudioSource
{
public:
    static constexpr int retiredCapacity = 64;
    static constexpr int crossfadeFrames = 512;
    // The longest span the strips are shared out for at once; longer callbacks take several, each
    // a whole number of the snapshot's blocks so the blocks fall where MixSnapshot::render puts them.
    static constexpr int32_t stripSpanFrames = 8 * MixSnapshot::blockFrames;
    // How long the audio thread waits for strips other threads hold once it has none left to take,
    // as a share of the callback's duration; a strip not done by then is left out of that callback
    // (a late strip).
    static constexpr double defaultStripWaitShare = 0.75;

    // stripThreads: threads in all that render the strips of a callback, the audio thread's
    // included; 1 renders them on the audio thread alone.
    explicit MixClock (int stripThreads = 1);
    ~MixClock() override;

    // Message thread.
    void setSnapshot (std::shared_ptr<const MixSnapshot> snapshot);
    void drainRetired();
    void play();
    void stop();
    void seek (int64_t frame);
    void stopAndRewind();
    void setLoop (int64_t start, int64_t end, bool enabled);
    int64_t position() const { return positionFrames.load(); }
    bool isPlaying() const { return playing.load(); }
    int64_t lengthFrames() const { return snapshotLength.load(); }
    int32_t sampleRate() const { return snapshotRate.load(); }
    bool loopOn() const;
    float takeMeter (int index) { return takePeak (meters[(size_t) index]); }
    // The peak array the audio thread raises; a reader only exchanges entries with 0 (takePeak).
    MixMeters& peakArray() { return meters; }
    // Strips left out of a callback so far because they were not ready in time.
    int64_t lateStrips() const { return late.load (std::memory_order_relaxed); }
    int stripThreads() const { return workers.threads(); }
    // Any thread: how long the audio thread waits for strips, as a share of a callback's duration.
    void setStripWaitShare (double share) { stripWaitShare.store (std::max (0.0, share)); }

    // Tests only: the worker group, for its counters and probes.
    StripWorkers& stripWorkers() noexcept { return workers; }

    // Tests only: called on the audio thread as soon as a playing callback has read the playhead it
    // plays from, the moment a seek from the message thread can land in. Set while no callback runs.
    using PlayheadProbe = void (*) (void* context);
    void setPlayheadProbe (PlayheadProbe probe, void* context) noexcept
    {
        playheadProbe = probe;
        playheadProbeContext = context;
    }

    // Audio thread.
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    struct Holder
    {
        std::shared_ptr<const MixSnapshot> snapshot;
        std::unique_ptr<StripChunk> strips;  // for a snapshot whose strips are shared out
    };

    struct LoopRange
    {
        int64_t start = 0, end = 0;
        bool on = false;
    };

    // The loop range as one consistent triple; false when a concurrent setLoop kept changing it.
    bool readLoop (LoopRange& range) const noexcept;
    // Audio thread: the range for this callback, or the last one read whole while setLoop is busy.
    LoopRange callbackLoop() noexcept;
    void writeLoop (const LoopRange& range);
    void retire (Holder* holder) noexcept;
    void seekTo (int64_t frame);
    // Renders n frames of the current snapshot from pos, its strips shared out when it has them,
    // resetting its effects first when reset is set (and clearing it).
    void renderMix (int64_t pos, float* left, float* right, int32_t n, StripWorkers::Clock::duration maxWait, bool& reset) noexcept;

    std::atomic<Holder*> pending { nullptr };
    Holder* current = nullptr;  // audio thread only
    LoopRange lastLoop;         // audio thread only: the last range read whole
    bool previousPlayed = false;  // audio thread only: the last callback played the mix
    std::array<Holder*, retiredCapacity + 1> retired {};
    juce::AbstractFifo retiredFifo { retiredCapacity + 1 };  // holds one fewer than its size
    // The playhead: the message thread's seeks store it, and a callback moves it on only when no
    // seek came in while the callback played.
    std::atomic<int64_t> positionFrames { 0 };
    std::atomic<int64_t> snapshotLength { 0 };
    std::atomic<bool> playing { false };
    std::atomic<int32_t> snapshotRate { 44100 };
    std::atomic<uint32_t> loopVersion { 0 };
    std::atomic<int64_t> loopStart { 0 };
    std::atomic<int64_t> loopEnd { 0 };
    std::atomic<bool> loopEnabled { false };
    std::atomic<bool> resetRequested { false };
    PlayheadProbe playheadProbe = nullptr;
    void* playheadProbeContext = nullptr;
    MixMeters meters {};
    std::array<float, crossfadeFrames> scratchLeft {};
    std::array<float, crossfadeFrames> scratchRight {};
    std::atomic<int64_t> late { 0 };
    std::atomic<double> stripWaitShare { defaultStripWaitShare };
    // Last, so it is destroyed first: its threads end before anything they could reach goes.
    StripWorkers workers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixClock)
};

} // namespace marrowick::lab
