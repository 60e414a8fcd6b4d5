#pragma once

// The steps from a BRAXEL generation on the stand-in engine to a clip on the LAB timeline, shared
// by the window tests and the device test that hears it play.

#include "../../braxel/display/StandinWorkbench.h"

#include "app/WorkbenchLab.h"
#include "lab/TimelineDrops.h"
#include "model/ProjectQueries.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace apptest
{
using namespace std::chrono_literals;

// The stand-in's LAB page on the workbench, the pane kept for the test; `devices` (when given)
// is the device the LAB plays on instead of the preview's.
inline std::function<void (marrowick::WorkbenchServices&)> withLab (marrowick::WorkbenchLabPane*& pane,
                                                                    const char* faults = nullptr,
                                                                    juce::AudioDeviceManager* devices = nullptr)
{
    return [&pane, faults, devices] (marrowick::WorkbenchServices& services) {
        if (faults != nullptr)
            setenv ("ORVEX_STANDIN_FAULTS", faults, 1); // the fixture's environment restores it
        marrowick::useLabWorkspace (services.parts, [] {
            marrowick::lab::LabWorkspace::Options options;
            options.reopenLastProject = false;
            return options;
        });
        auto make = services.parts.makeLab;
        services.parts.makeLab = [make, &pane, devices] (marrowick::LabHost& host, juce::AudioDeviceManager* preview) {
            auto made = make (host, devices != nullptr ? devices : preview);
            pane = dynamic_cast<marrowick::WorkbenchLabPane*> (made.get());
            return made;
        };
    };
}

inline const marrowick::lab::SourceItem* entryOf (const std::vector<marrowick::lab::SourceItem>& entries, const juce::String& id)
{
    for (const auto& e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

// Generates four sounds, keeps the first and switches to LAB; gives the kept sound.
inline marrowick::SoundItem keepFirstAndOpenLab (qvtest::StandinWorkbench& s, marrowick::WorkbenchLabPane& pane)
{
    s.generateFour ("warm bass pluck");
    if (::testing::Test::HasFatalFailure())
        return {};
    auto& bench = s.bench();
    auto& lab = pane.workspace();
    const auto first = s.view().braxelResults[0];
    bench.soundMenuAction (1, first);
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return entryOf (lab.librarySourceEntries(), first.artifactId) != nullptr; }, 30s))
        << s.view().userMessage;
    bench.button (marrowick::WorkbenchControl::navLab).triggerClick();
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.workspaceMode() == marrowick::WorkbenchMode::lab; }, 5s));
    return first;
}

// Drops the LAB source's drag description on the timeline's first lane at the pointer's x, as a
// drag from the source list would, and waits until its clip is on the timeline (fetched first
// when its file is not here yet). Gives the new clip's id, empty when none came.
inline juce::String dropSourceOnTimeline (marrowick::lab::LabWorkspace& lab, const juce::String& artifactId, float x)
{
    auto& timeline = lab.timeline();
    const juce::var description (marrowick::lab::timeline::artifactDragPrefix + artifactId);
    const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { juce::roundToInt (x), 40 });
    EXPECT_TRUE (timeline.isInterestedInDragSource (details));
    timeline.itemDropped (details);
    const auto& project = lab.editCycle().project();
    const bool placed = qvtest::pumpMessagesUntil ([&] { return ! project.uiState.selectedClipIds.empty(); }, 30s);
    EXPECT_TRUE (placed) << lab.editCycle().status.text();
    return placed ? project.uiState.selectedClipIds.front() : juce::String();
}
} // namespace apptest
