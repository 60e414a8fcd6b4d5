/*
 * Runs the package code against real folders: finding the root, naming a package, saving a project
 * and opening it again. A save is checked as a sequence of steps in which the media and the
 * project are checked, a temporary is written and read back, the previous version becomes a
 * checkpoint, and a move puts the new file in place. Injected file faults stop that sequence at
 * chosen steps, after which the tests compare the bytes, names and inodes left on disk. Faults
 * stay armed until used or cleared, so the loops clear them before they look at the result or
 * start the next case.
 */
#include "core/ContentId.h"
#include "model/LabRoot.h"
#include "model/ProjectFile.h"
#include "model/ProjectPackage.h"
#include "platform/FileFaults.h"
#include "platform/HardLinks.h"
#include "platform/PathAttributes.h"
#include "ProjectFixtures.h"
#include "support/FileIdentity.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include "support/FileFaultTest.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

using namespace marrowick;
using namespace marrowick::lab;
using platform::FileStep;

namespace
{
// The next hard link fails as on a file system without them.
void noLinks() { platform::injectFileFault (FileStep::hardLink, platform::FileFault::notSupported); }

// Gives each test a temporary folder and the paths of one package inside it. The package folder is
// not created here: tests do that themselves, and some rely on its being absent.
class ProjectPackageTest : public qvtest::FileFaultTest
{
protected:
    juce::File package() const { return temp / "Song.kestrap"; }
    juce::File projectFile() const { return package().getChildFile ("project.json"); }

    // Temporaries of a write beside the project file; none may outlive a save.
    int temporaryCount() const { return package().getNumberOfChildFiles (juce::File::findFiles, "*.qvtmp"); }

    int checkpointCount() const
    {
        // Gives 0 when the folder does not exist, which is the state after a first save.
        return package().getChildFile ("checkpoints").getNumberOfChildFiles (juce::File::findFiles);
    }

    std::set<juce::String> checkpointNames() const
    {
        std::set<juce::String> names;
        // Directories are listed too, so anything unexpected that a save leaves among the
        // checkpoints shows up in a comparison of names.
        for (const auto& f : package().getChildFile ("checkpoints").findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.insert (f.getFileName());
        return names;
    }

    // A project with one asset whose file is in the package.
    Project projectWithAsset()
    {
        auto project = newProject ("Song", 48000);
        package().getChildFile ("assets").createDirectory();
        auto media = package().getChildFile ("assets/tmp.wav");
        // Saving and opening do not decode media, so plain text is enough; the file only has to
        // exist.
        media.replaceWithText ("not really audio, but present");
        Asset asset;
        // The final name contains the hash of the content, so the file is written under a passing
        // name, hashed and then renamed.
        asset.sha256 = sha256OfFile (media);
        asset.path = "assets/" + asset.sha256 + ".wav";
        media.moveFileTo (package().getChildFile (asset.path));
        asset.kind = "local";
        asset.sourceName = "kick.wav";
        asset.sampleRate = 48000;
        asset.channels = 1;
        asset.frames = 100;
        project.assets.push_back (asset);
        return project;
    }

    qvtest::TempDir temp;
};

TEST_F (ProjectPackageTest, LabRootFromTheEnvironmentOrTheDocumentsFolder)
{
    {
        // Each override lives in its own block, so it has ended before the next one begins.
        qvtest::ScopedEnvironment root ("MW_LAB_ROOT", "/somewhere/LAB");
        EXPECT_EQ (labRoot(), juce::File ("/somewhere/LAB"));
    }
    {
        qvtest::ScopedEnvironment root ("MW_LAB_ROOT", "relative/LAB");
        // A relative path yields no root at all instead of falling back to the documents folder.
        EXPECT_EQ (labRoot(), juce::File());
    }
    qvtest::ScopedEnvironment root ("MW_LAB_ROOT", nullptr);
    // A home of the test's own, so the user's real documents folder is never touched.
    qvtest::ScopedEnvironment home ("HOME", (temp / "home").getFullPathName().toRawUTF8());
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // Stops the test before it creates any folder, should the documents lookup not have followed
    // HOME into the temporary folder.
    ASSERT_TRUE (documents.isAChildOf (temp.file()));
    const auto preferred = documents.getChildFile ("QUORVANE/LAB");
    // With neither folder present the preferred one is named; an existing folder under the other
    // name wins only until the preferred one exists as well.
    EXPECT_EQ (labRoot(), preferred);
    ASSERT_TRUE (documents.getChildFile ("Marrowick/LAB").createDirectory());
    EXPECT_EQ (labRoot(), documents.getChildFile ("Marrowick/LAB"));
    ASSERT_TRUE (preferred.createDirectory());
    EXPECT_EQ (labRoot(), preferred);
}

TEST_F (ProjectPackageTest, PackageNamesFromTitles)
{
    const auto root = temp / "LAB";
    struct Case
    {
        juce::String title, folder;
    };
    // Sixty characters, to be cut to the first forty.
    const auto sixty = juce::String::repeatedString ("abcdef", 10);
    // The order matters: each case creates its folder, and a repeated title is numbered against
    // those already there. "Kick" becomes "Kick2", a name ending in a digit takes "_2" so that the
    // numbers do not run together, and "Mix (4)" counts on to "Mix (5)". In the last title the
    // fortieth character is a space, so the cut leaves a trailing space that is trimmed, giving 39
    // characters.
    for (const auto& c : { Case { "Drum loop: take 2?", "Drum loop take 2.kestrap" }, Case { "Drum loop: take 2?", "Drum loop take 2_2.kestrap" },
                           Case { "Kick", "Kick.kestrap" }, Case { "Kick", "Kick2.kestrap" }, Case { "Kick", "Kick3.kestrap" },
                           Case { "Mix (4)", "Mix (4).kestrap" }, Case { "Mix (4)", "Mix (5).kestrap" },
                           Case { sixty, sixty.substring (0, 40) + ".kestrap" }, Case { "\"#@,;:<>*^|?\\/", "Untitled.kestrap" },
                           Case { "  ", "Untitled2.kestrap" }, Case { "Abcdefghijklmnopqrstuvwxyzabcdefghijklm n", "Abcdefghijklmnopqrstuvwxyzabcdefghijklm.kestrap" } })
    {
        const auto folder = createPackageFolder (root, c.title);
        EXPECT_EQ (folder.getFileName(), c.folder) << c.title;
        EXPECT_TRUE (folder.isDirectory());
    }
    EXPECT_EQ (createPackageFolder (juce::File(), "Kick"), juce::File());
    (temp / "plain-file").replaceWithText ("x");
    // A plain file stands where the parent folder would be, so the root cannot be created and the
    // result is an empty File, not an error thrown.
    EXPECT_EQ (createPackageFolder (temp / "plain-file/LAB", "Kick"), juce::File());
}

TEST_F (ProjectPackageTest, NewProjectHasAFreshIdAndTimes)
{
    const auto a = newProject ("Song", 48000), b = newProject ("Song", 48000);
    EXPECT_NE (a.projectId, b.projectId);
    EXPECT_EQ (a.projectId.length(), 36);
    EXPECT_EQ (a.title, "Song");
    // The rate passed in is stored as the project's own; both times come from one moment, so they
    // are equal in a new project.
    EXPECT_EQ (a.projectSampleRate, 48000);
    EXPECT_EQ (a.createdAt, a.updatedAt);
    // Three digits of milliseconds and a zone are required; the zone may be Z or an offset, so the
    // test does not depend on where it runs.
    EXPECT_TRUE (std::regex_match (a.createdAt.toStdString(),
                                   std::regex (R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d))")))
        << a.createdAt;
}

TEST_F (ProjectPackageTest, SavesAddCheckpointsAndReadBack)
{
    ASSERT_TRUE (package().createDirectory());
    auto project = projectWithAsset();
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error)) << error;
    EXPECT_EQ (checkpointCount(), 0); // the first save replaces nothing
    EXPECT_EQ (temporaryCount(), 0);
    EXPECT_TRUE (projectFile().loadFileAsString().containsChar ('\n'));
    EXPECT_FALSE (projectFile().loadFileAsString().containsChar ('\r'));

    // Kept to prove later that the very first version survives two further saves.
    const auto firstText = projectFile().loadFileAsString();
    project.title = "Song two";
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error)) << error;
    project.title = "Song three";
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error)) << error;

    auto checkpoints = package().getChildFile ("checkpoints").findChildFiles (juce::File::findFiles, false, "*");
    // In one second the names differ only after the stamp, and "." sorts before "_", so the
    // unnumbered checkpoint comes first.
    checkpoints.sort();
    ASSERT_EQ (checkpoints.size(), 2);
    const std::regex name (R"(project-\d{8}-\d{6}(_\d+)?\.json)");
    for (const auto& f : checkpoints)
        EXPECT_TRUE (std::regex_match (f.getFileName().toStdString(), name)) << f.getFileName();
    // Two saves in one second: the stamp ends in a digit, so the second name takes "_2".
    const auto firstStamp = checkpoints[0].getFileNameWithoutExtension();
    // The saves may also fall in two different seconds, in which case the stamps differ and there
    // is no suffix to check.
    if (checkpoints[1].getFileNameWithoutExtension().startsWith (firstStamp))
    {
        EXPECT_EQ (checkpoints[1].getFileName(), firstStamp + "_2.json");
    }
    bool firstKept = false;
    // Any checkpoint may hold the first text, so this does not rely on the order of the names.
    for (const auto& f : checkpoints)
        firstKept = firstKept || f.loadFileAsString() == firstText;
    EXPECT_TRUE (firstKept);

    Project reopened;
    ASSERT_TRUE (qvtest::succeeded (openPackage (package()), reopened, error)) << error;
    // The caller's project is compared as it stands after the save, so a value that the save sets,
    // such as the time of the update, has to be in the file too.
    EXPECT_EQ (writeProjectText (reopened, JsonLayout::singleLine), writeProjectText (project, JsonLayout::singleLine));
}

// A save does not read its own text again, so the writer is held here to reading back whole: a
// project using the format broadly (text to escape, crossfading clips, inserts with kept extra
// values, the master chain) comes back from the file as it was, and the file holds the writer's bytes.
TEST_F (ProjectPackageTest, ASavedProjectOpensAsTheSameProject)
{
    ASSERT_TRUE (package().getChildFile ("assets").createDirectory());
    auto project = modeltest::fullProject();
    // The text "media" does not match the hashes in the asset paths, yet the save has to succeed:
    // it needs the files to be present and does not compare their content.
    for (const auto& asset : project.assets)
        ASSERT_TRUE (package().getChildFile (asset.path).replaceWithText ("media"));
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error)) << error;

    juce::MemoryBlock bytes;
    // Read as raw bytes, because loading as text could hide a difference in encoding or line ends.
    ASSERT_TRUE (projectFile().loadFileAsData (bytes));
    const auto expected = writeProjectUtf8 (project, JsonLayout::multiLineLf);
    EXPECT_EQ (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), expected);
    Project reopened;
    ASSERT_TRUE (qvtest::succeeded (openPackage (package()), reopened, error)) << error;
    EXPECT_EQ (writeProjectText (reopened, JsonLayout::singleLine), writeProjectText (project, JsonLayout::singleLine));
}

TEST_F (ProjectPackageTest, EveryFailedSaveLeavesTheSavedVersion)
{
    ASSERT_TRUE (package().createDirectory());
    auto project = projectWithAsset();
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error));
    // The title differs from the saved one, so a save that went through by mistake would change
    // the file.
    project.title = "Edited";

    struct Case
    {
        const char* what;
        std::function<void (Project&)> arrange;
        const char* sentence;
    };
    // The cases follow the order of the steps in a save. The missing file is reported by the
    // asset's sourceName, not by its path, and a gain of 1000 dB is refused before anything is
    // written. From "write" on, each fault lets the earlier steps succeed, so the sentence shows
    // which step was reached. For the last case, the final argument of 1 lets one move pass before
    // the next one fails.
    const std::vector<Case> cases = {
        { "missing media", [&] (Project& p) { p.assets[0].path = "assets/gone.wav"; }, "Project media is missing (kick.wav). Nothing was saved." },
        { "invalid", [] (Project& p) { p.masterGainDb = 1000.0; }, "The project is not valid and was not saved: Master gain is out of range." },
        { "write", [] (Project&) { platform::injectFileFault (FileStep::write, platform::FileFault::diskFull); },
          "The project could not be written. The last saved version is unchanged." },
        { "flush", [] (Project&) { platform::injectFileFault (FileStep::flush, platform::FileFault::ioError); },
          "The project could not be written (Input/output error). The last saved version is unchanged." },
        { "read back", [] (Project&) { platform::injectFileFault (FileStep::read, platform::FileFault::ioError); },
          "The written project did not verify (it could not be read back). The last saved version is unchanged." },
        // Neither a second name nor a copy of the previous version can be made.
        { "checkpoint", [] (Project&) { noLinks(); platform::injectFileFault (FileStep::copy, platform::FileFault::diskFull); },
          "The previous version could not be checkpointed. Nothing was replaced." },
        // A linked checkpoint moves nothing, so the first move is the commit.
        { "commit", [] (Project&) { platform::injectFileFault (FileStep::move, platform::FileFault::ioError); },
          "The project could not be committed. The last saved version is unchanged." },
        // A copied checkpoint's own move comes first; the second move is the commit.
        { "commit after a copied checkpoint", [] (Project&) { noLinks(); platform::injectFileFault (FileStep::move, platform::FileFault::ioError, 1); },
          "The project could not be committed. The last saved version is unchanged." },
    };
    for (const auto& c : cases)
    {
        const auto before = projectFile().loadFileAsString();
        // Each case changes a copy, so its damage does not reach the next one.
        auto attempt = project;
        c.arrange (attempt);
        // Taken after the arrangement and checked at the end: a failed save must not leave the
        // caller's project with a new time.
        const auto updatedAt = attempt.updatedAt;
        error.clear();
        EXPECT_FALSE (qvtest::succeeded (saveToPackage (attempt, package()), error)) << c.what;
        // The checks below read files themselves, and a fault that is still armed could hit them
        // or the next case.
        platform::clearFileFaults();
        EXPECT_EQ (error, c.sentence) << c.what;
        EXPECT_EQ (projectFile().loadFileAsString(), before) << c.what;
        EXPECT_EQ (temporaryCount(), 0) << c.what;
        EXPECT_EQ (attempt.updatedAt, updatedAt) << c.what;
    }
    // The package folder is not created by a save; a folder that has gone is reported instead.
    EXPECT_FALSE (qvtest::succeeded (saveToPackage (project, temp / "gone.kestrap"), error));
    EXPECT_EQ (error, "The project folder is unavailable. Nothing was saved.");
}

// The replaced version is never written again, so its checkpoint may be the same file under a
// second name; where that cannot be made, or another name might change it, it is a verified copy.
TEST_F (ProjectPackageTest, ACheckpointIsTheReplacedFileOrACopyOfIt)
{
    ASSERT_TRUE (package().createDirectory());
    auto project = projectWithAsset();
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error)) << error;

    const auto otherName = temp / "other-name.json";
    const auto linkTarget = temp / "elsewhere.json";
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        bool linked;
    };
    // The cases share one package, so each save replaces the file left by the one before. In the
    // hard link case, other-name.json is a second name for the current file; a linked checkpoint
    // would change with any write through that name, so a copy is expected. The symbolic link case
    // leaves a regular project.json behind, which is why the last case can link again.
    const std::vector<Case> cases = {
        { "linked", [] {}, true },
        { "no links on this file system", noLinks, false },
        { "another volume", [] { platform::injectFileFault (FileStep::hardLink, platform::FileFault::otherVolume); }, false },
        { "link refused", [] { platform::injectFileFault (FileStep::hardLink, platform::FileFault::accessDenied); }, false },
        { "the file has another name", [&] { ASSERT_EQ (platform::createHardLink (projectFile(), otherName), platform::HardLinkOutcome::linked); }, false },
        { "project.json is a symbolic link", [&]
          {
              ASSERT_TRUE (projectFile().moveFileTo (linkTarget));
              ASSERT_TRUE (linkTarget.createSymbolicLink (projectFile(), false));
          }, false },
        { "linked again", [] {}, true },
    };
    int take = 0;
    std::map<std::string, juce::String> replaced; // the text each save replaced
    for (const auto& c : cases)
    {
        const auto before = projectFile().loadFileAsString();
        replaced[c.what] = before;
        // The text, inode and names are taken before the arrangement, because one case moves the
        // file away and puts a symbolic link in its place.
        const auto replacedFile = qvtest::inodeOf (projectFile());
        const auto earlier = checkpointNames();
        c.arrange();
        project.title = "Take " + juce::String (++take);
        ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error)) << c.what << ": " << error;
        platform::clearFileFaults();

        auto names = checkpointNames();
        // What remains after removing the earlier names is what this save added: exactly one
        // checkpoint.
        for (const auto& name : earlier)
            names.erase (name);
        ASSERT_EQ (names.size(), 1u) << c.what;
        const auto checkpoint = package().getChildFile ("checkpoints").getChildFile (*names.begin());
        // The previous bytes survive the move of the new file over project.json.
        EXPECT_TRUE (platform::readAttributes (checkpoint).isRegularFile) << c.what;
        EXPECT_EQ (checkpoint.loadFileAsString(), before) << c.what;
        // The same inode means a second name for the replaced file, a different one means a copy;
        // both have to hold the same text.
        EXPECT_EQ (qvtest::inodeOf (checkpoint) == replacedFile, c.linked) << c.what;
        EXPECT_TRUE (platform::readAttributes (projectFile()).isRegularFile) << c.what;
        // The new version has to be a new file. Writing into the old one would also change a
        // checkpoint that is linked to it.
        EXPECT_NE (qvtest::inodeOf (projectFile()), replacedFile) << c.what;
        EXPECT_TRUE (projectFile().loadFileAsString().contains ("\"Take " + juce::String (take) + "\"")) << c.what;
        EXPECT_EQ (temporaryCount(), 0) << c.what;
        EXPECT_EQ (package().getChildFile ("checkpoints").getNumberOfChildFiles (juce::File::findFiles, "*.qvtmp"), 0) << c.what;
    }
    // What the other names lead to stays as it was.
    EXPECT_EQ (otherName.loadFileAsString(), replaced["the file has another name"]);
    EXPECT_EQ (linkTarget.loadFileAsString(), replaced["project.json is a symbolic link"]);
}

TEST_F (ProjectPackageTest, ASaveSweepsWhatAKilledSaveLeft)
{
    ASSERT_TRUE (package().createDirectory());
    auto project = projectWithAsset();
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error)) << error;

    // Left by saves that never finished: a temporary of the project file and one of a checkpoint copy.
    const auto stale = package().getChildFile (".project.json.0123456789abcdef.qvtmp");
    const auto staleCopy = package().getChildFile ("checkpoints/.project-20260101-000000.json.fedcba9876543210.qvtmp");
    // Files of the user's that only look alike stay.
    const auto alike = package().getChildFile ("project.json.tmp");
    for (const auto& f : { stale, staleCopy, alike })
    {
        // The first save made no checkpoint, so the checkpoints folder has to be created for the
        // stale copy.
        ASSERT_TRUE (f.getParentDirectory().createDirectory());
        ASSERT_TRUE (f.replaceWithText ("{ half a project"));
        // Dated an hour back, so that they are clearly not the temporaries of a save still under
        // way.
        ASSERT_TRUE (f.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1)));
    }

    project.title = "Song two";
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error)) << error;
    EXPECT_FALSE (stale.exists());
    EXPECT_FALSE (staleCopy.exists());
    EXPECT_TRUE (alike.existsAsFile());
    EXPECT_EQ (temporaryCount(), 0);
    // Only the checkpoint of the second save is left; the count takes in files of any name, so a
    // surviving stale copy would make it 2.
    EXPECT_EQ (checkpointCount(), 1);
}

TEST_F (ProjectPackageTest, OpeningKeepsADamagedFile)
{
    juce::String error;
    Project project;
    // The package folder does not exist yet, and the message names the path that was tried.
    EXPECT_FALSE (qvtest::succeeded (openPackage (package()), project, error));
    EXPECT_EQ (error, "No project.json in " + package().getFullPathName() + ".");

    ASSERT_TRUE (package().createDirectory());
    auto saved = newProject ("Song", 44100);
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (saved, package()), error));
    const auto text = projectFile().loadFileAsString().toStdString();
    // These two checks guard the replacements below: if a text were not found, find would return
    // npos and replace would throw.
    ASSERT_NE (text.find ("\"minimumReaderVersion\": 1,"), std::string::npos);
    ASSERT_NE (text.find ("\"title\": \"Song\""), std::string::npos);
    auto replaced = [&text] (const std::string& from, const std::string& to)
    {
        auto changed = text;
        // Works on a copy of the good text, so each damaged version differs from it in one place
        // only.
        return changed.replace (changed.find (from), from.size(), to);
    };
    const juce::String kept = " The file was kept unchanged; earlier versions are in checkpoints/.";
    const juce::String notCopied = " The file was kept unchanged, but no copy of it could be set aside; earlier versions are in checkpoints/.";
    const juce::String unreadable = "The project file is damaged (it could not be read).";
    struct Case
    {
        const char* what;
        std::string content; // the file's bytes
        bool copyFails;
        juce::String start, hint;
        int copies;
    };
    // copies is the number of files set aside by one opening. Damaged or foreign content gives
    // one, while a failed copy and a project for a newer reader give none. Content is held as
    // std::string so that it can carry a NUL: the last case passes a length of 8, the NUL and the
    // seven letters after it, because the literal would otherwise end at once.
    const std::vector<Case> cases = {
        { "cut off", text.substr (0, text.size() / 2), false, "The project file is damaged (", kept, 1 },
        { "refused by the reader", "{\"schema\": \"something.else\"}", false, "Not a Marrowick LAB project.", kept, 1 },
        { "copy fails", text.substr (0, text.size() / 2), true, "The project file is damaged (", notCopied, 0 },
        // Intact but from a newer build: nothing is damaged, so nothing is set aside however often it is opened.
        { "needs a newer reader", replaced ("\"minimumReaderVersion\": 1,", "\"minimumReaderVersion\": 5,"), false,
          "This project needs a newer Marrowick (schema 1). It was not opened or changed.", kept, 0 },
        // Bytes that are not text: nothing after a NUL may be ignored, and no stray byte may be read
        // as some other character (0xff where the lead byte of an e acute was).
        { "stray 0xff byte", replaced ("\"title\": \"Song\"", "\"title\": \"Caf\xff\xa9\""), false, unreadable, kept, 1 },
        { "NUL after the document", text + std::string ("\0garbage", 8), false, unreadable, kept, 1 },
    };
    for (const auto& c : cases)
    {
        package().getChildFile ("checkpoints").deleteRecursively();
        // Removes the copies set aside in the previous case, which would spoil the counts below.
        for (const auto& f : package().findChildFiles (juce::File::findFiles, false, "project.json.*"))
            f.deleteFile();
        const juce::MemoryBlock content (c.content.data(), c.content.size());
        ASSERT_TRUE (projectFile().replaceWithData (content.getData(), content.getSize()));
        // Opened twice to show that a repeat neither changes the file nor overwrites the copy from
        // the first time.
        for (int open = 0; open < 2; ++open)
        {
            // Armed again for each opening, as the fault is cleared after it.
            if (c.copyFails)
                platform::injectFileFault (FileStep::copy, platform::FileFault::diskFull);
            error.clear();
            EXPECT_FALSE (qvtest::succeeded (openPackage (package()), project, error)) << c.what;
            platform::clearFileFaults();
            // Only the start and the end are compared, since the reason in brackets varies with
            // the damage.
            EXPECT_TRUE (error.startsWith (c.start)) << c.what << ": " << error;
            EXPECT_TRUE (error.endsWith (c.hint)) << c.what << ": " << error;
        }
        juce::MemoryBlock onDisk;
        ASSERT_TRUE (projectFile().loadFileAsData (onDisk));
        EXPECT_EQ (onDisk, content) << c.what;
        // Nothing else is left beside the file: no half-made copy either.
        const auto copies = package().findChildFiles (juce::File::findFiles, false, "project.json.unreadable-*.json");
        // Two openings of a damaged file leave project.json and two copies, 1 + 1 * 2 = 3 files;
        // where nothing is set aside, project.json stands alone.
        EXPECT_EQ (package().getNumberOfChildFiles (juce::File::findFiles), 1 + c.copies * 2) << c.what;
        ASSERT_EQ (copies.size(), c.copies * 2) << c.what;
        for (const auto& copy : copies)
        {
            // Both openings can fall in the same second, so the name may carry a numbered suffix.
            EXPECT_TRUE (std::regex_match (copy.getFileName().toStdString(), std::regex (R"(project\.json\.unreadable-\d{8}-\d{6}(_\d+)?\.json)")))
                << copy.getFileName();
            juce::MemoryBlock copied;
            ASSERT_TRUE (copy.loadFileAsData (copied));
            // The copy has to match byte for byte, including a stray 0xff or whatever follows a
            // NUL, which a copy made through text would lose.
            EXPECT_EQ (copied, content) << c.what;
        }
    }
}
} // namespace
