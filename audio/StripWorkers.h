#pragma once

#include "audio/StripChunk.h"
#include "platform/ThreadScheduling.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <semaphore>
#include <thread>
#include <vector>

namespace marrowick::lab
{
// A group of worker threads that render the strips of a StripChunk span together with the thread
// that asks for it. Threads claim strips with atomic operations on one job word; the asking thread
// claims as well, then waits for the strips others still hold only by spinning and yielding, for a
// bounded time, and mixes the span without a strip that is not done by then (a late strip). It
// never locks, allocates or blocks, so the audio thread may ask. Workers sleep on a semaphore
// between jobs; the asking thread wakes them with a post that never blocks, and they take on its
// scheduling (a real-time class on the audio thread). A late strip goes on
// rendering into its chunk: until quiet(), that chunk stays alive and is the only one asked for.
class StripWorkers
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr const char* threadName = "Strip worker";

    // Up to `threads` threads in all, the asking one included.
    explicit StripWorkers (int threads);
    ~StripWorkers();

    // Starts the worker threads, once; fewer when the system refuses some. Not on the audio thread.
    void start();
    int workerCount() const noexcept { return (int) workers.size(); }
    int threads() const noexcept { return wanted; }

    // One thread at a time: renders frames (at most chunk.maxFrames()) of the chunk's snapshot from
    // start into left and right, strips shared out, the bus as MixSnapshot::render runs it; with
    // `reset`, every effect is reset first as MixSnapshot::reset does (each strip where it renders).
    // Once the asking thread finds no strip left to claim, it waits at most maxWait for the strips
    // others hold (Clock::duration::max(): as long as they take). Returns the strips left out
    // because they were not done by then or were still held from an earlier job that ran late.
    size_t render (StripChunk& chunk, int64_t start, int32_t frames, float* left, float* right, MixMeters* meters, bool reset,
                   Clock::duration maxWait) noexcept;

    // No thread holds a strip of any job: the chunk last rendered may be freed and its snapshot's
    // effects reset. Only a late strip keeps this false past the end of render().
    bool quiet() const noexcept;

    // Workers waiting for a post that none has been sent for yet.
    int asleep() const noexcept { return sleeping.load (std::memory_order_acquire); }
    // Strips rendered by the workers (not by the asking thread) so far.
    int64_t workerStrips() const noexcept { return byWorkers.load (std::memory_order_relaxed); }

    // Threads worth using for the live mix: every hardware thread, at least one.
    static int liveThreads();

    // Tests only, set while no job runs: called on a worker that has claimed and holds a strip,
    // before it renders it; and on the asking thread once the workers are woken, before it claims.
    using Probe = void (*) (void* context);
    void setProbes (Probe onWorkerClaim, Probe onJobOpened, void* context) noexcept;

private:
    void workerLoop();
    // Claims and renders strips of job `job` until none is left; returns how many this call rendered.
    int claimStrips (uint32_t job, bool worker) noexcept;
    void settle (uint32_t job) noexcept;
    void wakeWorkers (int count) noexcept;

    const int wanted;
    // The job word: job number (high 32 bits), next strip to claim (16 bits) and the threads that
    // hold a claimed strip (low 16 bits). Every change is a read-modify-write, so a claim that
    // succeeds is ordered before everything the opener does after seeing it.
    std::atomic<uint64_t> claim { 0 };
    // The job number (high 32 bits) and how many of its strips are done or sat out.
    std::atomic<uint64_t> settled { 0 };
    // The open job, written before its number is published and read before a claim confirms it.
    std::atomic<StripChunk*> jobChunk { nullptr };
    std::atomic<int64_t> jobStart { 0 };
    std::atomic<int32_t> jobFrames { 0 };
    std::atomic<uint32_t> jobStrips { 0 };
    std::atomic<bool> jobResets { false };
    uint32_t lastJob = 0;  // the asking thread's

    std::counting_semaphore<> wake { 0 };
    std::atomic<int> sleeping { 0 };  // workers that will wait for a post: never more posts than these
    std::atomic<bool> quitting { false };
    std::atomic<int64_t> byWorkers { 0 };
    // The asking thread's scheduling, which the workers take on when they wake: they render its
    // strips and it waits for them, so they must not run behind what it preempts.
    std::atomic<platform::ThreadScheduling> askerScheduling { 0 };
    std::atomic<Probe> workerProbe { nullptr };
    std::atomic<Probe> openProbe { nullptr };
    std::atomic<void*> probeContext { nullptr };
    std::vector<std::thread> workers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StripWorkers)
};
} // namespace marrowick::lab
