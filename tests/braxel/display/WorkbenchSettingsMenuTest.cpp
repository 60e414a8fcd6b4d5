// The settings menu on the workbench: the pop-up drawn with the workspace's style, and what its
// answers do through the services a test answers.
#include "RecoveryDriving.h"
#include "WorkbenchWindow.h"

#include "braxel/WorkbenchFixtures.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"
#include "visual/Palette.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick::visual;
using marrowick::WorkbenchMode;

namespace
{
struct MenuBench
{
    MenuBench()
    {
        marrowick::WorkbenchServices s;
        s.runInBackground = [this] (std::function<void()> job) { jobs.push_back (std::move (job)); };
        s.libraryFolder = [this] { return temp.path(); };
        s.saveAppearance = [this] (Theme theme) { saved.push_back (theme); };
        s.folders = folders;
        w = std::make_unique<qvtest::WorkbenchWindow> (Theme::light, std::move (s));
        w->workbench().applySessionView (qvtest::readyView());
    }
    void runJobs()
    {
        auto pending = std::move (jobs);
        jobs.clear();
        for (auto& job : pending)
            job();
        qvtest::pumpMessagesFor (50ms);
    }
    static juce::Component* openMenu()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); dynamic_cast<juce::DocumentWindow*> (c) == nullptr && c->isShowing())
                return c;
        return nullptr;
    }

    qvtest::TempDir temp;
    std::shared_ptr<qvtest::AnsweredFolderService> folders = std::make_shared<qvtest::AnsweredFolderService>();
    std::vector<std::function<void()>> jobs;
    std::vector<Theme> saved;
    std::unique_ptr<qvtest::WorkbenchWindow> w;
};
} // namespace

TEST (WorkbenchSettingsMenu, PopsUpAtTheSettingsButtonInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        MenuBench m;
        m.w->workbench().applyAppearance (theme, false);
        // A menu of a window without the focus closes at once.
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            m.w->window->toFront (true);
            auto* peer = m.w->window->getPeer();
            return peer != nullptr && peer->isFocused();
        }, 10s));
        m.w->workbench().showSettingsMenu();
        juce::Component* menu = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (menu = MenuBench::openMenu()) != nullptr; }, 10s));
        const auto image = menu->createComponentSnapshot (menu->getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("workbench-settings-menu-") + (theme == Theme::dark ? "dark" : "light"));
        EXPECT_GT (image.getHeight(), 250) << "eleven entries";
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), colour (Role::popup), 4), image.getWidth() * image.getHeight() / 2);
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), colour (Role::ink), 60), 200) << "the entries' text";
        // Dismissed: nothing happens.
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return MenuBench::openMenu() == nullptr; }, 10s));
        EXPECT_TRUE (m.jobs.empty());
        EXPECT_TRUE (m.folders->titles.isEmpty());
    }
}

TEST (WorkbenchSettingsMenu, AnswersGoThroughTheFolderServiceTheDialogsAndTheWorkspace)
{
    MenuBench m;
    auto& bench = m.w->workbench();

    // "Open Library folder": decided in the background, opened through the service.
    bench.settingsMenuAction (2);
    ASSERT_EQ (m.jobs.size(), 1u);
    m.runJobs();
    ASSERT_EQ (m.folders->opened.size(), 1u);
    EXPECT_EQ (m.folders->opened[0], m.temp.path());
    // "Open session folder" without a "sessions" folder opens nothing; with one it opens it.
    bench.settingsMenuAction (3);
    m.runJobs();
    EXPECT_EQ (m.folders->opened.size(), 1u);
    ASSERT_TRUE ((m.temp / "sessions").createDirectory());
    bench.settingsMenuAction (3);
    m.runJobs();
    ASSERT_EQ (m.folders->opened.size(), 2u);
    EXPECT_EQ (m.folders->opened[1], m.temp / "sessions");

    // Without a session the setup entries start nothing: no chooser, no dialog (with one, they
    // run the connection recovery, which the recovery's own tests follow).
    for (int setupEntry : { 1, 16, 17, 18, 19 })
    {
        bench.settingsMenuAction (setupEntry);
        qvtest::pumpMessagesFor (20ms);
        EXPECT_TRUE (m.folders->titles.isEmpty()) << setupEntry;
        EXPECT_EQ (qvtest::currentModalAlert(), nullptr) << setupEntry;
    }

    // "Dark": applied after the menu has gone, and saved.
    bench.settingsMenuAction (21);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([] { return currentTheme() == Theme::dark; }, 5s));
    m.runJobs();
    EXPECT_EQ (m.saved, std::vector<Theme> { Theme::dark });

    // "Quick start / setup": PLAY, with the card asked for again.
    ASSERT_EQ (bench.workspaceMode(), WorkbenchMode::braxel);
    bench.settingsMenuAction (15);
    EXPECT_EQ (bench.workspaceMode(), WorkbenchMode::play);
    EXPECT_TRUE (bench.quickStartFlags().requested);
    EXPECT_FALSE (bench.quickStartFlags().completed);

    // Any other answer does nothing.
    bench.settingsMenuAction (0);
    bench.settingsMenuAction (99);
    EXPECT_TRUE (m.jobs.empty());
}
