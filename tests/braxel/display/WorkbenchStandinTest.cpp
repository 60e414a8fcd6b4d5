// The workbench end to end: the real session controller in this process starts the stand-in
// engine through its launcher; the user's typing and GENERATE's click make sounds that reach the
// session view and the result tiles.
#include "StandinWorkbench.h"

#include "braxel/WorkbenchPlainParts.h"
#include "support/MessagePump.h"
#include "visual/VisualTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using marrowick::WorkbenchControl;

TEST (WorkbenchStandin, TypedPromptAndGenerateGiveSoundsInTheViewAndTheResultTiles)
{
    qvtest::StandinWorkbench s;
    // Built in this order, the session last.
    const std::vector<std::string> built { "waveforms built", "preview built", "lab built", "session built" };
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.log->events().size() >= 4; }, 10s));
    const auto events = s.log->events();
    EXPECT_EQ (std::vector<std::string> (events.begin(), events.begin() + 4), built);

    s.readyToGenerate ("dark kick");
    s.clickGenerate();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s.view().jobActive && s.view().braxelResults.size() == 4; }, 90s))
        << s.view().statusLine << " / " << s.view().userMessage;
    EXPECT_EQ (s.view().jobState, "succeeded");
    EXPECT_EQ (s.view().prompt, "dark kick");
    for (int i = 0; i < 4; ++i)
    {
        auto& tile = dynamic_cast<marrowick::PlainSoundTile&> (s.bench().resultTile (i));
        EXPECT_TRUE (tile.isVisible());
        EXPECT_EQ (tile.shownTitle(), s.view().braxelResults[(size_t) i].title);
        EXPECT_TRUE (s.view().braxelResults[(size_t) i].cached);
    }
    EXPECT_TRUE (s.bench().button (WorkbenchControl::generate).isEnabled()) << "another generation may start";
    qvtest::pumpMessagesFor (200ms);
    qvtest::saveScreenshot (s.w->snapshot(), "workbench-standin-results-light");
}

TEST (WorkbenchStandin, ClosingDuringAGenerationLetsTheSessionSaveBeforeThePartsGo)
{
    qvtest::StandinWorkbench s;
    s.readyToGenerate ("long metallic riser");
    s.clickGenerate();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().jobActive; }, 30s));
    // An edit the session has only queued when the window closes.
    s.bench().promptEditor().insertTextAtCaret (" with grit");
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.bench().generationFlow().composer.prompt.endsWith ("grit"); }, 5s));
    s.log->add ("closing");
    s.w->close();

    const int closing = s.log->find ("closing");
    const int saved = s.log->find ("session saved", closing);
    const int lab = s.log->find ("lab gone", closing);
    const int waveforms = s.log->find ("waveforms gone", closing);
    const int preview = s.log->find ("preview gone", closing);
    ASSERT_GE (saved, 0) << "the session saved while it ended";
    EXPECT_LT (saved, lab);
    EXPECT_LT (lab, waveforms);
    EXPECT_LT (waveforms, preview);
    EXPECT_TRUE (s.stateFolder.getChildFile ("session.json").loadFileAsString().contains ("long metallic riser with grit"));
}
