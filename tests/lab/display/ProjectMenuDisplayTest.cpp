#include "../WorkspaceFixture.h"
#include "../../visual/display/ShellDisplay.h"
#include "OpenMenuWindow.h"
#include "visual/VisualTestSupport.h"

#include "visual/Palette.h"
#include "visual/StyledAlert.h"
#include "visual/Style.h"

using namespace labtest;
using namespace std::chrono_literals;
using marrowick::visual::Role;
using marrowick::visual::Theme;
using Button = LabWorkspace::Button;

// The PROJECT menu as it opens at its button, and the rename dialog's desktop form, on the page in
// both themes.
namespace
{
struct DisplayFirst
{
    DisplayFirst() { qvtest::useShellDisplay(); }
};

const char* themeName (Theme t)
{
    return t == Theme::dark ? "dark" : "light";
}

// The styled alert showing on the desktop, or nullptr.
marrowick::visual::StyledAlert* openAlert()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<marrowick::visual::StyledAlert*> (desktop.getComponent (i)); alert != nullptr && alert->isShowing())
            return alert;
    return nullptr;
}

class ProjectMenuScreens : public DisplayFirst, public WorkspaceFixture
{
protected:
    ~ProjectMenuScreens() override
    {
        destroyWorkspace();
        host.setLookAndFeel (nullptr);
    }

    // The page with a package open, drawn with the program's style.
    LabWorkspace& openPage()
    {
        auto& w = makeWorkspace (1920, 1080, false);
        openAndSettle (savePackage ("Small", { "Drums", "Bass" }));
        host.setLookAndFeel (&style);
        return w;
    }

    // The page with `window` drawn over it where it shows on the screen.
    juce::Image overPage (juce::Component& window, const juce::Image& shot)
    {
        auto composite = qvtest::renderComponent (host);
        juce::Graphics g (composite);
        g.drawImageAt (shot, window.getScreenX() - host.getScreenX(), window.getScreenY() - host.getScreenY());
        return composite;
    }

    marrowick::visual::Style style;
};
} // namespace

TEST_F (ProjectMenuScreens, TheProjectMenuOpensAtItsButtonInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = openPage();
        ASSERT_TRUE (w.button (Button::project).isEnabled());
        w.button (Button::project).onClick();
        juce::Component* menu = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (menu = openMenuWindow()) != nullptr && menu->getHeight() > 150; }, 10s));
        const auto image = menu->createComponentSnapshot (menu->getLocalBounds());
        qvtest::saveScreenshot (overPage (*menu, image), juce::String ("lab-page-project-menu-") + themeName (theme));

        const auto popup = marrowick::visual::colour (Role::popup);
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), popup, 4), image.getWidth() * image.getHeight() / 3);
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), marrowick::visual::colour (Role::ink), 40), 200) << "the items";
        // Below the PROJECT button, shifted left only as far as its width needs on the screen.
        const auto at = w.button (Button::project).getScreenBounds();
        EXPECT_TRUE (menu->getScreenBounds().getHorizontalRange().intersects (at.getHorizontalRange())) << "at the PROJECT button";
        EXPECT_GE (menu->getScreenY(), at.getY());

        juce::PopupMenu::dismissAllActiveMenus();
        qvtest::pumpMessagesUntil ([] { return openMenuWindow() == nullptr; }, 10s);
        destroyWorkspace();
    }
}

// A track's menu at its header button: rename, move and remove, the items of parts not built drawn
// disabled between them.
TEST_F (ProjectMenuScreens, TheTrackMenuShowsThePartsNotBuiltDisabledInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = openPage();
        const auto track = w.editCycle().project().tracks[0].trackId;
        const auto header = w.timeline().getScreenBounds().withSize (280, 60).translated (0, 60);
        w.timeline().onTrackMenu (track, header);
        juce::Component* menu = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (menu = openMenuWindow()) != nullptr && menu->getHeight() > 200; }, 10s));
        const auto image = menu->createComponentSnapshot (menu->getLocalBounds());
        qvtest::saveScreenshot (overPage (*menu, image), juce::String ("lab-page-track-menu-") + themeName (theme));
        const auto popup = marrowick::visual::colour (Role::popup);
        const auto dimmed = popup.overlaidWith (marrowick::visual::colour (Role::muted).withMultipliedAlpha (0.55f));
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), marrowick::visual::colour (Role::ink), 40), 60) << "rename, move down, remove";
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), dimmed, 12), 200) << "disabled items";

        juce::PopupMenu::dismissAllActiveMenus();
        qvtest::pumpMessagesUntil ([] { return openMenuWindow() == nullptr; }, 10s);
        destroyWorkspace();
    }
}

// The desktop form of the rename dialog: the styled alert with the field "name" holding the
// name, Return renaming and Escape cancelling.
TEST_F (ProjectMenuScreens, TheRenameDialogInBothThemesAnswersReturnAndEscape)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        openPage();
        const auto dialog = makeDesktopTextEntryDialog();
        juce::StringArray entered;
        dialog->enterText (renameRequest ("Rename project", "Small"), [&] (const juce::String& text) { entered.add (text); });
        marrowick::visual::StyledAlert* alert = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (alert = openAlert()) != nullptr && alert->getHeight() > 60; }, 10s));
        ASSERT_NE (alert->getTextEditor ("name"), nullptr);
        EXPECT_EQ (alert->getTextEditorContents ("name"), "Small");
        ASSERT_EQ (alert->alertButtons().size(), 2);
        EXPECT_EQ (alert->alertButtons()[0]->getButtonText(), "Rename");
        EXPECT_EQ (alert->alertButtons()[1]->getButtonText(), "Cancel");

        // Let the caret and the layout settle before the picture.
        qvtest::pumpMessagesFor (100ms);
        const auto image = alert->createComponentSnapshot (alert->getLocalBounds());
        qvtest::saveScreenshot (overPage (*alert, image), juce::String ("lab-page-rename-dialog-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), marrowick::visual::colour (Role::ink), 40), 100) << "title and name";
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), marrowick::visual::colour (Role::orange), 30), 100) << "the Rename button";

        alert->getTextEditor ("name")->setText ("Renamed", false);
        ASSERT_TRUE (static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return openAlert() == nullptr; }, 10s)) << "the dialog goes when dismissed";
        EXPECT_EQ (entered, juce::StringArray ({ "Renamed" }));

        dialog->enterText (renameRequest ("Rename project", "Small"), [&] (const juce::String& text) { entered.add (text); });
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (alert = openAlert()) != nullptr; }, 10s));
        ASSERT_TRUE (static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return openAlert() == nullptr; }, 10s));
        EXPECT_EQ (entered.size(), 1) << "Escape renames nothing";
        destroyWorkspace();
    }
}
