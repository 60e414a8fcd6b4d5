// The LAB inside the workbench end to end: the real session in this process starts the stand-in
// engine; a sound generated and kept in BRAXEL reaches the LAB page's source list, the LAB fetches
// it through the workbench, a LAB file sent back becomes BRAXEL's source, and the LAB cancels only its
// own jobs.
#include "../../braxel/display/StandinWorkbench.h"

#include "app/WorkbenchLab.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick;

namespace
{
// The stand-in's LAB page on the workbench, the pane kept for the test.
std::function<void (WorkbenchServices&)> withLab (WorkbenchLabPane*& pane, const char* faults = nullptr)
{
    return [&pane, faults] (WorkbenchServices& services) {
        if (faults != nullptr)
            setenv ("ORVEX_STANDIN_FAULTS", faults, 1); // the fixture's environment restores it
        useLabWorkspace (services.parts, [] {
            lab::LabWorkspace::Options options;
            options.reopenLastProject = false;
            return options;
        });
        auto make = services.parts.makeLab;
        services.parts.makeLab = [make, &pane] (LabHost& host, juce::AudioDeviceManager* devices) {
            auto made = make (host, devices);
            pane = dynamic_cast<WorkbenchLabPane*> (made.get());
            return made;
        };
    };
}

const lab::SourceItem* entryOf (const std::vector<lab::SourceItem>& entries, const juce::String& id)
{
    for (const auto& e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}
} // namespace

TEST (WorkbenchLabStandin, AKeptBraxelSoundIsInTheLabSourcesAndALabFileGoesBackToBraxel)
{
    WorkbenchLabPane* pane = nullptr;
    qvtest::StandinWorkbench s (withLab (pane));
    ASSERT_NE (pane, nullptr);
    s.generateFour ("warm bass pluck");
    ASSERT_FALSE (::testing::Test::HasFatalFailure());
    auto& bench = s.bench();
    auto& lab = pane->workspace();
    const auto first = s.view().braxelResults[0];

    // Kept in BRAXEL; in LAB it is a Library source (kind 1) under its display name.
    bench.soundMenuAction (1, first);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return entryOf (lab.librarySourceEntries(), first.artifactId) != nullptr; }, 30s))
        << s.view().userMessage;
    bench.button (WorkbenchControl::navLab).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.workspaceMode() == WorkbenchMode::lab; }, 5s));
    EXPECT_TRUE (pane->isVisible());
    const auto* entry = entryOf (lab.librarySourceEntries(), first.artifactId);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->kind, lab::SourceItem::librarySound);
    EXPECT_FALSE (lab.generationStatus().jobActive);
    EXPECT_TRUE (lab.generationStatus().engineReady);

    // The LAB asks for the sound's file through the workbench; the next views carry its path.
    ASSERT_TRUE (lab.handOff.onSelectSoundForPlay);
    lab.handOff.onSelectSoundForPlay (first.artifactId);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        const auto* e = entryOf (lab.librarySourceEntries(), first.artifactId);
        return e != nullptr && e->file.existsAsFile();
    }, 30s)) << s.view().userMessage;
    const auto file = entryOf (lab.librarySourceEntries(), first.artifactId)->file;

    // The engine may be used: no recovery is pending.
    EXPECT_TRUE (lab.handOff.onCanUseEngine ("text"));

    // Sent back to BRAXEL as the source of a variation.
    lab.handOff.onUseAsBraxelSource (file);
    EXPECT_EQ (bench.workspaceMode(), WorkbenchMode::braxel);
    EXPECT_EQ (bench.generationFlow().composer.options.operation, "variation");
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().source.valid; }, 30s)) << s.view().userMessage;
}

// With the engine holding each job after its first sound: the LAB's cancel leaves a BRAXEL job
// running; a generation the LAB asks for runs as LAB's own and the LAB's cancel ends it.
TEST (WorkbenchLabStandin, TheLabCancelsOnlyItsOwnJob)
{
    WorkbenchLabPane* pane = nullptr;
    qvtest::StandinWorkbench s (withLab (pane, "idleSec=30,holdAfterVariant=1"));
    ASSERT_NE (pane, nullptr);
    auto& lab = pane->workspace();
    s.readyToGenerate ("metal hit");
    ASSERT_FALSE (::testing::Test::HasFatalFailure());
    s.clickGenerate();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().jobActive; }, 30s)) << s.view().userMessage;
    EXPECT_TRUE (lab.generationStatus().jobActive);
    EXPECT_FALSE (lab.generationStatus().jobIsLabs);

    lab.handOff.onCancelLabJob();
    qvtest::pumpMessagesFor (1500ms);
    EXPECT_TRUE (s.view().jobActive) << "a BRAXEL job is not LAB's to cancel";
    s.bench().button (WorkbenchControl::cancel).triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s.view().jobActive; }, 30s)) << s.view().userMessage;

    lab.handOff.onRequestGeneration ("soft pad", 2.0, 2, GenerationOptions {});
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return s.view().jobActive && s.view().jobSurface == "lab"; }, 30s))
        << s.view().userMessage;
    EXPECT_TRUE (lab.generationStatus().jobIsLabs);
    EXPECT_TRUE (lab.generationStatus().progressText.isNotEmpty());
    lab.handOff.onCancelLabJob();
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! s.view().jobActive; }, 30s)) << s.view().userMessage;
    EXPECT_FALSE (lab.generationStatus().jobActive);
}
