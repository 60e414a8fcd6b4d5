#include "FakeWorkbenchServices.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"

#include "app/App.h"
#include "app/UiPreferences.h"
#include "support/HeldWindow.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "visual/Palette.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick::visual;
using marrowick::App;
using marrowick::StartupSurface;

namespace
{
const char* themeName (Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

struct OpenWindow
{
    explicit OpenWindow (Theme theme)
    {
        qvtest::useShellDisplay();
        installTheme (Theme::light); // as at program start
        window = std::make_unique<App::Window> (theme, fake.services());
        window->setVisible (true);
        window->toFront (true);
        // The window manager places the window later than the framework takes its size, and may
        // hand it a size of its own meanwhile: what the tests read of the workbench's place on the
        // screen holds once the X server holds the window placed at its size.
        EXPECT_TRUE (qvtest::pumpMessagesUntil ([this] {
            return window->getPeer() != nullptr && qvtest::holdsContentSize (*window, workbench(), { 1440, 900 });
        }, 20s)) << "the window is placed at 1440 x 900";
    }
    ~OpenWindow()
    {
        window.reset();
        installTheme (Theme::light);
    }

    marrowick::Workbench& workbench() { return *window->getWorkbench(); }
    StartupSurface& startup() { return workbench().startupSurface(); }
    juce::Image snapshot() { return window->createComponentSnapshot (window->getLocalBounds()); }

    qvtest::FakeWorkbenchServices fake;
    std::unique_ptr<App::Window> window;
};

// The centre of the 1440 x 900 content, where the start-up cover draws its mark and squares.
constexpr int cx = 720, cy = 450;
const juce::Rectangle<int> wordmarkBox { cx - 205, cy - 127, 410, 42 };
const juce::Rectangle<int> squaresBox { cx - 160, cy - 50, 320, 130 };
const juce::Rectangle<int> statusBox { cx - 280, cy + 117, 560, 36 };
} // namespace

TEST (ShellWindow, OpensAt1440By900WithTheStartupCoverInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        OpenWindow w (theme);
        EXPECT_EQ (currentTheme(), theme) << "the workbench installs the saved theme";
        EXPECT_EQ (w.window->getName(), "QUORVANE 1.0.5");
        EXPECT_EQ (w.window->getBackgroundColour(), colour (Role::paper));
        EXPECT_EQ (w.workbench().getWidth(), 1440);
        EXPECT_EQ (w.workbench().getHeight(), 900);
        EXPECT_TRUE (w.window->isResizable());

        // The first tick on screen starts the clock and gives the cover the focus.
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            w.window->toFront (true); // the window manager may activate a new window late under load
            return w.startup().hasKeyboardFocus (false);
        }, 10s));
        EXPECT_EQ (w.startup().getStage(), StartupSurface::opening);
        EXPECT_TRUE (w.startup().isVisible());
        const auto opening = w.snapshot();
        EXPECT_TRUE (qvtest::saveScreenshot (opening, juce::String ("window-startup-") + themeName (theme)).existsAsFile());
        EXPECT_EQ (opening.getPixelAt (3, 3), colour (Role::paper));
        EXPECT_EQ (opening.getPixelAt (1436, 896), colour (Role::paper));
        EXPECT_GT (qvtest::countPixels (opening, wordmarkBox, colour (Role::wordmark), 10), 800);
        EXPECT_GT (qvtest::countPixels (opening, squaresBox, colour (Role::orange), 90), 50);
        EXPECT_EQ (qvtest::countPixels (opening, statusBox, colour (Role::muted), 30), 0) << "no status line at stage 1";

        // Eight seconds on, still waiting for the session: the slow stage with its status line.
        w.fake.now = 9000.0;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return w.startup().getStage() == StartupSurface::slow; }, 10s));
        EXPECT_EQ (w.startup().statusText(), "Preparing your workspace");
        const auto slow = w.snapshot();
        qvtest::saveScreenshot (slow, juce::String ("window-startup-slow-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (slow, statusBox, colour (Role::muted), 30), 40);

        // The session restored and the engine ready: the cover goes and gives the focus away.
        marrowick::SessionView ready;
        ready.sessionRestored = true;
        ready.connected = ready.ready = true;
        ready.statusLine = "Engine ready";
        w.workbench().applySessionView (ready);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! w.startup().isVisible(); }, 10s));
        EXPECT_FALSE (w.startup().hasKeyboardFocus (false));
        const auto page = w.snapshot();
        qvtest::saveScreenshot (page, juce::String ("window-ready-") + themeName (theme));
        // The workspace in its place: the preview's dark stage where the squares turned, and the
        // BRAXEL navigation button lit.
        const auto& layout = w.workbench().currentLayout();
        const juce::Rectangle<int> stageCentre (cx - 2, (int) layout.previewArea.getCentreY() - 2, 4, 4);
        EXPECT_EQ (qvtest::countPixels (page, stageCentre, juce::Colour (theme == Theme::dark ? 0xFF0A0C0D : 0xFF202223), 3), 16);
        EXPECT_GT (qvtest::countPixels (page, layout[marrowick::WorkbenchControl::navBraxel], colour (Role::orange), 30), 500);
    }
}

// A control's tooltip appears when the pointer rests on it, in the workspace's look: the
// palette's popup colour with its text in ink.
TEST (ShellWindow, TooltipsAppearInTheWorkspaceLookInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        OpenWindow w (theme);
        marrowick::SessionView ready;
        ready.sessionRestored = true;
        ready.connected = ready.ready = true;
        w.workbench().applySessionView (ready);
        // The cover's clock starts on its first tick on screen and ends it after 1.2 s.
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            w.fake.now += 100.0;
            return ! w.startup().isVisible();
        }, 10s));

        auto& tips = w.window->tooltips();
        EXPECT_EQ (&tips.getLookAndFeel(), &w.workbench().style());
        auto& settings = w.workbench().button (marrowick::WorkbenchControl::settings);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            w.window->toFront (true);
            // Read each time: the window manager may still move the window.
            const auto over = settings.localPointToGlobal (settings.getLocalBounds().getCentre());
            juce::Desktop::setMousePosition (over + juce::Point<int> (1, 0));
            juce::Desktop::setMousePosition (over);
            return tips.isVisible();
        }, 20s)) << "the tooltip of the settings button appears";
        EXPECT_EQ (tips.getTipFor (settings), "Settings");

        const auto image = tips.createComponentSnapshot (tips.getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("window-tooltip-") + themeName (theme));
        const auto inside = image.getBounds().reduced (3);
        EXPECT_GT (qvtest::countPixels (image, inside, colour (Role::popup), 6), inside.getWidth() * inside.getHeight() / 2)
            << "the popup colour behind the text";
        EXPECT_GT (qvtest::countPixels (image, inside, colour (Role::ink), 80), 20) << "the text in ink";
    }
}

TEST (ShellWindow, AppearanceSwitchRecoloursTheOpenWindowAndSavesInTheBackground)
{
    qvtest::TempDir temp;
    qvtest::ScopedEnvironment stateFolder ("MW_CLIENT_STATE_DIR", temp.path().toRawUTF8());
    OpenWindow w (Theme::light);
    juce::Label mutedLabel, statusLabel;
    mutedLabel.setColour (juce::Label::textColourId, colour (Role::muted));
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (0xFF2E7D32));
    w.workbench().addChildComponent (mutedLabel);
    w.workbench().addChildComponent (statusLabel);

    w.workbench().applyAppearance (Theme::dark, true);
    EXPECT_EQ (currentTheme(), Theme::dark);
    EXPECT_EQ (w.window->getBackgroundColour(), darkPalette()[Role::paper]);
    EXPECT_EQ (mutedLabel.findColour (juce::Label::textColourId), darkPalette()[Role::muted]);
    EXPECT_EQ (statusLabel.findColour (juce::Label::textColourId).getARGB(), 0xFF2E7D32u);
    EXPECT_EQ (w.workbench().style().findColour (juce::PopupMenu::backgroundColourId), darkPalette()[Role::popup]);
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return w.snapshot().getPixelAt (3, 3) == darkPalette()[Role::paper]; }, 5s));

    ASSERT_EQ (w.fake.pending.size(), 1u) << "the file is written away from the message thread";
    EXPECT_FALSE ((temp / "ui-preferences.json").exists());
    w.fake.runPending();
    EXPECT_EQ (marrowick::readUiPreferences (temp / "ui-preferences.json"), Theme::dark);

    // The theme that is current changes nothing but is saved again.
    w.workbench().applyAppearance (Theme::dark, true);
    EXPECT_EQ (mutedLabel.findColour (juce::Label::textColourId), darkPalette()[Role::muted]);
    EXPECT_EQ (w.fake.pending.size(), 1u);
    // Without persisting nothing is queued.
    w.workbench().applyAppearance (Theme::light, false);
    EXPECT_EQ (w.fake.pending.size(), 1u);
    EXPECT_EQ (mutedLabel.findColour (juce::Label::textColourId), lightPalette()[Role::muted]);
}

TEST (ShellWindow, KeyboardFocusDrawsTheOrangeRingAndOpensTheFieldOutline)
{
    qvtest::useShellDisplay();
    installTheme (Theme::light);
    Style style;
    juce::Component content;
    juce::TextButton button ("Close");
    juce::TextEditor field ("field");
    content.setLookAndFeel (&style);
    button.setName ("dialog");
    button.setBounds (20, 20, 120, 36);
    field.setBounds (20, 80, 200, 32);
    content.addAndMakeVisible (button);
    content.addAndMakeVisible (field);
    content.setSize (260, 140);
    juce::DocumentWindow window ("focus", colour (Role::paper), 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&content, true);
    window.setVisible (true);
    window.toFront (true);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return window.isShowing(); }, 10s));

    const auto orange = colour (Role::orange);
    auto ringPixels = [&] {
        const auto image = qvtest::renderComponent (button);
        return qvtest::countPixels (image, { 1, 10, 4, 16 }, orange, 70);
    };
    auto fieldOutline = [&] {
        juce::Image image (juce::Image::ARGB, field.getWidth(), field.getHeight(), true);
        juce::Graphics g (image);
        style.drawTextEditorOutline (g, field.getWidth(), field.getHeight(), field);
        return qvtest::countPixels (image, image.getBounds(), orange, 70);
    };
    EXPECT_EQ (ringPixels(), 0);
    EXPECT_EQ (fieldOutline(), 0) << "a field shows no box until it has the focus";

    // The window manager may activate the window a little later; the focus is asked for until it holds.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        window.toFront (true);
        button.grabKeyboardFocus();
        return button.hasKeyboardFocus (false);
    }, 10s));
    EXPECT_GT (ringPixels(), 6);
    qvtest::saveScreenshot (window.createComponentSnapshot (window.getLocalBounds()), "focus-button-light");

    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        field.grabKeyboardFocus();
        return field.hasKeyboardFocus (true);
    }, 10s));
    EXPECT_GT (fieldOutline(), 40);
    EXPECT_EQ (ringPixels(), 0);
    content.setLookAndFeel (nullptr);
    window.clearContentComponent();
}
