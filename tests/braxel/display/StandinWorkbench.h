#pragma once

#include "WorkbenchWindow.h"

#include "standin/StandinFixture.h"
#include "support/ScopedEnvironment.h"

#include <functional>

namespace qvtest
{
// The workbench's services around the real session on this machine's engine setup, with parts
// that record when they are built and go.
marrowick::WorkbenchServices realSessionServices (std::shared_ptr<EventLog> log, std::shared_ptr<juce::ThreadPool> pool);

// A workbench in its window whose real session controller starts the stand-in engine through its
// launcher, with the client state and the LAB root in the engine's temporary folder. The parts
// record when they are built and go; `adjust` may change the services before the window opens,
// which shows the workbench in `theme`.
struct StandinWorkbench
{
    explicit StandinWorkbench (std::function<void (marrowick::WorkbenchServices&)> adjust = {},
                               marrowick::visual::Theme theme = marrowick::visual::Theme::light);
    ~StandinWorkbench();

    marrowick::Workbench& bench() { return w->workbench(); }
    const marrowick::SessionView& view() { return bench().sessionView(); }

    // The cover ends once the session is restored and the engine ready; then BRAXEL is chosen.
    void readyInBraxel();
    // And the prompt typed, as a user would.
    void readyToGenerate (const juce::String& prompt);
    // GENERATE's click, until the job runs or has results.
    void clickGenerate();
    // Both, until the job has made its four sounds.
    void generateFour (const juce::String& prompt);

    LaunchableInstallation engine;
    StandinClientEnvironment client { engine };
    juce::File stateFolder = client.stateFolder;
    ScopedEnvironment labRoot { "MW_LAB_ROOT", (engine.temp / "lab").getFullPathName().toRawUTF8() };
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    std::shared_ptr<juce::ThreadPool> pool = std::make_shared<juce::ThreadPool> (1);
    std::unique_ptr<WorkbenchWindow> w;
};
} // namespace qvtest
