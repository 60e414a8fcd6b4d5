// bench-deps: qv_lab qv_audio qv_model qv_visual
// The effect editor while a tile is dragged: the paint time of each effect's plot at the size of an
// effect window's plot (1000 x 680 window), each step with a parameter moved as a drag moves it,
// against 4 ms a frame. The reverb's plot draws the last finished decay picture (renders run on the
// job thread) and its settings change every step, so it also asks for new renders; "reverb-render"
// is the cost of one such render on the job thread, for comparison. Last, a drag step's cost on the
// audio thread: a block of the effect with new parameters handed over, beside a block without.
#include "audio/effects/EffectNode.h"
#include "audio/effects/ReverbDecayEnvelope.h"
#include "lab/LabJobPool.h"
#include "lab/effects/LabEffectPlot.h"
#include "model/EffectCatalogue.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using namespace marrowick::lab;

// The parameter a drag moves for each type, between two values.
struct Drag
{
    const char* type;
    const char* param;
    float from, to;
};
const Drag drags[] = {
    { "osken", "thresholdDb", -40.0f, -6.0f },   { "stereo-filter", "cutoffHz", 200.0f, 8000.0f },
    { "distortion", "driveDb", 2.0f, 30.0f },    { "chorus", "depth", 0.1f, 0.9f },
    { "reverb", "size", 0.2f, 0.9f },            { "delay", "feedback", 0.1f, 0.8f },
};

void pumpUntil (const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    while (! done() && std::chrono::steady_clock::now() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
            ;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}

void plotPaintWhileDragging (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto& drag = drags[state.range (0)];
    state.SetLabel (drag.type);
    LabJobPool pool;
    LabEffectPlot plot (pool);
    plot.onParamChange = [] (const juce::String&, float, bool) {};
    // The plot of a 1000 x 680 window's editor: 1000 - 28 - 116 - 10 wide, the plot row's height.
    plot.setSize (846, 392);
    plot.setEffectType (drag.type);
    const auto* type = findEffectType (drag.type);
    auto values = type->defaultParameters();
    const auto index = (size_t) type->paramIndex (drag.param);
    juce::Image image (juce::Image::ARGB, plot.getWidth(), plot.getHeight(), true);
    // Start from a finished picture, as the window shows before the drag.
    plot.setValues (values, false, 48000, 120.0);
    {
        juce::Graphics g (image);
        plot.paint (g);
    }
    pumpUntil ([&] {
        juce::Graphics g (image);
        plot.paint (g);
        return plot.decayCache().isCurrent() || std::string (drag.type) != "reverb";
    });
    int step = 0;
    for (auto _ : state)
    {
        const float t = (float) (step++ % 64) / 63.0f;
        values[index] = drag.from + (drag.to - drag.from) * t;
        plot.setValues (values, false, 48000, 120.0);
        juce::Graphics g (image);
        plot.paint (g);
        benchmark::ClobberMemory();
    }
    state.counters["budget_ms"] = 4.0;
}
BENCHMARK (plotPaintWhileDragging)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);

void reverbRender (benchmark::State& state)
{
    state.SetLabel ("reverb-render");
    auto values = findEffectType ("reverb")->defaultParameters();
    for (auto _ : state)
        benchmark::DoNotOptimize (reverbDecayEnvelope (values, 48000.0, 6.0, 20.0));
}
BENCHMARK (reverbRender)->Unit (benchmark::kMillisecond);

// One 256-frame block of a filter on the audio thread, with (1) or without (0) the parameters of a
// drag step handed over before it.
void audioBlockWithDragStep (benchmark::State& state)
{
    const bool handOver = state.range (0) != 0;
    state.SetLabel (handOver ? "block after a drag step" : "block alone");
    const auto* type = findEffectType ("stereo-filter");
    auto values = type->defaultParameters();
    EffectNode node ("fx", "stereo-filter", values, false, 48000.0, false);
    std::vector<float> l (256), r (256);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = r[i] = (float) std::sin ((double) i * 0.05);
    const auto cutoff = (size_t) type->paramIndex ("cutoffHz");
    int step = 0;
    for (auto _ : state)
    {
        if (handOver)
        {
            values[cutoff] = 200.0f + (float) (step++ % 100) * 50.0f;
            node.setParams (values);
        }
        node.process (l.data(), r.data(), 256);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (audioBlockWithDragStep)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
