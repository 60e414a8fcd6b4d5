#include "ShellDisplay.h"

#include "visual/Fonts.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvtest
{
namespace
{
struct ShellDisplayState
{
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

juce::AlertWindow* currentModalAlert()
{
    return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
}
} // namespace qvtest
