#include "braxel/FolderService.h"
#include "braxel/recovery/RecoveryServices.h"
#include "platform/FileBrowser.h"

#include "support/FakeFolderOpener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// "open folder" runs xdg-open found on the PATH: only absolute folders count, and only a file that
// may be run.
TEST (FolderService, XdgOpenIsTheFirstRunnableOneOnTheAbsolutePath)
{
    qvtest::TempDir temp;
    const auto plain = temp / "plain";
    const auto runnable = temp / "runnable";
    const auto later = temp / "later";
    for (const auto& dir : { plain, runnable, later })
        ASSERT_TRUE (dir.createDirectory());
    ASSERT_TRUE (plain.getChildFile ("xdg-open").replaceWithText ("#!/bin/sh\n"));
    for (const auto& dir : { runnable, later })
    {
        ASSERT_TRUE (dir.getChildFile ("xdg-open").replaceWithText ("#!/bin/sh\n"));
        ASSERT_TRUE (dir.getChildFile ("xdg-open").setExecutePermission (true));
    }
    const struct
    {
        juce::String path;
        juce::File expected;
    } cases[] = {
        { plain.getFullPathName() + ":" + runnable.getFullPathName() + ":" + later.getFullPathName(), runnable.getChildFile ("xdg-open") },
        { "relative/bin:" + later.getFullPathName(), later.getChildFile ("xdg-open") },
        { plain.getFullPathName(), {} },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (marrowick::platform::findXdgOpen (c.path), c.expected) << c.path;
}

namespace
{
// A folder whose name a shell would act on: quotes, a command substitution and a separator. A
// shell would run the substitution in the working folder, so that is the test's folder meanwhile.
struct AwkwardFolder
{
    explicit AwkwardFolder (const qvtest::TempDir& temp) : folder (temp / "a \"b\" $(touch injected) ; c")
    {
        EXPECT_TRUE (folder.createDirectory());
        EXPECT_TRUE (temp.file().setAsCurrentWorkingDirectory());
    }
    ~AwkwardFolder() { previous.setAsCurrentWorkingDirectory(); }

    juce::File previous = juce::File::getCurrentWorkingDirectory();
    juce::File folder;
};
} // namespace

// The desktop service starts the opener with the path as its one argument, and once the opener has
// ended nothing of it is left behind, not even a process nobody collected.
TEST (FolderService, OpenFolderStartsNoShellAndLeavesNoZombie)
{
    qvtest::FakeFolderOpener opener;
    qvtest::TempDir temp;
    const AwkwardFolder awkward (temp);
    const auto& folder = awkward.folder;
    ASSERT_TRUE (marrowick::makeDesktopFolderService()->openFolder (folder));
    EXPECT_EQ (opener.argumentsOnceRun(), folder.getFullPathName().toStdString() + "\n");
    EXPECT_TRUE (qvtest::FakeFolderOpener::processIsGone (opener.processIdOnceRun()));
    EXPECT_FALSE ((temp / "injected").exists());
    EXPECT_FALSE (marrowick::makeDesktopFolderService()->openFolder (temp / "missing"));
}

// The recovery flows' own services open folders the same way, without a shell.
TEST (FolderService, RecoveryServicesOpenFoldersWithoutAShell)
{
    juce::ScopedJuceInitialiser_GUI juce;
    qvtest::FakeFolderOpener opener;
    qvtest::TempDir temp;
    const AwkwardFolder awkward (temp);
    const auto& folder = awkward.folder;
    juce::Component owner;
    juce::LookAndFeel_V4 style;
    const auto services = marrowick::RecoveryServices::forComponent (owner, {}, style, [] (marrowick::RecoveryServices::Job job) { job(); });
    ASSERT_TRUE (services.openFolder != nullptr);
    services.openFolder (folder);
    EXPECT_EQ (opener.argumentsOnceRun(), folder.getFullPathName().toStdString() + "\n");
    EXPECT_TRUE (qvtest::FakeFolderOpener::processIsGone (opener.processIdOnceRun()));
    EXPECT_FALSE ((temp / "injected").exists());
}
