#pragma once

#include "audio/MixSnapshot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace marrowick::lab
{

// The end of the LAB audio chain: owns the playhead, the transport and the snapshot being played.
// The message thread hands snapshots over with one atomic exchange; the audio thread gives replaced
// ones back through a lock-free queue, so snapshots are only ever freed on the message thread.
class MixClock final : public juce::AudioSource
{
public:
    static constexpr int retiredCapacity = 64;
    static constexpr int crossfadeFrames = 512;

    MixClock() = default;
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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixClock)
};

} // namespace marrowick::lab
