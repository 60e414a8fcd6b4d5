// bench-deps: qv_lab
// The ADD SOUND panel's Library list with 1,000 sounds, against the 30 Hz frame budget (33.3 ms):
// one frame of scrolling (the list moved by a row and painted whole at 860 x 560, its rows with
// their waveform thumbnails from peaks already read). "budget" is the share of one frame it takes.
#include "lab/LabSourceList.h"

#include <benchmark/benchmark.h>

using namespace marrowick::lab;

namespace
{
void BM_SourceListScrollFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI init;
    LabSourceList list ("empty");
    std::vector<SourceItem> items;
    const juce::StringArray classes { "kick", "pad", "riser", "impact", "texture" };
    for (int i = 0; i < 1000; ++i)
    {
        SourceItem item;
        item.kind = SourceItem::librarySound;
        item.id = "a" + juce::String (i);
        item.title = "Library sound " + juce::String (i);
        item.detail = classes[i % classes.size()];
        item.durationSeconds = 0.5 + i % 17;
        items.push_back (item);
    }
    std::vector<float> peaks (24);
    for (size_t i = 0; i < peaks.size(); ++i)
        peaks[i] = 0.2f + 0.03f * static_cast<float> (i);
    list.getItemPeaks = [&peaks] (const SourceItem&) { return &peaks; };
    list.fileIsHere = [] (const SourceItem&) { return true; };
    list.setItems (std::move (items));
    list.setBounds (0, 0, 860, 560);
    juce::Image frame (juce::Image::ARGB, 860, 560, true);
    int row = 0;
    for (auto _ : state)
    {
        list.scrollToEnsureRowIsOnscreen (row);
        row = (row + 11) % 1000;
        juce::Graphics g (frame);
        list.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
    state.counters["budget"] = benchmark::Counter (1.0 / 30.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BM_SourceListScrollFrame)->Unit (benchmark::kMillisecond);
