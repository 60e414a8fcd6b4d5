// A regeneration's sounds reach the result tiles on the very view that carries them, as the first
// generation's do: nothing waits for a deadline, a thumbnail or a later tick.
#include "WorkbenchWindow.h"

#include "braxel/WorkbenchFixtures.h"
#include "support/MessagePump.h"
#include "support/WorkbenchPlainParts.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick;

namespace
{
struct Step
{
    const char* what;
    SessionView view;
    // The titles the four tiles show once the view is taken (empty for an empty tile).
    std::vector<juce::String> tiles;
};

SessionView jobView (const juce::String& jobId, bool active, const std::vector<SoundItem>& results)
{
    auto v = qvtest::readyView();
    v.jobId = jobId;
    v.jobActive = active;
    v.jobState = active ? "running" : "succeeded";
    v.braxelResults = results;
    return v;
}

std::vector<juce::String> titles (const std::vector<SoundItem>& sounds, size_t count)
{
    std::vector<juce::String> t;
    for (size_t i = 0; i < 4; ++i)
        t.push_back (i < count ? sounds[i].title : juce::String());
    return t;
}
} // namespace

TEST (WorkbenchRegeneration, TheTilesShowEachResultSetOnTheFirstViewThatCarriesIt)
{
    double now = 0.0;
    WorkbenchServices services;
    services.clock = [&now] { return now; };
    qvtest::WorkbenchWindow w (visual::Theme::light, std::move (services));
    auto& bench = w.workbench();
    bench.applySessionView (qvtest::readyView());
    qvtest::pumpMessagesFor (200ms);
    now = 1500.0;
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! bench.overlayActive(); }, 10s));

    std::vector<SoundItem> first, second, third;
    for (const auto* id : { "1", "2", "3", "4" })
        first.push_back (qvtest::sound (id));
    for (const auto* id : { "5", "6", "7", "8" })
        second.push_back (qvtest::sound (id));
    for (const auto* id : { "9", "a", "b", "c" })
        third.push_back (qvtest::sound (id));

    const std::vector<Step> steps {
        { "the first job runs", jobView ("job_1", true, {}), titles ({}, 0) },
        { "its first sound", jobView ("job_1", true, { first[0] }), titles (first, 1) },
        { "all four, the job ends", jobView ("job_1", false, first), titles (first, 4) },
        { "the second job runs; the first set stays", jobView ("job_2", true, first), titles (first, 4) },
        { "its first sound replaces the set", jobView ("job_2", true, { second[0] }), titles (second, 1) },
        { "all four, the job ends", jobView ("job_2", false, second), titles (second, 4) },
        // The engine answers at once: the new set comes in the first view after the submission.
        { "a third job answered at once", jobView ("job_3", false, third), titles (third, 4) },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        bench.applySessionView (step.view);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (dynamic_cast<qvtest::PlainSoundTile&> (bench.resultTile (i)).shownTitle(), step.tiles[(size_t) i]) << "tile " << i;
    }
}
