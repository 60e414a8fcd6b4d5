/*
 * Checks the settings menu from both ends: which entries a connection state gives, and which
 * action each result id leads to. settingsMenu builds the list from the view, the theme and the
 * environment variables in force, and settingsMenuAction turns the chosen id into an action
 * without carrying it out. The two share nothing but the ids, so a new or changed id has to be
 * handled in both. Several checks use positions in the list, which shift when an entry is added
 * above them.
 */
#include "braxel/workbench/SettingsMenu.h"

#include "WorkbenchFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;
using A = SettingsAction::Kind;

TEST (SettingsMenu, EntriesInOrder)
{
    auto view = qvtest::readyView();
    // The second argument is the dark theme and only moves the tick between 20 and 21.
    const auto menu = settingsMenu (view, true);
    juce::StringArray lines;
    for (const auto& e : menu)
    {
        // Submenu entries are added in brackets to the line of their parent. Appearance itself has
        // id 0 and serves just to open them, so the choice comes back as 20 or 21.
        juce::String line = e.isSeparator() ? "---" : juce::String (e.id) + " " + e.text + (e.enabled ? "" : " (off)");
        for (const auto& sub : e.subMenu)
            line << " [" << sub.id << " " << sub.text << (sub.ticked ? " *" : "") << "]";
        lines.add (line);
    }
    EXPECT_EQ (lines.joinIntoString ("\n"),
               "1 Reconnect sound engine\n"
               "16 Locate ORVEX...\n"
               "19 Locate / choose Library...\n"
               "2 Open Library folder\n"
               "3 Open session folder\n"
               "17 Diagnostics...\n"
               "18 Repair saved connection... (off)\n"
               "---\n"
               "0 Appearance [20 Light] [21 Dark *]\n"
               "---\n"
               "15 Quick start / setup");

    // Counting from 0 with separators included, 8 is Appearance and 6 is the repair entry.
    EXPECT_TRUE (settingsMenu (view, false)[8].subMenu[0].ticked);
    for (auto broken : { &ConnectionStatus::restartRequired, &ConnectionStatus::engineVerified, &ConnectionStatus::libraryWritable })
    {
        auto v = view;
        // Negating works for both kinds of flag: restartRequired is a fault when true, the other
        // two when false. One fault alone must turn the repair entry on.
        v.connection.*broken = ! (v.connection.*broken);
        EXPECT_TRUE (settingsMenu (v, false)[6].enabled);
    }
}

// While the environment sets the connection no repair is offered: the entry is off even for a
// broken saved connection, and the line under it names what keeps it off.
TEST (SettingsMenu, RepairIsOffAndSaysWhyWhileTheEnvironmentSetsTheConnection)
{
    auto view = qvtest::readyView();
    // The broken Library would turn the repair entry on by itself. The last check of the test,
    // with no variables, confirms this, so it is the variables that turn it off in the loop.
    view.connection.libraryWritable = false;
    const struct
    {
        juce::StringArray variables;
        const char* line;
    } cases[] = {
        { { "MW_LAUNCHER_PATH" }, "Repair is off while MW_LAUNCHER_PATH is set" },
        { { "MW_CLIENT_STATE_DIR", "MW_LAUNCHER_PATH" }, "Repair is off while MW_CLIENT_STATE_DIR and MW_LAUNCHER_PATH are set" },
    };
    for (const auto& c : cases)
    {
        const auto menu = settingsMenu (view, false, c.variables);
        // The explaining line is a header right after the repair entry. It raises the count from
        // 11 to 12 and moves the separator from 7 to 8.
        ASSERT_EQ (menu.size(), 12u);
        EXPECT_EQ (menu[6].id, 18);
        EXPECT_FALSE (menu[6].enabled) << c.line;
        EXPECT_TRUE (menu[7].isHeader());
        EXPECT_EQ (menu[7].text, c.line);
        EXPECT_TRUE (menu[8].isSeparator());
    }
    EXPECT_TRUE (settingsMenu (view, false, {})[6].enabled);
}

TEST (SettingsMenu, ResultsGiveTheirActions)
{
    // A real temporary folder is used because isFolder asks the disk, and opening a folder depends
    // on its answer.
    qvtest::TempDir library;
    auto view = qvtest::readyView();
    const auto isFolder = [] (const juce::File& f) { return f.isDirectory(); };
    SettingsContext context { view, true, true, library.file(), isFolder };

    EXPECT_EQ (settingsMenuAction (1, context).kind, A::connect);
    const auto locate = settingsMenuAction (16, context);
    EXPECT_EQ (locate.kind, A::chooseEngineFolder);
    EXPECT_EQ (locate.text, "Locate the ORVEX Engine & Models installation folder");
    EXPECT_EQ (settingsMenuAction (19, context).kind, A::changeLibrary);
    EXPECT_EQ (settingsMenuAction (2, context).folder, library.file());
    // This has to run before sessions is created below: the same id gives no action first and the
    // folder afterwards.
    EXPECT_EQ (settingsMenuAction (3, context).kind, A::none) << "no sessions folder yet";
    ASSERT_TRUE (library.file().getChildFile ("sessions").createDirectory());
    EXPECT_EQ (settingsMenuAction (3, context).folder, library.file().getChildFile ("sessions"));
    EXPECT_EQ (settingsMenuAction (17, context).kind, A::showDiagnostics);
    EXPECT_EQ (settingsMenuAction (18, context).kind, A::showRecoveryMenu);
    // The last field is the dark theme, false for Light and true for Dark. Whole actions are
    // compared, so the unused text and folder must be empty as well.
    EXPECT_EQ (settingsMenuAction (20, context), (SettingsAction { A::applyAppearance, {}, {}, false }));
    EXPECT_EQ (settingsMenuAction (21, context), (SettingsAction { A::applyAppearance, {}, {}, true }));
    EXPECT_EQ (settingsMenuAction (15, context).kind, A::showQuickStart);
    // JUCE menus return 0 when dismissed. The others are ids that the menu does not have, with 22
    // just past the last appearance entry, and they must do nothing.
    for (int dismissed : { 0, -1, 4, 22 })
        EXPECT_EQ (settingsMenuAction (dismissed, context).kind, A::none);

    // A missing Library folder opens nothing.
    SettingsContext gone { view, true, true, library.file().getChildFile ("gone"), isFolder };
    EXPECT_EQ (settingsMenuAction (2, gone).kind, A::none);
    EXPECT_EQ (settingsMenuAction (3, gone).kind, A::none);
}

TEST (SettingsMenu, ReconnectAndLocateGoToRecoveryWhenTheConnectionIsBroken)
{
    auto view = qvtest::readyView();
    // The second field says whether a session exists. The Library folder and the folder test are
    // left empty, since results 1 and 16 open no folder.
    SettingsContext noSession { view, false, true, {}, {} };
    EXPECT_EQ (settingsMenuAction (1, noSession).kind, A::openConnectionRecovery);

    view.connection.stateFound = false;
    SettingsContext broken { view, true, true, {}, {} };
    EXPECT_EQ (settingsMenuAction (1, broken).kind, A::openConnectionRecovery);
    // With a broken connection, locating the engine still goes to the chooser, since a new engine
    // folder may be what is needed. Only the pending restart set below sends it to recovery.
    EXPECT_EQ (settingsMenuAction (16, broken).kind, A::chooseEngineFolder);

    view.connection.restartRequired = true;
    SettingsContext restart { view, true, true, {}, {} };
    EXPECT_EQ (settingsMenuAction (16, restart).kind, A::openConnectionRecovery);
    // The third field set to false blocks locating altogether. It is checked with the restart
    // still pending, which shows that it takes precedence over the way to recovery.
    SettingsContext locked { view, true, false, {}, {} };
    EXPECT_EQ (settingsMenuAction (16, locked).kind, A::none);
}

TEST (SettingsMenu, QuickStartIsAskedForAgain)
{
    QuickStartFlags flags { true, false, true, false };
    // Asking again must undo completed as well as set requested. firstRun is true afterwards, so
    // the request does not pass for the end of the first run.
    requestQuickStart (flags);
    EXPECT_FALSE (flags.completed);
    EXPECT_TRUE (flags.requested);
    EXPECT_TRUE (flags.firstRun);
}
