/*
 * Checks that the appearance setting survives a round trip through its JSON file and that damage
 * ends in a harmless default. Reading has no error result: whatever is not exactly the known
 * schema with the word "dark" gives the light theme. Writing does report failure, goes through a
 * temporary file in the same folder and must leave none behind. The last test covers the forms
 * without a file argument, which find the state folder themselves.
 */
#include "app/UiPreferences.h"
#include "core/AtomicWrite.h"
#include "engine/RuntimeConnection.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using marrowick::visual::Theme;

namespace
{
// The names of the temporary files in `folder`: the write's own (".qvtmp") or any other ".tmp".
juce::StringArray temporaryFiles (const juce::File& folder)
{
    juce::StringArray names;
    // Looks at files directly in the folder and not in its subfolders.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        if (const auto name = entry.getFile().getFileName(); name.endsWith (".qvtmp") || name.endsWith (".tmp"))
            names.add (name);
    return names;
}
} // namespace

TEST (UiPreferences, ReadsDarkOnlyFromItsOwnSchemaAndExactWord)
{
    qvtest::TempDir temp;
    const auto file = temp / "ui-preferences.json";
    const struct
    {
        const char* what;
        const char* text;
        Theme expected;
    } cases[] {
        { "dark", R"({"schema": "marrowick.ui_preferences.v1", "appearance": "dark"})", Theme::dark },
        { "light", R"({"schema": "marrowick.ui_preferences.v1", "appearance": "light"})", Theme::light },
        { "capitalised Dark", R"({"schema": "marrowick.ui_preferences.v1", "appearance": "Dark"})", Theme::light },
        { "other schema", R"({"schema": "marrowick.ui_preferences.v2", "appearance": "dark"})", Theme::light },
        { "no schema", R"({"appearance": "dark"})", Theme::light },
        { "truncated", R"({"schema": "marrowick.ui_preferences.v1", "appearance": "da)", Theme::light },
        { "not JSON", "appearance=dark", Theme::light },
        { "array", R"(["dark"])", Theme::light },
        { "appearance not text", R"({"schema": "marrowick.ui_preferences.v1", "appearance": 1})", Theme::light },
        { "empty", "", Theme::light },
    };
    for (const auto& c : cases)
    {
        // The extra arguments turn off UTF-16 and the byte order mark and leave line ends alone,
        // so the file holds just the text of the row.
        ASSERT_TRUE (file.replaceWithText (c.text, false, false, nullptr));
        EXPECT_EQ (marrowick::readUiPreferences (file), c.expected) << c.what;
    }
    file.deleteFile();
    EXPECT_EQ (marrowick::readUiPreferences (file), Theme::light) << "missing file";
    EXPECT_EQ (marrowick::readUiPreferences (juce::File()), Theme::light) << "no state folder";
}

TEST (UiPreferences, WritesTheSchemaThenTheAppearanceAndReadsItBack)
{
    qvtest::TempDir temp;
    const auto file = temp / "state/new/ui-preferences.json";
    // Creates only "state", so "new" is still missing and the write has to make it.
    ASSERT_TRUE (file.getParentDirectory().getParentDirectory().createDirectory());
    ASSERT_TRUE (marrowick::writeUiPreferences (file, Theme::dark).wasOk()) << "the parent folder is created";
    const auto text = file.loadFileAsString();
    // Exact text, so key order, indentation and the final line break are fixed too.
    EXPECT_EQ (text, "{\n  \"schema\": \"marrowick.ui_preferences.v1\",\n  \"appearance\": \"dark\"\n}\n");
    EXPECT_EQ (marrowick::readUiPreferences (file), Theme::dark);

    // A truncated file is replaced by the next write.
    ASSERT_TRUE (file.replaceWithText ("{\"schema\": \"marr", false, false, nullptr));
    ASSERT_TRUE (marrowick::writeUiPreferences (file, Theme::light).wasOk());
    EXPECT_EQ (marrowick::readUiPreferences (file), Theme::light);
    EXPECT_EQ (temporaryFiles (file.getParentDirectory()), juce::StringArray());
}

TEST (UiPreferences, AFailedMoveLeavesThePlaceAsItWasAndNoTemporaryFile)
{
    qvtest::TempDir temp;
    // A folder with content where the file should be: the move over it fails.
    const auto file = temp / "ui-preferences.json";
    ASSERT_TRUE (file.createDirectory());
    // Gives the folder content, so it cannot simply be replaced, and leaves something whose
    // survival can be checked at the end.
    ASSERT_TRUE ((temp / "ui-preferences.json/keep").create());
    // A stale temporary file from an earlier crash is swept, and the failed write removes its own.
    const auto stale = temp / ".ui-preferences.json.0123456789abcdef.qvtmp";
    ASSERT_TRUE (stale.replaceWithText ("stale"));
    // One minute past the age limit, so the file counts as stale; a younger one could belong to a
    // write still under way.
    ASSERT_TRUE (stale.setLastModificationTime (juce::Time::getCurrentTime() - marrowick::staleTemporaryAge - juce::RelativeTime::minutes (1)));
    EXPECT_TRUE (marrowick::writeUiPreferences (file, Theme::dark).failed());
    // One check for two things: the stale file was swept although the write failed, and the
    // write's own temporary file is gone.
    EXPECT_EQ (temporaryFiles (temp.file()), juce::StringArray());
    EXPECT_TRUE ((temp / "ui-preferences.json/keep").existsAsFile());
}

TEST (UiPreferences, ProgramWriteNeedsAKnownStateFolder)
{
    qvtest::TempDir temp;
    marrowick::setExecutableFolderOverride (temp / "exe"); // no runtime connection file there
    {
        // The block ends the variable's scope before the next one sets it. Without the variable or
        // a connection file no folder is known, so the path is empty, writing fails and reading
        // still gives light.
        qvtest::ScopedEnvironment noOverride ("MW_CLIENT_STATE_DIR", nullptr);
        EXPECT_EQ (marrowick::uiPreferencesFile(), juce::File());
        EXPECT_TRUE (marrowick::writeUiPreferences (Theme::dark).failed());
        EXPECT_EQ (marrowick::readUiPreferences(), Theme::light);
    }
    {
        // The folder is not created here; the write makes it, as in the test with an explicit
        // file.
        const auto state = temp / "state-from-variable";
        qvtest::ScopedEnvironment variable ("MW_CLIENT_STATE_DIR", state.getFullPathName().toRawUTF8());
        EXPECT_EQ (marrowick::uiPreferencesFile(), state.getChildFile ("ui-preferences.json"));
        ASSERT_TRUE (marrowick::writeUiPreferences (Theme::dark).wasOk()) << "no runtime connection file is consulted";
        EXPECT_EQ (marrowick::readUiPreferences(), Theme::dark);
    }
    // Takes the override back, since it would otherwise go on naming a folder inside this test's
    // temporary one.
    marrowick::setExecutableFolderOverride ({});
}
