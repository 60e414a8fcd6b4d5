/*
 * Lays out workspaces, connection files and a registry file in a temporary tree and checks which
 * of them are offered for repairing a connection, under which label and in which order. The
 * candidate builder gets three inputs: the saved connection file, the installed connection files
 * and the standalone workspace folders. The last two are found through environment variables and
 * the registry file, which the fixture redirects into the tree. A test therefore arranges the
 * files first and scans afterwards, and may change them and scan again.
 */
#include "engine/RepairCandidates.h"

#include "ConnectionRepairScene.h"
#include "engine/ClientFolders.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace marrowick;
using enginetest::RepairScene;
namespace labels = marrowick::repair_candidate_labels;

namespace
{
// The places the candidate scan looks at, all inside one temporary tree: a home folder with its
// Documents, the local application data folder, a profile folder and the registry file.
struct CandidatePlaces : RepairScene
{
    // The files come before the variables because the variables' initialisers read them, and temp
    // comes from the base, which is constructed earlier.
    juce::File home = temp / "home";
    juce::File documents = home.getChildFile ("Documents");
    juce::File local = temp / "local";
    juce::File profile = temp / "profile";
    juce::File registry = temp / "registry.json";
    qvtest::ScopedEnvironment homeVariable { "HOME", home.getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment localVariable { "LOCALAPPDATA", local.getFullPathName().toRawUTF8() };
    qvtest::ScopedEnvironment profileVariable { "USERPROFILE", profile.getFullPathName().toRawUTF8() };
    // The three OneDrive variables are unset so that folders of the machine running the tests
    // cannot add places to the scan.
    qvtest::ScopedEnvironment oneDrive { "OneDrive", nullptr };
    qvtest::ScopedEnvironment oneDriveConsumer { "OneDriveConsumer", nullptr };
    qvtest::ScopedEnvironment oneDriveCommercial { "OneDriveCommercial", nullptr };
    qvtest::ScopedEnvironment registryVariable { "MW_REGISTRY_FILE", registry.getFullPathName().toRawUTF8() };

    // Only Documents is made here. The local and profile folders do not exist until a test puts
    // something in them.
    CandidatePlaces() { documents.createDirectory(); }

    juce::File localInstalledFile() const { return local.getChildFile ("Programs/Drovelin/Quorvane/marrowick-runtime.json"); }

    // Writes a registry file that holds just the installer's uninstall key with this
    // InstallLocation. The whole file is replaced, so a second call drops the earlier value. The
    // juce::var wrappers take shared ownership of the two objects made with new.
    void registerInstallLocation (const juce::String& value) const
    {
        auto values = new juce::DynamicObject();
        values->setProperty ("InstallLocation", value);
        auto keys = new juce::DynamicObject();
        keys->setProperty (installerUninstallKey(), juce::var (values));
        registry.replaceWithText (juce::JSON::toString (juce::var (keys)));
    }

    // Looks up the installed files and standalone folders anew on each call, so it sees the
    // variables and files as they are at that moment.
    std::vector<RepairCandidate> scan() const
    {
        return buildRepairCandidates (runtimeFile, installedConnectionFiles(), standaloneWorkspaceFolders());
    }
};

// One line per candidate with its label, state folder and Library. It explains a wrong list size
// and also serves as the compared value: an empty list gives an empty string.
juce::String describe (const std::vector<RepairCandidate>& list)
{
    juce::StringArray lines;
    for (const auto& c : list)
        lines.add (c.label + " " + c.stateDirectory.getFullPathName() + " " + c.libraryRoot.getFullPathName());
    return lines.joinIntoString ("\n");
}
} // namespace

TEST (RepairCandidates, AStandaloneWorkspaceInDocumentsWithoutARuntimeFile)
{
    CandidatePlaces p;
    const auto standalone = p.documents.getChildFile ("Marrowick/Standalone");
    RepairScene::makeWorkspace (standalone, standalone.getChildFile ("Library"));
    // A folder in the usual place that is not a workspace offers nothing.
    (p.local.getChildFile ("Marrowick/Standalone/Library")).createDirectory();

    const auto list = p.scan();
    ASSERT_EQ (list.size(), 1u) << describe (list);
    EXPECT_EQ (list[0].label, labels::standaloneWorkspace);
    EXPECT_EQ (list[0].stateDirectory, standalone);
    EXPECT_EQ (list[0].libraryRoot, standalone.getChildFile ("Library"));
    // The candidate comes from a workspace folder and not from a connection file, so there is no
    // runtime file, detail or launcher to carry over.
    EXPECT_EQ (list[0].runtimeFile, juce::File());
    EXPECT_EQ (list[0].detail, "");
    EXPECT_EQ (list[0].launcherPath, juce::File());
    EXPECT_FALSE (list[0].createsNewWorkspace);
}

// Four sources exist here: the saved connection, an installed one for other folders, an installed
// one for the same folders, and a standalone workspace. Only the saved connection may remain,
// because it works and the others either repeat it or would lead the user to different data.
TEST (RepairCandidates, AHealthySavedConnectionComesFirstAndInstalledOnesMayNotLeadElsewhere)
{
    CandidatePlaces p;
    p.makeWorkspace();
    p.save (p.connection());
    // An installed connection naming other working folders is not offered; one naming the same
    // folders is the same candidate.
    RepairScene::makeWorkspace (p.temp / "Other", p.temp / "Other/Library");
    RepairScene::save (p.connection (p.temp / "Other", p.temp / "Other/Library"), p.localInstalledFile());
    RepairScene::save (p.connection(), p.temp / "Installed/marrowick-runtime.json");
    p.registerInstallLocation ((p.temp / "Installed").getFullPathName());
    const auto standalone = p.documents.getChildFile ("Marrowick/Standalone");
    RepairScene::makeWorkspace (standalone, standalone.getChildFile ("Library"));

    const auto list = p.scan();
    ASSERT_EQ (list.size(), 1u) << describe (list);
    EXPECT_EQ (list[0].label, labels::savedConnection);
    EXPECT_EQ (list[0].runtimeFile, p.runtimeFile);
    // The detail is the fingerprint of the connection file the candidate was built from.
    EXPECT_EQ (list[0].detail, connectionFingerprint (p.runtimeFile));
    EXPECT_EQ (list[0].launcherPath, p.verification.launcherFile);
    EXPECT_EQ (list[0].stateDirectory, p.state);
}

// Nothing is saved at runtimeFile, so the installed connections are offered themselves, the one
// below LOCALAPPDATA before the one at the registered location.
TEST (RepairCandidates, WithoutASavedConnectionEveryWorkingSourceIsOfferedOnceInOrder)
{
    CandidatePlaces p;
    RepairScene::makeWorkspace (p.temp / "A", p.temp / "A/Library");
    RepairScene::save (p.connection (p.temp / "A", p.temp / "A/Library"), p.localInstalledFile());
    // The blanks and the tab around the path must be trimmed, otherwise the second installed
    // connection would not be found.
    p.registerInstallLocation ("  " + (p.temp / "Installed").getFullPathName() + "\t");
    // A standalone workspace that is the same pair as an installed connection keeps the first label.
    const auto standalone = p.local.getChildFile ("Marrowick/Standalone");
    RepairScene::makeWorkspace (standalone, standalone.getChildFile ("Library"));
    // This pair of folders is now reachable twice, as an installed connection and as a standalone
    // workspace, yet the list holds it once.
    RepairScene::save (p.connection (standalone, standalone.getChildFile ("Library")), p.temp / "Installed/marrowick-runtime.json");

    const auto list = p.scan();
    ASSERT_EQ (list.size(), 2u) << describe (list);
    EXPECT_EQ (list[0].label, labels::installedConnection);
    EXPECT_EQ (list[0].stateDirectory, p.temp / "A");
    EXPECT_EQ (list[0].runtimeFile, p.localInstalledFile());
    EXPECT_EQ (list[1].label, labels::installedConnection);
    EXPECT_EQ (list[1].stateDirectory, standalone);
}

TEST (RepairCandidates, SavedFoldersWithRecordedIdentitiesAreNotReplacedByAStandaloneWorkspace)
{
    CandidatePlaces p;
    p.makeWorkspace();
    auto o = p.connection();
    o->setProperty ("stateIdentity", folderIdentity (p.state));
    o->setProperty ("libraryIdentity", folderIdentity (p.library));
    p.save (o);
    // The saved connection stops working, but its recorded identities still tell which folders
    // were meant. Offering a different workspace would quietly swap the user's data, so nothing is
    // offered.
    p.state.moveFileTo (p.temp / "Moved");
    const auto standalone = p.documents.getChildFile ("Marrowick/Standalone");
    RepairScene::makeWorkspace (standalone, standalone.getChildFile ("Library"));
    EXPECT_EQ (describe (p.scan()), "");

    // Without recorded identities nothing says where the folders were, so it is offered.
    p.save (p.connection());
    EXPECT_EQ (describe (p.scan()), juce::String (labels::standaloneWorkspace) + " " + standalone.getFullPathName() + " "
                                        + standalone.getChildFile ("Library").getFullPathName());
}

TEST (RepairCandidates, UsualPlacesAreListedOnceAndOnlyFromAbsoluteVariables)
{
    CandidatePlaces p;
    // The registered location is the same folder as the one below LOCALAPPDATA, so the file must
    // appear once.
    p.registerInstallLocation (p.localInstalledFile().getParentDirectory().getFullPathName());
    EXPECT_EQ (installedConnectionFiles(), juce::Array<juce::File> { p.localInstalledFile() });
    p.registerInstallLocation ("relative/Quorvane");
    EXPECT_EQ (installedConnectionFiles(), juce::Array<juce::File> { p.localInstalledFile() });
    {
        // The registry still holds the relative location from above, so with a relative
        // LOCALAPPDATA no place is left.
        qvtest::ScopedEnvironment relativeLocal ("LOCALAPPDATA", "relative");
        EXPECT_TRUE (installedConnectionFiles().isEmpty());
    }

    // These stand over the fixture's unset variables. The relative OneDrive is skipped, the
    // consumer folder adds the last place, and the commercial one equals the profile folder, whose
    // Documents are already listed. Three variables thus add one entry to the three usual ones.
    qvtest::ScopedEnvironment relative ("OneDrive", "OneDrive");
    qvtest::ScopedEnvironment consumer ("OneDriveConsumer", (p.temp / "od").getFullPathName().toRawUTF8());
    qvtest::ScopedEnvironment commercial ("OneDriveCommercial", p.profile.getFullPathName().toRawUTF8());
    const juce::Array<juce::File> expected { p.documents.getChildFile ("Marrowick/Standalone"),
                                             p.local.getChildFile ("Marrowick/Standalone"),
                                             p.profile.getChildFile ("Documents/Marrowick/Standalone"),
                                             (p.temp / "od/Documents/Marrowick/Standalone") };
    EXPECT_EQ (standaloneWorkspaceFolders(), expected);

    // No Documents folder: that place is left out.
    p.documents.deleteRecursively();
    // With Documents gone the local folder moves up to first place.
    EXPECT_EQ (standaloneWorkspaceFolders().getFirst(), p.local.getChildFile ("Marrowick/Standalone"));
}
