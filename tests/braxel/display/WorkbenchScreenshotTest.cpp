// The workbench ready, generating and with results at 1440 x 900 in both themes, from session
// views as the session publishes them.
#include "WorkbenchWindow.h"

#include "braxel/WorkbenchFixtures.h"
#include "support/MessagePump.h"
#include "visual/Palette.h"
#include "visual/VisualTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using marrowick::WorkbenchControl;
using namespace marrowick::visual;

namespace
{
const char* themeName (Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

// Both other views start from this one, so prompt and status line stay the same through the three
// pictures and only the job's fields and its results change.
marrowick::SessionView readyToGenerate()
{
    auto v = qvtest::readyView();
    v.prompt = "dark cinematic kick with a long tail";
    v.statusLine = "Engine ready";
    return v;
}

// The job id is the one withResults() carries too, so the two views read as the start and the end
// of a single job.
marrowick::SessionView generating()
{
    auto v = readyToGenerate();
    v.jobActive = true;
    v.jobId = "job_1";
    v.jobState = "running";
    v.jobSurface = "braxel";
    return v;
}

marrowick::SessionView withResults()
{
    auto v = readyToGenerate();
    v.jobId = "job_1";
    v.jobState = "succeeded";
    const char* titles[] = { "kick_dark_tail_01", "kick_dark_tail_02", "kick_dark_tail_03", "kick_dark_tail_04" };
    for (int i = 0; i < 4; ++i)
    {
        // Each sound needs an id of its own, as the selection goes by id: the loop gives "1", "2",
        // "3" and "4". The title is set afterwards and replaces whatever the fixture gave.
        auto s = qvtest::sound (juce::String (i + 1));
        s.title = titles[i];
        s.duration = 4.0;
        v.braxelResults.push_back (s);
    }
    // The selection names the first sound by its artifact id, which exists only once the loop has
    // filled the list. The last check, for orange on tile 0, rests on it.
    v.selectedId = v.braxelResults[0].artifactId;
    return v;
}
} // namespace

TEST (WorkbenchScreens, ReadyGeneratingAndResultsInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        marrowick::WorkbenchServices services;
        double now = 0.0;
        // The lambda keeps a reference to now, so now must outlive the window. It is declared
        // before w and therefore destroyed after it.
        services.clock = [&now] { return now; };
        qvtest::WorkbenchWindow w (theme, std::move (services));
        auto& bench = w.workbench();
        ASSERT_EQ (bench.getWidth(), 1440);
        ASSERT_EQ (bench.getHeight(), 900);

        // Ready: the cover ends after its minimum time; GENERATE is lit and enabled.
        bench.applySessionView (readyToGenerate());
        qvtest::pumpMessagesFor (200ms); // the cover's clock starts on its first tick on screen
        // The test's clock moves only here. The cover took its start at 0 during the pumping
        // above, so it now sees 1500 pass at once. Set before that first tick, 1500 would become
        // the start and the wait below would run out.
        now = 1500.0;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! bench.overlayActive(); }, 10s));
        qvtest::pumpMessagesFor (100ms);
        const auto& layout = bench.currentLayout();
        auto& generate = bench.button (WorkbenchControl::generate);
        EXPECT_TRUE (generate.isEnabled());
        EXPECT_EQ (bench.promptEditor().getText(), "dark cinematic kick with a long tail");
        EXPECT_EQ (bench.button (WorkbenchControl::engine).getButtonText(), "ENGINE READY");
        const auto ready = w.snapshot();
        qvtest::saveScreenshot (ready, juce::String ("workbench-ready-") + themeName (theme));
        // The backdrop: paper in the dark theme, the light theme's gradient towards its edge colour.
        const auto corner = juce::Rectangle<int> (2, 2, 6, 6);
        // The patch is 6 by 6, so 36 means that every pixel of it has the backdrop's colour.
        EXPECT_EQ (qvtest::countPixels (ready, corner, theme == Theme::dark ? colour (Role::paper) : colour (Role::backdropEdge), 6), 36);
        EXPECT_GT (qvtest::countPixels (ready, layout[WorkbenchControl::generate], colour (Role::orange), 20), 3000);
        // The stage card is dark in both themes.
        const auto stageCentre = juce::Rectangle<int> ((int) layout.previewArea.getCentreX() - 2, (int) layout.previewArea.getCentreY() - 2, 4, 4);
        // Two pixels back from the centre and 4 by 4 in size: all 16 pixels must have the stage's
        // colour.
        EXPECT_EQ (qvtest::countPixels (ready, stageCentre, juce::Colour (theme == Theme::dark ? 0xFF0A0C0D : 0xFF202223), 3), 16);

        // Generating: the line at the bottom says so, CANCEL shows and GENERATE waits.
        bench.applySessionView (generating());
        qvtest::pumpMessagesFor (150ms);
        EXPECT_FALSE (generate.isEnabled());
        EXPECT_TRUE (bench.button (WorkbenchControl::cancel).isVisible());
        EXPECT_EQ (bench.statusLine().text, "Generating sounds...");
        EXPECT_TRUE (bench.statusLabel().isVisible());
        const auto busy = w.snapshot();
        qvtest::saveScreenshot (busy, juce::String ("workbench-generating-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (busy, layout.statusLabel, colour (Role::muted), 40), 30);
        const auto cancel = layout[WorkbenchControl::cancel];
        // At most a quarter of the button's area may show this dark colour. A button of 100 by 40
        // would have 92 by 32 pixels looked at, the rim of 4 left out, and fewer than 1000 of them
        // could match.
        EXPECT_LT (qvtest::countPixels (busy, cancel.reduced (4), juce::Colour (0xFF17191A), 12), cancel.getWidth() * cancel.getHeight() / 4)
            << "CANCEL's plate covers its place on the stage";

        // Results: four tiles with their names, the first selected.
        bench.applySessionView (withResults());
        qvtest::pumpMessagesFor (150ms);
        EXPECT_FALSE (bench.button (WorkbenchControl::cancel).isVisible());
        EXPECT_TRUE (generate.isEnabled());
        const auto results = w.snapshot();
        qvtest::saveScreenshot (results, juce::String ("workbench-results-") + themeName (theme));
        for (int i = 0; i < 4; ++i)
        {
            const auto tile = layout.resultTiles[(size_t) i];
            // The card's fill is matched closely and must cover a large area; the name is matched
            // loosely, since smoothed letters have few pixels of the pure ink colour.
            EXPECT_GT (qvtest::countPixels (results, tile, colour (Role::card), 4), 8000) << "tile " << i;
            EXPECT_GT (qvtest::countPixels (results, tile.reduced (8), colour (Role::ink), 60), 30) << "the name of tile " << i;
        }
        EXPECT_GT (qvtest::countPixels (results, layout.resultTiles[0], colour (Role::orange), 40), 100) << "the selected tile";
    }
}
