/*
 * Looks up finished reverb envelopes by key and has missing ones rendered in the background. The
 * job thread touches only the arrived list, under its lock; everything else in the state belongs
 * to the message thread. A finished render is stored, the oldest may be dropped, the newest wanted
 * settings start next, and then onReady tells the owner to ask again.
 */
#include "lab/effects/DecayEnvelopeCache.h"

#include "audio/effects/ReverbDecayEnvelope.h"
#include "lab/effects/EffectPlotMath.h"

#include <juce_events/juce_events.h>

#include <mutex>

namespace marrowick::lab
{
namespace
{
constexpr double envelopeSeconds = 6.0;
// decayMarkerSeconds counts 0.02 s per entry, the same 20 ms, so the two must change together.
constexpr double windowMs = 20.0;
constexpr size_t keptEnvelopes = 16;
} // namespace

// Shared so that a running job and its posted message can outlive the cache; alive tells them that
// the owner is gone.
struct DecayEnvelopeCache::State : std::enable_shared_from_this<State>
{
    explicit State (BackgroundRunner& r) : runner (r) {}

    BackgroundRunner& runner;
    bool alive = true;
    std::map<juce::String, std::vector<float>> envelopes;
    std::vector<juce::String> order;  // oldest first
    // The keys of the envelope in shown, of the latest request and of the render in flight; an
    // empty runningKey means that none runs.
    juce::String shownKey, wantedKey, runningKey;
    std::vector<float> wantedParameters;
    int wantedRate = 0;
    // A copy, so dropping the map entry does not disturb the reference handed to the plot.
    std::vector<float> shown;
    std::function<void()>* onReady = nullptr;
    int renders = 0;
    // Renders the job thread finished, until the message thread takes them: by the posted message,
    // or earlier by takeFinished().
    std::mutex arrivedLock;
    std::vector<std::pair<juce::String, std::vector<float>>> arrived;

    void startWanted()
    {
        // Also called after each finished render, when the wanted envelope may already be there
        // and nothing should start.
        if (runningKey.isNotEmpty() || wantedKey.isEmpty() || envelopes.count (wantedKey) != 0)
            return;
        runningKey = wantedKey;
        ++renders;
        auto self = shared_from_this();
        runner.runInBackground ([self, key = wantedKey, parameters = wantedParameters, rate = wantedRate] {
            auto envelope = reverbDecayEnvelope (parameters, (double) rate, envelopeSeconds, windowMs);
            {
                const std::scoped_lock hold (self->arrivedLock);
                self->arrived.emplace_back (key, std::move (envelope));
            }
            // If takeFinished() emptied the list first, this message finds nothing to do.
            juce::MessageManager::callAsync ([self] { self->takeArrived(); });
        });
    }

    void takeArrived()
    {
        std::vector<std::pair<juce::String, std::vector<float>>> taken;
        {
            const std::scoped_lock hold (arrivedLock);
            // Swapped out so that the lock is free while finished() starts another render and
            // calls onReady.
            taken.swap (arrived);
        }
        for (auto& [key, envelope] : taken)
            finished (key, std::move (envelope));
    }

    void finished (const juce::String& key, std::vector<float> envelope)
    {
        // Cleared before startWanted(), which refuses to start while a key is set here.
        runningKey.clear();
        if (! alive)
            return;
        envelopes[key] = std::move (envelope);
        order.push_back (key);
        // The seventeenth envelope pushes out the one that finished first; being looked up again
        // does not make an entry younger.
        if (order.size() > keptEnvelopes)
        {
            envelopes.erase (order.front());
            order.erase (order.begin());
        }
        startWanted();
        if (onReady != nullptr && *onReady)
            (*onReady)();
    }
};

DecayEnvelopeCache::DecayEnvelopeCache (BackgroundRunner& runner) : state (std::make_shared<State> (runner))
{
    state->onReady = &onReady;
}

DecayEnvelopeCache::~DecayEnvelopeCache()
{
    // A render still running finishes into the state it holds and is dropped there.
    state->alive = false;
    state->onReady = nullptr;
}

const std::vector<float>& DecayEnvelopeCache::envelopeFor (const std::vector<float>& parameters, int sampleRate)
{
    auto& s = *state;
    const auto key = decayKey (parameters, sampleRate);
    if (const auto found = s.envelopes.find (key); found != s.envelopes.end())
    {
        if (s.shownKey != key)
        {
            // The shown envelope changes only on a hit, so a render for outdated settings is kept
            // but not displayed.
            s.shownKey = key;
            s.shown = found->second;
        }
        s.wantedKey = key;
        return s.shown;
    }
    if (s.wantedKey != key)
    {
        s.wantedKey = key;
        s.wantedParameters = parameters;
        s.wantedRate = sampleRate;
    }
    s.startWanted();
    return s.shown;
}

bool DecayEnvelopeCache::isCurrent() const
{
    return state->shownKey.isNotEmpty() && state->shownKey == state->wantedKey;
}

void DecayEnvelopeCache::takeFinished()
{
    state->takeArrived();
}

const std::vector<float>& DecayEnvelopeCache::shownEnvelope() const
{
    return state->shown;
}

int DecayEnvelopeCache::renderCount() const
{
    return state->renders;
}
} // namespace marrowick::lab
