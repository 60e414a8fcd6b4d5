// LAB's own generation end to end on the stand-in engine: CREATE in the ADD SOUND panel makes
// candidates that arrive in the review shelf, + ADD AS TRACK places one and Play plays it; then a
// variation of that clip replaces it with one undo step.
#include "LabStandinFlow.h"

#include "lab/LabReviewShelf.h"
#include "lab/LabSourcePanel.h"
#include "support/SilentAudioDevice.h"

using namespace std::chrono_literals;
using namespace marrowick;

TEST (LabGenerationStandin, CreateGeneratesIntoTheShelfAndAVariationReplacesTheClip)
{
    WorkbenchLabPane* pane = nullptr;
    juce::AudioDeviceManager silent;
    ASSERT_TRUE (qvtest::openSilentOutput (silent));
    qvtest::StandinWorkbench s ([&pane, &silent] (WorkbenchServices& services) {
        // The program's panels on the test's page, playing on the silent device.
        useLabWorkspace (services.parts, [] {
            lab::LabWorkspace::Options options;
            options.reopenLastProject = false;
            options.panels.sourcePanel = [] { return std::make_unique<lab::LabSourcePanel>(); };
            options.panels.reviewShelf = [] { return std::make_unique<lab::LabReviewShelf>(); };
            return options;
        });
        auto real = services.parts.makeLab;
        services.parts.makeLab = [real, &pane, &silent] (LabHost& host, juce::AudioDeviceManager*) {
            auto made = real (host, &silent);
            pane = dynamic_cast<WorkbenchLabPane*> (made.get());
            return made;
        };
    });
    ASSERT_NE (pane, nullptr);
    auto& lab = pane->workspace();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return lab.generationStatus().engineReady; }, 60s)) << s.view().userMessage;

    lab.addButton().onClick();
    auto& panel = dynamic_cast<lab::LabSourcePanel&> (lab.sourcePanel());
    panel.promptField.setText ("soft wooden click", true);
    panel.candidatesBox.setSelectedId (2, juce::sendNotificationSync);
    panel.durationField.setText ("1.00", true);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return panel.generateButton.isEnabled(); }, 10s)) << panel.generateState().message;
    panel.generateButton.onClick();

    auto* shelf = lab.candidateShelf();
    ASSERT_NE (shelf, nullptr);
    EXPECT_TRUE (shelf->isVisible());
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! shelf->shelfContent().candidates.empty(); }, 60s)) << lab.editCycle().status.text();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return lab.editCycle().status.text().contains ("ready below"); }, 60s))
        << lab.editCycle().status.text();
    EXPECT_EQ (shelf->shelfContent().candidates.size(), 2u);

    // + ADD AS TRACK: fetched through the workbench, then placed on a new track.
    const auto candidate = shelf->shelfContent().candidates[0];
    shelf->onInsert (candidate);
    const auto& project = lab.editCycle().project();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return project.tracks.size() == 1 && project.tracks[0].clips.size() == 1; }, 60s))
        << lab.editCycle().status.text();
    const auto clipId = project.tracks[0].clips[0].clipId;
    lab.button (lab::LabWorkspace::Button::play).onClick();
    lab.timerCallback();
    EXPECT_TRUE (lab.editCycle().engine.isPlaying());
    lab.button (lab::LabWorkspace::Button::play).onClick();

    // A variation of the clip whose first result replaces it.
    auto settings = lab.clipAiStartSettings (clipId);
    settings.replace = true;
    settings.count = 1;
    const auto undoBefore = lab.editCycle().history.cursorIndex();
    ASSERT_TRUE (lab.controller().runClipAi (clipId, settings)) << lab.editCycle().status.text();
    const auto replaced = [&] { return project.tracks.size() == 1 && project.tracks[0].clips.size() == 1 && project.tracks[0].clips[0].clipId != clipId; };
    ASSERT_TRUE (qvtest::pumpMessagesUntil (replaced, 90s)) << lab.editCycle().status.text();
    EXPECT_TRUE (lab.editCycle().status.text().startsWith ("The clip was replaced by ")) << lab.editCycle().status.text();
    EXPECT_EQ (lab.editCycle().history.cursorIndex(), undoBefore + 1);
    lab.editCycle().undo();
    EXPECT_EQ (project.tracks[0].clips[0].clipId, clipId);
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! lab.generationStatus().jobActive; }, 60s));
}
