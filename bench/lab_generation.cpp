// bench-deps: qv_lab qv_session qv_standin qv_testsupport
// From a LAB GENERATE press to its first candidate in the review shelf, on the stand-in engine:
// the LAB's request goes through the session, and every published view feeds the LAB as the
// workbench feeds it, until the shelf holds a candidate. Beside it the engine's own time for the
// same thing: a job submitted over a plain client and asked for its state without pause until it
// lists its first sound. Medians of 20; the ratio is printed.
#include "lab/LabController.h"
#include "session/GenerationRequest.h"
#include "StandinSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace
{
using marrowick::SessionView;
using namespace marrowick::lab;

constexpr int rounds = 20;

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct NoAlerts final : AlertPresenter
{
    void showAlert (const AlertRequest&, std::function<void (int)>) override {}
};

void BM_LabGenerateToFirstCandidate (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI init;
    benchsupport::StandinSession s;
    if (! s.ready (state))
        return;
    auto& rig = s.rig;
    auto& engine = s.engine;
    qvtest::ScopedEnvironment labRoot ("MW_LAB_ROOT", (s.engine.temp / "LAB").getFullPathName().toRawUTF8());

    juce::AudioDeviceManager devices;
    NoAlerts alerts;
    LabController lab (devices, alerts);
    lab.start (false);
    lab.handOff.onRequestGeneration = [&rig] (const juce::String& prompt, double seconds, int variants, const marrowick::GenerationOptions& options) {
        rig.session->generateForLab (prompt, seconds, variants, options);
    };
    SoundFileChecks libraryFiles, resultFiles;
    // What the workbench does with each view it is published.
    const auto feed = [&] (const SessionView& v) {
        lab.setGenerationStatus (labGenerationStatus (v));
        lab.setSourceEntries (libraryFiles.entries (v.libraryItems, SourceItem::librarySound),
                              resultFiles.entries (v.labResults, SourceItem::engineSound));
        return ! lab.labGeneration().shelf().candidates.empty();
    };

    std::vector<double> labMs, engineMs;
    for (auto _ : state)
    {
        for (int i = 0; i < rounds; ++i)
        {
            LabGenerationRequest request;
            request.prompt = "lab kick " + juce::String (i);
            request.durationSec = 1.0;
            request.variants = 1;
            const auto started = juce::Time::getMillisecondCounterHiRes();
            if (! lab.startLabGeneration (request) || ! rig.waitForView (feed, 30000))
            {
                state.SkipWithError ("no candidate reached the shelf within 30 s");
                return;
            }
            labMs.push_back (juce::Time::getMillisecondCounterHiRes() - started);
            // The job ends before the next request.
            rig.waitForView ([&] (const SessionView& v) { feed (v); return ! v.jobActive; }, 30000);
        }

        qvtest::EngineClient direct (engine.record());
        direct.lease();
        for (int i = 0; i < rounds; ++i)
        {
            const auto body = marrowick::buildGenerationRequest ("engine kick " + juce::String (i), 1.0, 1, {}, juce::Uuid().toString()).value();
            const auto started = juce::Time::getMillisecondCounterHiRes();
            const auto submitted = direct.post ("/v1/jobs", juce::JSON::toString (body, true).toStdString());
            const auto jobId = qvtest::EngineClient::json (submitted)["jobId"].toString().toStdString();
            // Until the job lists its sound (or ends without one).
            for (;;)
            {
                const auto status = qvtest::EngineClient::json (direct.get ("/v1/jobs/" + jobId));
                const auto* artifacts = status["artifacts"].getArray();
                const auto jobState = status["state"].toString();
                if ((artifacts != nullptr && ! artifacts->isEmpty()) || (jobState != "queued" && jobState != "running"))
                    break;
            }
            engineMs.push_back (juce::Time::getMillisecondCounterHiRes() - started);
        }
    }

    const auto labMedian = median (labMs), engineMedian = median (engineMs);
    state.counters["lab_median_ms"] = labMedian;
    state.counters["engine_median_ms"] = engineMedian;
    std::printf ("LAB GENERATE to the first candidate (1 s sound, median of %d): LAB %.1f ms, engine alone %.1f ms, ratio %.2f\n", rounds,
                 labMedian, engineMedian, engineMedian > 0 ? labMedian / engineMedian : 0.0);
    lab.close();
    rig.session.reset();
}
} // namespace

BENCHMARK (BM_LabGenerateToFirstCandidate)->Iterations (1)->Unit (benchmark::kMillisecond);
