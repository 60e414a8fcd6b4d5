/*
 * Runs the connection-recovery flows on real styled alerts and pop-up menus, in the light and the
 * dark theme, and checks both what is drawn and which commands reach the fake host. RecoveryWindow
 * sets up the theme, a focused window, a background thread and the fake probes around
 * ConnectionRecovery. A test then starts a flow, waits for an alert by its title, takes its
 * picture, presses a button and waits for the next step. Alerts and menus need the message loop,
 * which turns here only while something pumps it.
 */
#include "braxel/RecoveryFakes.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"

#include "braxel/recovery/ConnectionRecovery.h"
#include "support/MessagePump.h"
#include "visual/Palette.h"
#include "visual/Style.h"
#include "visual/StyledAlert.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick;
using namespace marrowick::visual;

namespace
{
// Ends the screenshot names, so that the two themes' pictures do not overwrite each other.
const char* themeName (Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

// A workspace window with a Settings button, running the flows on the real styled alerts and
// pop-up menus; file work on a real background thread, answered by the fake probes.
struct RecoveryWindow
{
    explicit RecoveryWindow (Theme theme) : scoped (theme)
    {
        // The fakes get their answers first, so the host and the probes already hold them when
        // ConnectionRecovery is built below.
        host.view = qvtest::brokenView();
        fake.candidates = { qvtest::oldWorkspace (juce::File ("/opt/orvex/launcher/launcher.exe")) };
        fake.engineFolders = { juce::File ("/opt/orvex") };
        fake.folders = { juce::File ("/opt/orvex") };

        settings.setName ("tool");
        settings.setBounds (20, 20, 140, 36);
        surface.setLookAndFeel (&style);
        surface.addAndMakeVisible (settings);
        surface.setSize (1000, 700);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&surface, true);
        window.setTopLeftPosition (60, 60);
        window.setVisible (true);
        // The window manager grants the focus in its own time, so the request is repeated on each
        // turn of the pump until the peer reports it.
        qvtest::pumpMessagesUntil ([this] {
            window.toFront (true);
            return window.isShowing() && window.getPeer() != nullptr && window.getPeer()->isFocused();
        }, 10s);
        // The workspace holds the focus, as the program's does; a pop-up menu stays open only
        // while one of the program's components has it.
        surface.setWantsKeyboardFocus (true);
        // The flag has to be set before this call, because JUCE does not give the focus to a
        // component that does not want it.
        surface.grabKeyboardFocus();

        // The real services bring the alerts, the menus anchored at the Settings button and the
        // background jobs. Only the probes and the environment are then replaced with the fake's.
        auto services = RecoveryServices::forComponent (surface, [this] { return &settings; }, style,
                                                         [this] (std::function<void()> job) { pool.addJob (std::move (job)); });
        auto answered = fake.services();
        services.probes = answered.probes;
        services.environment = answered.environment;
        recovery = std::make_unique<ConnectionRecovery> (host, std::move (services));
    }

    // The order matters here. Menus and alerts are ended first, and the pump lets their answers
    // arrive while recovery still exists. Then recovery goes, and the pool gets up to 5 s to
    // finish or drop its jobs. Last, the surface leaves the window and lets go of the style, which
    // JUCE requires before a look-and-feel is destroyed.
    ~RecoveryWindow()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // Ending one alert can leave another beneath it still modal, so this goes on until none is
        // left.
        while (auto* alert = qvtest::currentModalAlert())
            alert->exitModalState (0);
        qvtest::pumpMessagesFor (50ms);
        recovery.reset();
        pool.removeAllJobs (true, 5000);
        window.clearContentComponent();
        surface.setLookAndFeel (nullptr);
    }

    StyledAlert* waitForAlert (const juce::String& title)
    {
        StyledAlert* found = nullptr;
        qvtest::pumpMessagesUntil ([&] {
            found = dynamic_cast<StyledAlert*> (qvtest::currentModalAlert());
            return found != nullptr && found->isShowing() && found->getName() == title;
        }, 10s);
        // The title is compared again because after a timeout `found` may hold a different alert,
        // which must come back as null.
        return found != nullptr && found->getName() == title ? found : nullptr;
    }

    // A pop-up menu is a desktop component of its own and is recognised by elimination: it is
    // showing, it is not the workspace window and it is not an alert. The loop does not stop at
    // the first match, so the last one in the desktop's list is returned.
    juce::Component* waitForMenu()
    {
        juce::Component* menu = nullptr;
        qvtest::pumpMessagesUntil ([&] {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != &window && c->isShowing() && dynamic_cast<juce::AlertWindow*> (c) == nullptr)
                    menu = c;
            return menu != nullptr;
        }, 10s);
        return menu;
    }

    // Waits until no alert at all is modal, not just this one. It therefore suits steps that do
    // not open another alert at once, such as the repair button, which leads to a menu.
    static void press (StyledAlert& alert, int index)
    {
        alert.alertButtons()[index]->triggerClick();
        qvtest::pumpMessagesUntil ([] { return qvtest::currentModalAlert() == nullptr; }, 10s);
    }

    // The alert in the palette: its face, the title in ink, the first button accent-filled.
    static void expectStyled (const juce::Image& image, StyledAlert& alert)
    {
        const auto& p = currentPalette();
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (8, image.getHeight() / 2), p[Role::popup]));
        EXPECT_GT (qvtest::countPixels (image, { 0, 0, image.getWidth(), 50 }, p[Role::ink], 30), 30) << "title";
        const auto primary = alert.alertButtons()[0]->getBoundsInParent();
        // More than half of the button's area must be the accent colour, which leaves room for the
        // caption: a 100 by 30 button needs over 1500 of its 3000 pixels.
        EXPECT_GT (qvtest::countPixels (image, primary, p[Role::orange], 20), primary.getWidth() * primary.getHeight() / 2);
        for (auto* button : alert.alertButtons())
            EXPECT_TRUE (image.getBounds().contains (button->getBoundsInParent())) << "not clipped";
    }

    // The display and the framework before any component.
    struct Display
    {
        // Members are built in the order they are declared, so this one has to stay first.
        Display() { qvtest::useShellDisplay(); }
    } display;
    // Declared ahead of the style, the surface and the window, so that they are made under the
    // theme; the window takes its background colour as it is built.
    qvtest::ScopedTheme scoped;
    Style style;
    juce::Component surface;
    juce::TextButton settings { "SETTINGS" };
    juce::DocumentWindow window { "workspace", colour (Role::paper), 0 };
    // With a single thread, the jobs run one at a time in the order they were added.
    juce::ThreadPool pool { 1 };
    qvtest::FakeRecoveryHost host;
    qvtest::FakeRecoveryServices fake;
    std::unique_ptr<ConnectionRecovery> recovery;
};
} // namespace

TEST (RecoveryDialogDisplay, RecoverDialogThenTheRepairMenuAtTheSettingsButtonInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        RecoveryWindow w (theme);
        w.recovery->showConnectionRecovery();
        auto* dialog = w.waitForAlert ("Recover saved connection");
        ASSERT_NE (dialog, nullptr);
        // A substituted typeface would change the text widths and so the whole picture.
        EXPECT_EQ (dialog->getLookAndFeel().getAlertWindowTitleFont().getTypefacePtr()->getName(), "Liberation Sans");
        const auto image = dialog->createComponentSnapshot (dialog->getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("recovery-dialog-") + themeName (theme));
        RecoveryWindow::expectStyled (image, *dialog);

        RecoveryWindow::press (*dialog, 1); // "Repair connection"
        auto* menu = w.waitForMenu();
        ASSERT_NE (menu, nullptr);
        // The interlock covers the whole flow: it is still set now that the alert has gone and
        // only the menu is open.
        EXPECT_TRUE (w.recovery->interlock().setupDialogOpen);
        const auto menuImage = menu->createComponentSnapshot (menu->getLocalBounds());
        qvtest::saveScreenshot (menuImage, juce::String ("recovery-repair-menu-") + themeName (theme));
        EXPECT_TRUE (qvtest::nearColour (menuImage.getPixelAt (4, menuImage.getHeight() - 4), currentPalette()[Role::popup]));
        EXPECT_GT (qvtest::countPixels (menuImage, menuImage.getBounds().reduced (20, 0), currentPalette()[Role::ink], 40), 100);
        EXPECT_LT (std::abs (menu->getScreenY() - w.settings.getScreenBounds().getBottom()), 40) << "anchored at Settings";

        juce::PopupMenu::dismissAllActiveMenus();
        // Dismissing a menu is answered through the message loop, so the interlock drops only
        // after some pumping. Backing out this way must send the host nothing.
        EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! w.recovery->interlock().setupDialogOpen; }, 10s));
        EXPECT_TRUE (w.host.commands.empty());
    }
}

TEST (RecoveryDialogDisplay, ConfirmationsAndTheRepairResultInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        RecoveryWindow w (theme);
        // With unsaved changes in the view, agreeing to the repair must also send
        // discardUnsavedChanges, which is checked below.
        w.host.view.unsavedChanges = true;
        RepairRequest request;
        // Assigns just the RepairCandidate part of the request; whatever RepairRequest adds to it
        // is left alone.
        static_cast<RepairCandidate&> (request) = qvtest::oldWorkspace();
        request.engineFolder = juce::File ("/opt/orvex");
        request.expectedFingerprint = "missing";
        w.recovery->confirmRepair (request);
        auto* confirm = w.waitForAlert ("Repair existing connection?");
        ASSERT_NE (confirm, nullptr);
        auto image = confirm->createComponentSnapshot (confirm->getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("recovery-confirm-repair-") + themeName (theme));
        RecoveryWindow::expectStyled (image, *confirm);
        RecoveryWindow::press (*confirm, 0); // "Discard unsaved & repair"
        ASSERT_EQ (w.host.commands.size(), 1u);
        EXPECT_EQ (w.host.commands[0].kind, SetupCommand::Kind::repair);
        EXPECT_TRUE (w.host.commands[0].request.discardUnsavedChanges);

        // The test plays the session's answer itself: a copy of the view with the repair counter
        // raised and the success message filled in.
        auto after = w.host.view;
        after.repairCounter = 1;
        after.repairSucceeded = true;
        after.repairMessage = "Connection repaired. Close and reopen QUORVANE to use the verified workspace. Existing sounds and "
                              "LAB projects were not moved or deleted.";
        // The host's view is changed before the notice, so recovery meets the same state in the
        // host as in the argument.
        w.host.view = after;
        w.recovery->sessionViewChanged (after);
        auto* result = w.waitForAlert ("Connection repaired - restart QUORVANE");
        ASSERT_NE (result, nullptr);
        image = result->createComponentSnapshot (result->getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("recovery-repaired-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (image, { 0, 0, image.getWidth(), 50 }, currentPalette()[Role::ink], 30), 30);
        RecoveryWindow::press (*result, 0);

        w.recovery->confirmEngineRelocation (juce::File ("/mnt/moved/ORVEX Engine & Models"));
        auto* relocate = w.waitForAlert ("Use this ORVEX installation?");
        ASSERT_NE (relocate, nullptr);
        image = relocate->createComponentSnapshot (relocate->getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("recovery-confirm-relocation-") + themeName (theme));
        RecoveryWindow::expectStyled (image, *relocate);
        // The call goes through Component, where keyPressed is public, and still reaches the
        // alert's own override because the function is virtual.
        static_cast<juce::Component&> (*relocate).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); // "Back"
        qvtest::pumpMessagesUntil ([] { return qvtest::currentModalAlert() == nullptr; }, 10s);
        // The one command is the repair from before.
        EXPECT_EQ (w.host.commands.size(), 1u) << "Escape locates nothing";
        EXPECT_FALSE (w.recovery->interlock().setupDialogOpen);
    }
}
