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
    std::array<Holder*, retiredCapacity + 1> retired {};
    juce::AbstractFifo retiredFifo { retiredCapacity + 1 };  // holds one fewer than its size
    std::atomic<int64_t> positionFrames { 0 };
    std::atomic<int64_t> pendingSeek { -1 };
    std::atomic<int64_t> snapshotLength { 0 };
    std::atomic<bool> playing { false };
    std::atomic<int32_t> snapshotRate { 44100 };
    std::atomic<uint32_t> loopVersion { 0 };
    std::atomic<int64_t> loopStart { 0 };
    std::atomic<int64_t> loopEnd { 0 };
    std::atomic<bool> loopEnabled { false };
    std::atomic<bool> resetRequested { false };
    MixMeters meters {};
    std::array<float, crossfadeFrames> scratchLeft {};
    std::array<float, crossfadeFrames> scratchRight {};
};

} // namespace marrowick::lab
