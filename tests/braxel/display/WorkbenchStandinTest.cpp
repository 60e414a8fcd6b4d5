// The workbench end to end: the real session controller in this process starts the stand-in
// engine through its launcher; the user's typing and GENERATE's click make sounds that reach the
// session view and the result tiles.
#include "WorkbenchWindow.h"

#include "braxel/WorkbenchPlainParts.h"
#include "braxel/WorkbenchRealParts.h"
#include "session/SavedSessionStorage.h"
#include "session/SessionEngineSetupServices.h"
#include "standin/StandinFixture.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironment.h"
#include "visual/VisualTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using marrowick::WorkbenchControl;

namespace
{
// The saved-session file as the session writes it, noting each write in the log.
struct RecordingStorage : marrowick::SavedSessionStorage
{
    explicit RecordingStorage (std::shared_ptr<qvtest::EventLog> l) : log (std::move (l)) {}
    juce::Result save (const juce::File& folder, const marrowick::SessionView& state, const marrowick::SessionJobRecord& job,
                       const juce::var& drafts) override
    {
        auto result = SavedSessionStorage::save (folder, state, job, drafts);
        log->add (result.wasOk() ? "session saved" : "session save failed");
        return result;
    }
    std::shared_ptr<qvtest::EventLog> log;
};

struct StandinWorkbench
{
    qvtest::LaunchableInstallation engine;
    qvtest::StandinClientEnvironment client { engine };
    juce::File stateFolder = client.stateFolder;
    qvtest::ScopedEnvironment labRoot { "MW_LAB_ROOT", (engine.temp / "lab").getFullPathName().toRawUTF8() };
    std::shared_ptr<qvtest::EventLog> log = std::make_shared<qvtest::EventLog>();
    std::shared_ptr<juce::ThreadPool> pool = std::make_shared<juce::ThreadPool> (1);
    std::unique_ptr<qvtest::WorkbenchWindow> w;

    // With the real preview parts (the device closed), or with parts that log their life.
    explicit StandinWorkbench (bool realParts = false)
    {
        marrowick::WorkbenchServices s;
        s.makeSession = [log = log] (marrowick::SessionController::Listener listener, bool firstRun) {
            log->add ("session built");
            auto environment = marrowick::SessionEnvironment::fromProcess (marrowick::makeSessionEngineSetup(),
                                                                           std::make_shared<RecordingStorage> (log));
            return std::make_unique<marrowick::SessionController> (std::move (listener), firstRun, true, std::move (environment));
        };
        s.runInBackground = [pool = pool] (std::function<void()> job) { pool->addJob (std::move (job)); };
        s.reducedMotion = [] { return true; };
        s.clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
        s.readStartupFacts = [] { return marrowick::readWorkbenchStartupFacts(); };
        if (realParts)
            marrowick::useRealPreviewParts (s.parts, { false, {} });
        else
            s.parts = qvtest::recordingParts (log);
        w = std::make_unique<qvtest::WorkbenchWindow> (marrowick::visual::Theme::light, std::move (s));
    }

    ~StandinWorkbench()
    {
        w.reset();
        engine.rememberEngine();
    }

    marrowick::Workbench& bench() { return w->workbench(); }
    const marrowick::SessionView& view() { return bench().sessionView(); }

    // The cover ends once the session is restored and the engine ready; then BRAXEL is chosen and
    // the prompt typed, as a user would.
    void readyToGenerate (const juce::String& prompt)
    {
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! bench().overlayActive(); }, 120s)) << view().userMessage;
        engine.rememberEngine();
        ASSERT_TRUE (view().ready) << view().failureCode << " " << view().userMessage;
        EXPECT_EQ (bench().button (WorkbenchControl::engine).getButtonText(), "ENGINE READY");
        bench().button (WorkbenchControl::navBraxel).triggerClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().workspaceMode() == marrowick::WorkbenchMode::braxel; }, 5s));
        auto& editor = bench().promptEditor();
        editor.grabKeyboardFocus();
        editor.insertTextAtCaret (prompt);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().button (WorkbenchControl::generate).isEnabled(); }, 5s));
    }

    void clickGenerate()
    {
        bench().button (WorkbenchControl::generate).triggerClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return view().jobActive || ! view().braxelResults.empty(); }, 30s))
            << view().userMessage;
    }
};
} // namespace

TEST (WorkbenchStandin, TypedPromptAndGenerateGiveSoundsInTheViewAndTheResultTiles)
{
    StandinWorkbench s;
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
    StandinWorkbench s;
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

// The sounds a generation gives show their waveforms on the tiles, from the session's sound cache;
// a click on a tile plays that sound's cached file.
TEST (WorkbenchStandin, GeneratedSoundsShowTheirWaveformsAndPlayWhenChosen)
{
    StandinWorkbench s (true);
    s.readyToGenerate ("glassy pluck");
    s.clickGenerate();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s.view().jobActive && s.view().braxelResults.size() == 4; }, 90s))
        << s.view().statusLine << " / " << s.view().userMessage;
    const auto tile = [&] (int i) -> marrowick::SoundTile& {
        return dynamic_cast<marrowick::WorkbenchSoundTile&> (s.bench().resultTile (i)).tile();
    };
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        for (int i = 0; i < 4; ++i)
            if (tile (i).thumbnail() == nullptr)
                return false;
        return true;
    }, 30s)) << "every result's thumbnail";
    for (int i = 0; i < 4; ++i)
    {
        const auto& sound = s.view().braxelResults[(size_t) i];
        EXPECT_EQ (tile (i).sound().artifactId, sound.artifactId);
        EXPECT_EQ (tile (i).thumbnail()->size(), 72u);
        EXPECT_GT (*std::max_element (tile (i).thumbnail()->begin(), tile (i).thumbnail()->end()), 0.0f) << "not silent";
    }
    qvtest::pumpMessagesFor (200ms);
    qvtest::saveScreenshot (s.w->snapshot(), "workbench-standin-waveforms-light");

    const auto chosen = s.view().braxelResults[2];
    tile (2).triggerClick();
    auto& preview = s.bench().previewPlayer();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return preview.key() == chosen.artifactId && preview.lengthSec() > 0.0; }, 20s))
        << "the session confirms the choice and the preview loads it";
    EXPECT_EQ (s.view().selectedId, chosen.artifactId);
    EXPECT_TRUE (tile (2).isSelectedSound());
    EXPECT_EQ (preview.state().error, "");
    EXPECT_EQ (preview.state().file, chosen.file);
    EXPECT_NEAR (preview.lengthSec(), chosen.duration, 0.01);
    EXPECT_TRUE (preview.isPlaying());
}
