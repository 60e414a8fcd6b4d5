#include "ShellDisplay.h"

#include "support/HeldWindow.h"
#include "support/MessagePump.h"
#include "support/XErrorTolerance.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvtest
{
namespace
{
struct ShellDisplayState
{
    // The framework keeps Xlib's fatal default X error handler in a test process; requests about
    // windows openbox has just destroyed (its frames, as popups and alerts close) must not end it.
    ShellDisplayState() { tolerateXErrorsForGoneWindows(); }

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
juce::Component* shownPopupMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing() && c->getName() == "menu")
            return c;
    return nullptr;
}

juce::Image withMenuOver (juce::Image page, const juce::Component& pageComponent, juce::Component& menu)
{
    const auto picture = menu.createComponentSnapshot (menu.getLocalBounds());
    juce::Graphics g (page);
    g.drawImageAt (picture, menu.getScreenX() - pageComponent.getScreenX(), menu.getScreenY() - pageComponent.getScreenY());
    return page;
}

StyledWindow::StyledWindow (juce::Component& content)
    : window ("styled", marrowick::visual::colour (marrowick::visual::Role::paper), 0)
{
    useShellDisplay();
    host.setLookAndFeel (&style);
    host.addAndMakeVisible (content);
    host.setSize (content.getRight() + 100, content.getBottom() + 100);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&host, true);
    window.setTopLeftPosition (100, 100);
    window.setVisible (true);
    // On a loaded desktop openbox may first give a new window a size of its own (the framework
    // then keeps its 128 x 128 minimum), so the content's size is asked for again until the X
    // server holds the window placed at it; what a test reads of the window's place on the screen
    // (a pointer moved over a child) is then where the window stays.
    const auto wanted = host.getBounds().getBottomRight();
    EXPECT_TRUE (pumpMessagesUntil ([this, wanted] {
        window.toFront (true);
        return holdsContentSize (window, host, wanted);
    }, std::chrono::seconds (20))) << "the styled window is placed at its size";
}

StyledWindow::~StyledWindow()
{
    window.clearContentComponent();
    host.setLookAndFeel (nullptr);
}
} // namespace qvtest
