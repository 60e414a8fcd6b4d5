#include "../WorkspaceFixture.h"
#include "../../visual/display/ShellDisplay.h"
#include "LabScreenshotSupport.h"
#include "visual/VisualTestSupport.h"

#include "visual/Palette.h"
#include "visual/StyledAlert.h"
#include "visual/Style.h"

using namespace labtest;
using namespace std::chrono_literals;
using marrowick::visual::Role;
using marrowick::visual::Theme;
using Button = LabWorkspace::Button;

// The PROJECT menu as it opens at its button, a track's menu and the rename dialog's desktop form,
// on the page in both themes.
namespace
{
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

    // Waits for the menu just asked for, saves it over the page as `name` and checks it is drawn
    // on the popup colour with `inkPixels` of enabled text; the menu stays open.
    juce::Component* expectMenuShot (const juce::String& name, int minimumHeight, int inkPixels, juce::Image& shot)
    {
        juce::Component* menu = nullptr;
        EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return (menu = openMenuWindow()) != nullptr && menu->getHeight() > minimumHeight; }, 10s))
            << name;
        if (menu == nullptr)
            return nullptr;
        shot = menu->createComponentSnapshot (menu->getLocalBounds());
        qvtest::saveScreenshot (overPage (*menu, shot), name);
        EXPECT_GT (qvtest::countPixels (shot, shot.getBounds(), marrowick::visual::colour (Role::popup), 4), shot.getWidth() * shot.getHeight() / 3)
            << name;
        EXPECT_GT (qvtest::countPixels (shot, shot.getBounds(), marrowick::visual::colour (Role::ink), 40), inkPixels) << name << " enabled items";
        return menu;
    }

    void dismissMenu()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        qvtest::pumpMessagesUntil ([] { return openMenuWindow() == nullptr; }, 10s);
        destroyWorkspace();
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
        juce::Image image;
        auto* menu = expectMenuShot (juce::String ("lab-page-project-menu-") + themeName (theme), 150, 200, image);
        ASSERT_NE (menu, nullptr);
        // Below the PROJECT button, shifted left only as far as its width needs on the screen.
        const auto at = w.button (Button::project).getScreenBounds();
        EXPECT_TRUE (menu->getScreenBounds().getHorizontalRange().intersects (at.getHorizontalRange())) << "at the PROJECT button";
        EXPECT_GE (menu->getScreenY(), at.getY());
        dismissMenu();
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
        juce::Image image;
        ASSERT_NE (expectMenuShot (juce::String ("lab-page-track-menu-") + themeName (theme), 200, 60, image), nullptr);
        const auto popup = marrowick::visual::colour (Role::popup);
        const auto dimmed = popup.overlaidWith (marrowick::visual::colour (Role::muted).withMultipliedAlpha (0.55f));
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), dimmed, 12), 200) << "disabled items";
        dismissMenu();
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
