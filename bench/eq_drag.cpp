// bench-deps: qv_lab qv_audio qv_model qv_testsupport
// Cost of one drag step on the channel EQ editor's graph, end to end, on a 64-track project,
// against the 16.7 ms of one 60 Hz frame: the synthetic drag moves a band point, the editor sends
// the whole EQ through the page's channel actions (the live step: the running EQ processor takes
// the new bands, the inspector is asked to redraw; no mix is built and nothing is recorded), and
// the editor's graph is painted as the next frame would paint it. Beside it, in the same run, the
// same step without the painting and the painting alone, with their shares.
#include "BenchMix.h"

#include "lab/LabWorkspace.h"
#include "lab/channel/LabEqEditor.h"
#include "support/DisplayServer.h"
#include "support/XErrorTolerance.h"
#include "visual/Palette.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace benchmix;

namespace
{
constexpr double frameSeconds = 1.0 / 60.0;

struct Shell
{
    Shell()
    {
        qvtest::tolerateXErrorsForGoneWindows();
        display = std::make_unique<qvtest::DisplayServer>();
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        marrowick::visual::installTheme (marrowick::visual::Theme::dark);
    }
    std::unique_ptr<qvtest::DisplayServer> display;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

Shell& shell()
{
    static Shell s;
    return s;
}

// The LAB page with 64 tracks, each with a filter and an EQ that is on, and the EQ editor of the
// eighth track bound to the page's channel actions as Channel Settings will bind it.
struct EqDrag
{
    EqDrag()
    {
        shell();
        LabWorkspace::Options options;
        options.reopenLastProject = false;
        page = std::make_unique<LabWorkspace> (devices, std::move (options));
        host.setSize (1920, 1080);
        host.addAndMakeVisible (*page);
        page->setBounds (host.getLocalBounds());
        auto mix = makeMix (64, true);
        page->editCycle().adoptProject (std::move (mix.project), {}, std::move (mix.media));
        trackId = page->editCycle().project().tracks[7].trackId;
        editor = std::make_unique<LabEqEditor> (page->channelActions());
        editor->setSize (910, 560);
        editor->setChannel (trackId);
        editor->syncFromProject();
        canvas = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        const auto from = editor->graphGeometry().pointOf (editor->shownEq().bands[2]);
        editor->mouseDown (event (from));
        liveNode = page->editCycle().nodeCache.findNode ("eq:" + trackId) != nullptr;
    }
    ~EqDrag() { editor->mouseUp (event ({ 0, 0 })); }

    juce::MouseEvent event (juce::Point<float> p)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, editor.get(), editor.get(), juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(),
                                 1, true);
    }
    // Back and forth across the graph, a different point each step.
    void drag (int n)
    {
        const auto g = editor->graphGeometry();
        const float t = (float) (n % 200) / 200.0f;
        editor->mouseDrag (event ({ g.left + g.width * (0.3f + 0.4f * t), g.centreY() - g.height * 0.3f * (t - 0.5f) }));
    }
    void paint()
    {
        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, false);
    }

    juce::AudioDeviceManager devices;
    juce::Component host;
    std::unique_ptr<LabWorkspace> page;
    std::unique_ptr<LabEqEditor> editor;
    juce::String trackId;
    juce::Image canvas;
    bool liveNode = false;
};

double elapsed (std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - since).count();
}

void BM_EqDragStep (benchmark::State& state)
{
    EqDrag d;
    int n = 0;
    double whole = 0.0, edit = 0.0, paint = 0.0;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        d.drag (n++);
        edit += elapsed (begin);
        const auto painted = std::chrono::steady_clock::now();
        d.paint();
        paint += elapsed (painted);
        whole += elapsed (begin);
    }
    const double steps = (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["frame_ratio"] = whole / steps / frameSeconds;
    state.counters["edit_frame_ratio"] = edit / steps / frameSeconds;
    state.counters["paint_frame_ratio"] = paint / steps / frameSeconds;
    state.counters["live_node"] = d.liveNode ? 1.0 : 0.0;
    state.SetLabel ("EQ graph drag step on 64 tracks, then its repaint; frame_ratio = step time / 16.7 ms");
}
} // namespace

BENCHMARK (BM_EqDragStep)->Unit (benchmark::kMillisecond);
