// The LAB inside the workbench end to end: the real session in this process starts the stand-in
// engine; a sound generated and kept in BRAXEL reaches the LAB page's source list, the LAB fetches
// it through the workbench, and a LAB file sent back becomes BRAXEL's source.
#include "../../braxel/display/StandinWorkbench.h"

#include "app/WorkbenchLab.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick;

namespace
{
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
    qvtest::StandinWorkbench s ([&pane] (WorkbenchServices& services) {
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
    });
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
