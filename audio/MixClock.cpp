#include "audio/MixClock.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace marrowick::lab
{

MixClock::MixClock (int stripThreads) : workers (stripThreads) {}

MixClock::~MixClock()
{
    // A strip that ran late may still be rendering into the current snapshot's buffers.
    while (! workers.quiet())
        std::this_thread::yield();
    drainRetired();
    delete pending.exchange (nullptr);
    delete current;
}

void MixClock::setSnapshot (std::shared_ptr<const MixSnapshot> snapshot)
{
    if (snapshot != nullptr)
    {
        snapshotLength.store (snapshot->lengthFrames);
        snapshotRate.store (snapshot->sampleRate);
        auto holder = std::make_unique<Holder>();
        if (snapshot->graph && snapshot->strips.size() >= 2 && snapshot->strips.size() <= 0xffff && workers.threads() > 1)
        {
            workers.start();
            if (workers.workerCount() > 0)
                holder->strips = std::make_unique<StripChunk> (*snapshot, stripSpanFrames);
        }
        holder->snapshot = std::move (snapshot);
        // A snapshot handed over earlier and never adopted is replaced and freed here.
        delete pending.exchange (holder.release(), std::memory_order_acq_rel);
    }
    drainRetired();
}

void MixClock::drainRetired()
{
    const auto scope = retiredFifo.read (retiredFifo.getNumReady());
    for (int i = 0; i < scope.blockSize1; ++i)
        delete retired[(size_t) (scope.startIndex1 + i)];
    for (int i = 0; i < scope.blockSize2; ++i)
        delete retired[(size_t) (scope.startIndex2 + i)];
}

void MixClock::retire (Holder* holder) noexcept
{
    if (holder == nullptr)
        return;
    const auto scope = retiredFifo.write (1);
    // Adoption waits while the queue is full, so there is always room here.
    jassert (scope.blockSize1 + scope.blockSize2 == 1);
    retired[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = holder;
}

void MixClock::seekTo (int64_t frame)
{
    positionFrames.store (std::max<int64_t> (0, frame));
}

void MixClock::play()
{
    LoopRange loop;
    const bool looped = readLoop (loop) && loop.on;
    if (looped)
    {
        if (positionFrames.load() >= loop.end)
            seekTo (loop.start);
    }
    else if (positionFrames.load() >= snapshotLength.load())
    {
        seekTo (0);
    }
    resetRequested.store (true);
    playing.store (snapshotLength.load() > 0 || looped);
}

void MixClock::stop() { playing.store (false); }

void MixClock::seek (int64_t frame)
{
    seekTo (frame);
    resetRequested.store (true);
}

void MixClock::stopAndRewind()
{
    playing.store (false);
    seekTo (0);
    resetRequested.store (true);
}

void MixClock::setLoop (int64_t start, int64_t end, bool enabled)
{
    writeLoop ({ start, end, enabled && end > start && start >= 0 });
}

bool MixClock::loopOn() const
{
    LoopRange loop;
    return readLoop (loop) && loop.on;
}

void MixClock::writeLoop (const LoopRange& range)
{
    // Single writer (the message thread): an odd version marks a write in progress.
    const auto version = loopVersion.load (std::memory_order_relaxed);
    loopVersion.store (version + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    loopEnabled.store (false, std::memory_order_relaxed);
    loopStart.store (range.start, std::memory_order_relaxed);
    loopEnd.store (range.end, std::memory_order_relaxed);
    loopEnabled.store (range.on, std::memory_order_relaxed);
    loopVersion.store (version + 2, std::memory_order_release);
}

bool MixClock::readLoop (LoopRange& range) const noexcept
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const auto before = loopVersion.load (std::memory_order_acquire);
        range.on = loopEnabled.load (std::memory_order_relaxed);
        range.start = loopStart.load (std::memory_order_relaxed);
        range.end = loopEnd.load (std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_acquire);
        if ((before & 1u) == 0 && loopVersion.load (std::memory_order_relaxed) == before)
            return true;
    }
    return false;  // the writer kept changing it
}

MixClock::LoopRange MixClock::callbackLoop() noexcept
{
    // Dropping the loop for one callback would let the playhead run past its end and out of it for
    // good, so a busy writer leaves the previous range in force instead.
    if (LoopRange range; readLoop (range))
        lastLoop = range;
    return lastLoop;
}

void MixClock::renderMix (int64_t pos, float* left, float* right, int32_t n, StripWorkers::Clock::duration maxWait, bool& reset) noexcept
{
    const auto& snapshot = *current->snapshot;
    if (current->strips == nullptr)
    {
        if (std::exchange (reset, false))
            snapshot.reset();
        snapshot.render (pos, left, right, n, &meters);
        return;
    }
    for (int32_t done = 0; done < n; done += stripSpanFrames)
    {
        const int32_t m = std::min (stripSpanFrames, n - done);
        // A reset of every strip costs many blocks' render: shared out with the first span's strips.
        const auto missing = workers.render (*current->strips, pos + done, m, left + done, left == right ? left + done : right + done,
                                             &meters, std::exchange (reset, false), maxWait);
        if (missing > 0)
            late.fetch_add ((int64_t) missing, std::memory_order_relaxed);
    }
}

void MixClock::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // While a strip that ran late is still being rendered, the snapshot it belongs to stays (its
    // buffers are in use, and the next snapshot shares its effects), and so do their states.
    const bool stripsQuiet = workers.quiet();
    Holder* replaced = nullptr;
    if (pending.load (std::memory_order_acquire) != nullptr && retiredFifo.getFreeSpace() >= 1 && stripsQuiet)
    {
        if (auto* adopted = pending.exchange (nullptr, std::memory_order_acq_rel))
        {
            replaced = current;
            current = adopted;
        }
    }

    auto* buffer = info.buffer;
    const int numSamples = info.numSamples;
    if (playing.load() && current != nullptr && buffer->getNumChannels() >= 1 && numSamples > 0)
    {
        const auto& snapshot = *current->snapshot;
        // One read gives where to play from, seek or not; a seek landing after it is kept by the
        // compare-exchange below and played from the next callback, never twice.
        const int64_t from = positionFrames.load();
        if (playheadProbe != nullptr)
            playheadProbe (playheadProbeContext);
        int64_t pos = from;
        bool reset = (! snapshot.graph || stripsQuiet) && resetRequested.exchange (false) && snapshot.graph;
        const double budget = (double) numSamples / (double) std::max (1, snapshot.sampleRate);
        const auto maxWait = std::chrono::duration_cast<StripWorkers::Clock::duration> (
            std::chrono::duration<double> (budget * stripWaitShare.load (std::memory_order_relaxed)));

        float* left = buffer->getWritePointer (0, info.startSample);
        float* right = buffer->getNumChannels() >= 2 ? buffer->getWritePointer (1, info.startSample) : left;

        // The fade leads out of the mix the listener was hearing, so only a callback right after a
        // playing one has an old mix to fade from.
        const MixSnapshot* old = replaced != nullptr && previousPlayed ? replaced->snapshot.get() : nullptr;
        const int xfade = (old != nullptr && old != &snapshot && ! old->graph && ! snapshot.graph) ? std::min (numSamples, crossfadeFrames) : 0;

        const LoopRange loop = callbackLoop();
        const bool looping = loop.on && loop.end > loop.start && pos < loop.end;

        for (int done = 0; done < numSamples;)
        {
            int n = numSamples - done;
            if (looping && pos + n > loop.end)
                n = (int) (loop.end - pos);
            if (n <= 0)
                break;  // cannot happen with a consistent range; never spin
            renderMix (pos, left + done, right + done, n, maxWait, reset);
            if (done < xfade)
            {
                const int m = std::min (xfade - done, n);
                old->render (pos, scratchLeft.data() + done, right == left ? scratchLeft.data() + done : scratchRight.data() + done, m, nullptr);
            }
            done += n;
            pos += n;
            if (looping && pos >= loop.end)
                pos = loop.start;
        }

        if (reset)
            snapshot.reset();  // nothing rendered; never happens with a consistent loop range

        for (int k = 0; k < xfade; ++k)
        {
            const float w = 1.0f - ((float) k + 0.5f) / (float) xfade;
            left[k] += (scratchLeft[(size_t) k] - left[k]) * w;
            if (right != left)
                right[k] += (scratchRight[(size_t) k] - right[k]) * w;
        }

        for (int ch = 2; ch < buffer->getNumChannels(); ++ch)
            buffer->clear (ch, info.startSample, numSamples);

        // A seek to the very frame this callback started from has been played by it, so the
        // exchange succeeding then is right too.
        int64_t expected = from;
        positionFrames.compare_exchange_strong (expected, pos);
        retire (replaced);
        previousPlayed = true;
        if (! looping && pos >= snapshot.lengthFrames)
            playing.store (false);
        return;
    }

    info.clearActiveBufferRegion();
    retire (replaced);
    previousPlayed = false;
}

} // namespace marrowick::lab
