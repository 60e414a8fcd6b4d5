/*
 * Starts the X display and the GUI framework that the window tests share, and answers the
 * workbench's services from plain fields. The first useShellDisplay call builds the state, later
 * calls reuse it, and a global test environment ends it. Queued jobs run only when a test calls
 * runPending.
 */
#include "ShellDisplay.h"

#include "app/Fonts.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvtest
{
namespace
{
struct ShellDisplayState
{
    // Declared before `gui`, so it starts first and is destroyed last: the framework has a display
    // for its whole life.
    DisplayServer display;
    juce::ScopedJuceInitialiser_GUI gui;
};
std::unique_ptr<ShellDisplayState>& shellDisplayState()
{
    static std::unique_ptr<ShellDisplayState> state;
    return state;
}

// Ends the framework and the display after the last test, before static objects (the framework's
// and the program's) are destroyed in an order of their own.
class ShellDisplayEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { shellDisplayState().reset(); }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new ShellDisplayEnvironment);
} // namespace

void useShellDisplay()
{
    auto& state = shellDisplayState();
    if (state == nullptr)
        state = std::make_unique<ShellDisplayState>();
    marrowick::visual::useProgramFacesByDefault();
}

marrowick::WorkbenchServices FakeWorkbenchServices::services()
{
    marrowick::WorkbenchServices s;
    s.runInBackground = [this] (std::function<void()> job) { pending.push_back (std::move (job)); };
    s.copyToClipboard = [this] (const juce::String& text) {
        clipboard = text;
        ++copies;
    };
    s.reducedMotion = [this] { return reducedMotion; };
    s.clock = [this] { return now; };
    return s;
}

int FakeWorkbenchServices::runPending()
{
    // Taken out first: a job that queues another adds it to `pending` for the next call, without
    // disturbing this loop.
    auto jobs = std::move (pending);
    pending.clear();
    for (auto& job : jobs)
        job();
    return static_cast<int> (jobs.size());
}

juce::AlertWindow* currentModalAlert()
{
    return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
}
} // namespace qvtest
