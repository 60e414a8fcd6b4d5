#include "audio/StripWorkers.h"

#include <algorithm>
#include <limits>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace marrowick::lab
{
namespace
{
constexpr uint64_t holderUnit = 1;
constexpr uint64_t nextUnit = uint64_t (1) << 16;

uint32_t jobOf (uint64_t word) noexcept { return (uint32_t) (word >> 32); }
uint32_t nextOf (uint64_t word) noexcept { return (uint32_t) ((word >> 16) & 0xffffu); }
uint32_t holdersOf (uint64_t word) noexcept { return (uint32_t) (word & 0xffffu); }

void pause() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}
} // namespace

StripWorkers::StripWorkers (int threads) : wanted (std::clamp (threads, 1, 0xffff)) {}

StripWorkers::~StripWorkers()
{
    quitting.store (true, std::memory_order_release);
    // One post for each worker: every one of them wakes, or finds its post waiting, and ends.
    if (! workers.empty())
        wake.release ((std::ptrdiff_t) workers.size());
    for (auto& t : workers)
        t.join();
}

int StripWorkers::liveThreads()
{
    return (int) std::max (1u, std::thread::hardware_concurrency());
}

void StripWorkers::start()
{
    if (! workers.empty())
        return;
    for (int i = 1; i < wanted; ++i)
    {
        try
        {
            workers.emplace_back ([this] { workerLoop(); });
        }
        catch (const std::system_error&)
        {
            break;  // fewer workers: the asking thread does the rest
        }
    }
}

void StripWorkers::setProbes (Probe onWorkerClaim, Probe onJobOpened, void* context) noexcept
{
    probeContext.store (context, std::memory_order_relaxed);
    workerProbe.store (onWorkerClaim, std::memory_order_relaxed);
    openProbe.store (onJobOpened, std::memory_order_relaxed);
}

bool StripWorkers::quiet() const noexcept { return holdersOf (claim.load (std::memory_order_acquire)) == 0; }

void StripWorkers::workerLoop()
{
    juce::Thread::setCurrentThreadName (threadName);
    // Tried once per change of the asker's scheduling: a refusal is not asked again each job.
    auto tried = platform::currentThreadScheduling();
    for (;;)
    {
        sleeping.fetch_add (1, std::memory_order_acq_rel);
        wake.acquire();
        if (quitting.load (std::memory_order_acquire))
            return;
        if (const auto asked = askerScheduling.load (std::memory_order_relaxed); asked != tried)
        {
            (void) platform::adoptThreadScheduling (asked);
            tried = asked;
        }
        const auto job = jobOf (claim.load (std::memory_order_acquire));
        byWorkers.fetch_add (claimStrips (job, true), std::memory_order_relaxed);
    }
}

int StripWorkers::claimStrips (uint32_t job, bool worker) noexcept
{
    int rendered = 0;
    uint64_t word = claim.load (std::memory_order_acquire);
    for (;;)
    {
        const auto next = nextOf (word);
        if (jobOf (word) != job || next >= jobStrips.load (std::memory_order_relaxed))
            return rendered;
        // Read before the claim and confirmed by it: a claim of this job succeeds only while the
        // opener has not moved on, and the opener writes a job's description before publishing it.
        auto* chunk = jobChunk.load (std::memory_order_relaxed);
        const auto start = jobStart.load (std::memory_order_relaxed);
        const auto frames = jobFrames.load (std::memory_order_relaxed);
        const auto reset = jobResets.load (std::memory_order_relaxed);
        if (! claim.compare_exchange_weak (word, word + nextUnit + holderUnit, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        if (chunk->hold (next))
        {
            if (worker)
                if (auto probe = workerProbe.load (std::memory_order_relaxed))
                    probe (probeContext.load (std::memory_order_relaxed));
            // A thread that lost time between its claim and here finds the job over: its block
            // is left out already, and rendering it now would only run the strip's effects twice.
            if (jobOf (claim.load (std::memory_order_acquire)) == job)
            {
                chunk->renderHeld (next, job, start, frames, reset);
                ++rendered;
            }
            else
            {
                chunk->letGo (next, reset);
            }
        }
        // Let go of the strip before it counts as settled, so an opener that saw every strip of its
        // job settled finds no holder left but those of late jobs.
        claim.fetch_sub (holderUnit, std::memory_order_acq_rel);
        settle (job);
        word = claim.load (std::memory_order_acquire);
    }
}

void StripWorkers::settle (uint32_t job) noexcept
{
    // A strip of an earlier job that ran late does not count towards the open one.
    uint64_t word = settled.load (std::memory_order_relaxed);
    while (jobOf (word) == job && ! settled.compare_exchange_weak (word, word + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
    {
    }
}

void StripWorkers::wakeWorkers (int count) noexcept
{
    // Posts only for workers that are going to wait, so posts never pile up while workers are busy.
    int asleep = sleeping.load (std::memory_order_acquire);
    while (asleep > 0 && count > 0)
    {
        const int take = std::min (asleep, count);
        if (sleeping.compare_exchange_weak (asleep, asleep - take, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            wake.release (take);
            return;
        }
    }
}

size_t StripWorkers::render (StripChunk& chunk, int64_t start, int32_t frames, float* left, float* right, MixMeters* meters, bool reset,
                             Clock::duration maxWait) noexcept
{
    frames = std::min (frames, chunk.maxFrames());
    if (frames <= 0)
        return 0;
    const auto strips = (uint32_t) std::min<size_t> (chunk.strips(), 0xffff);
    uint32_t job = ++lastJob;
    if (job == 0)
        job = ++lastJob;  // 0 is the job of no strip

    jobChunk.store (&chunk, std::memory_order_relaxed);
    jobStart.store (start, std::memory_order_relaxed);
    jobFrames.store (frames, std::memory_order_relaxed);
    jobStrips.store (strips, std::memory_order_relaxed);
    jobResets.store (reset, std::memory_order_relaxed);
    askerScheduling.store (platform::currentThreadScheduling(), std::memory_order_relaxed);
    settled.store ((uint64_t) job << 32, std::memory_order_relaxed);
    // Publishes the job with its description; late holders of earlier strips stay counted.
    uint64_t word = claim.load (std::memory_order_relaxed);
    while (! claim.compare_exchange_weak (word, ((uint64_t) job << 32) | holdersOf (word), std::memory_order_acq_rel, std::memory_order_relaxed))
    {
    }
    wakeWorkers ((int) strips - 1);
    if (auto probe = openProbe.load (std::memory_order_relaxed))
        probe (probeContext.load (std::memory_order_relaxed));

    claimStrips (job, false);
    // What others hold now was claimed at most one strip's render ago: counted from here, the wait
    // scales with the work, a reset included, and still ends when a worker has stalled.
    const uint64_t allSettled = ((uint64_t) job << 32) | strips;
    const bool bounded = maxWait != Clock::duration::max();
    const auto deadline = bounded ? Clock::now() + maxWait : Clock::time_point::max();
    for (int spins = 0; settled.load (std::memory_order_acquire) != allSettled; ++spins)
    {
        if (spins < 64)
        {
            pause();
            continue;
        }
        if (bounded && Clock::now() >= deadline)
            break;
        std::this_thread::yield();
    }
    return chunk.mixDown (job, left, right, frames, meters, reset);
}
} // namespace marrowick::lab
