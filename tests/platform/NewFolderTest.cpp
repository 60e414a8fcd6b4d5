/*
 * Checks that a call makes exactly one new folder, and that it fails on a name already taken, a
 * missing parent, an empty path or a full disk without leaving anything behind.
 */
#include "platform/NewFolder.h"

#include "platform/FileFaults.h"
#include "support/FileFaultTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick::platform;

namespace
{
class NewFolderTest : public qvtest::FileFaultTest
{
protected:
    qvtest::TempDir temp;
};
} // namespace

TEST_F (NewFolderTest, MakesOneNewLevelAndNeverAdoptsWhatIsThere)
{
    EXPECT_TRUE (createNewFolder (temp / "New").wasOk());
    EXPECT_TRUE ((temp / "New").isDirectory());

    // Whatever is already there, even an empty folder or a dangling link, makes it fail.
    EXPECT_TRUE (createNewFolder (temp / "New").failed());
    (temp / "file").replaceWithText ("x");
    EXPECT_TRUE (createNewFolder (temp / "file").failed());
    (temp / "nowhere").createSymbolicLink (temp / "dangling", true);
    // An existence check that follows links would take this name for free, as the link's target is
    // missing. Making a folder through the link would create "nowhere".
    EXPECT_TRUE (createNewFolder (temp / "dangling").failed());
    EXPECT_FALSE ((temp / "nowhere").exists());

    // One level only: a missing parent is not made.
    EXPECT_TRUE (createNewFolder (temp / "a/b").failed());
    EXPECT_FALSE ((temp / "a").exists());
    EXPECT_TRUE (createNewFolder ({}).failed());

    injectFileFault (FileStep::createFolder, FileFault::diskFull);
    const auto refused = createNewFolder (temp / "Full");
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.getErrorMessage().contains ("space")) << refused.getErrorMessage();
    EXPECT_FALSE ((temp / "Full").exists());
}
