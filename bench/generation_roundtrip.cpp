// bench-deps: qv_session qv_standin qv_testsupport
// Generation round trip: a 1-second sound from the stand-in engine, from the generate command to a
// verified file in the sound cache, through the whole session (queue, submission, polling, metadata,
// download, verification). The engine's own share is measured beside it by doing the same engine work
// straight over a plain client: submitting the same kind of job, asking for its state without pause,
// then fetching the sound's record and its audio. The client's share of the latency (polling interval,
// checks, saves, the cache write) is the difference. Medians of 50.
#include "session/GenerationRequest.h"
#include "session/SoundCache.h"
#include "StandinSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace
{
using marrowick::SessionView;

constexpr int rounds = 50;

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_GenerationRoundTrip (benchmark::State& state)
{
    benchsupport::StandinSession s;
    if (! s.ready (state))
        return;
    auto& rig = s.rig;
    auto& engine = s.engine;
    const auto& stateFolder = s.stateFolder;

    std::vector<double> sessionMs, engineMs;
    juce::String lastJob;
    for (auto _ : state)
    {
        for (int i = 0; i < rounds; ++i)
        {
            const juce::String prompt = "round trip kick " + juce::String (i);
            const auto started = juce::Time::getMillisecondCounterHiRes();
            rig.session->generate (prompt, 1.0, 1, {});
            const bool done = rig.waitForView ([&] (const SessionView& v) {
                return v.jobId.isNotEmpty() && v.jobId != lastJob && v.jobState == "succeeded" && ! v.jobActive
                       && v.braxelResults.size() == 1 && v.braxelResults[0].cached;
            }, 30000);
            const auto finished = juce::Time::getMillisecondCounterHiRes();
            // Only a finished round has a result to look at.
            if (! done)
            {
                state.SkipWithError ("a generation did not finish within 30 s");
                return;
            }
            lastJob = rig.views.back().jobId;
            const auto& item = rig.views.back().braxelResults.front();
            if (marrowick::verifyCachedAudio (marrowick::soundCacheFile (stateFolder, item.artifactId), item.artifactId).failed())
            {
                state.SkipWithError ("a generation did not reach the cache");
                return;
            }
            sessionMs.push_back (finished - started);
        }

        // The engine alone: submit, ask for the state at once, again and again, then fetch what the
        // session fetches for its result, over a plain client.
        qvtest::EngineClient direct (engine.record());
        direct.lease();
        for (int i = 0; i < rounds; ++i)
        {
            const auto request = marrowick::buildGenerationRequest ("engine only kick " + juce::String (i), 1.0, 1, {},
                                                                    juce::Uuid().toString()).value();
            const auto started = juce::Time::getMillisecondCounterHiRes();
            const auto submitted = direct.post ("/v1/jobs", juce::JSON::toString (request, true).toStdString());
            const auto jobId = qvtest::EngineClient::json (submitted)["jobId"].toString().toStdString();
            juce::var status;
            for (;;)
            {
                status = qvtest::EngineClient::json (direct.get ("/v1/jobs/" + jobId));
                const auto jobState = status["state"].toString();
                if (jobState != "queued" && jobState != "running")
                    break;
            }
            const auto* artifacts = status["artifacts"].getArray();
            if (artifacts == nullptr || artifacts->size() != 1)
            {
                state.SkipWithError ("the engine's job ended without its sound");
                return;
            }
            const auto artifactPath = "/v1/artifacts/" + (*artifacts)[0].toString().toStdString();
            const auto record = direct.get (artifactPath);
            const auto audio = direct.get (artifactPath + "/audio");
            if (! record || record->status != 200 || ! audio || audio->status != 200 || audio->body.empty())
            {
                state.SkipWithError ("the engine did not serve the sound");
                return;
            }
            engineMs.push_back (juce::Time::getMillisecondCounterHiRes() - started);
        }
    }

    const auto sessionMedian = median (sessionMs);
    const auto engineMedian = median (engineMs);
    state.counters["session_median_ms"] = sessionMedian;
    state.counters["engine_median_ms"] = engineMedian;
    state.counters["client_share_ms"] = sessionMedian - engineMedian;
    std::printf ("generation round trip (1 s sound, median of %d): session %.1f ms, engine alone %.1f ms, client share %.1f ms, ratio %.2f\n",
                 rounds, sessionMedian, engineMedian, sessionMedian - engineMedian, engineMedian > 0 ? sessionMedian / engineMedian : 0.0);
    rig.session.reset();
}
} // namespace

BENCHMARK (BM_GenerationRoundTrip)->Iterations (1)->Unit (benchmark::kMillisecond);
