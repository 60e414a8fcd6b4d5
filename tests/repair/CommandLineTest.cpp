/*
 * Covers the refusals that come before a mode does its work, by running the tool and comparing its
 * exit code, both output streams and the bytes of the runtime file. Wrong arguments end in
 * silence, while a runtime file that cannot be kept gives one line on standard error. Both use the
 * same exit code, so the text is what tells them apart.
 */
#include "RepairToolFixture.h"

#include "repair/ToolMessages.h"

namespace repairtest
{
namespace
{
using namespace marrowick::repair_tool;

// Arguments the tool refuses before it looks at any file: exit 50, nothing printed, nothing written.
TEST_F (RepairToolTest, RefusesWrongArgumentsSilently)
{
    const auto before = readBytes (runtimeFile);
    // The six arguments in order: mode, application folder, launcher, two whose meaning depends on
    // the mode, and storage.
    const auto good = arguments ("new", "-", "-");
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
    };
    // Works on a copy of the good arguments, so a row differs from them in one position and that
    // position is what gets refused.
    auto with = [&] (int index, std::string value)
    {
        auto a = good;
        a[(size_t) index] = std::move (value);
        return a;
    };
    auto five = good;
    five.pop_back();
    auto seven = good;
    seven.push_back ("/extra");
    // The "restore" rows change three positions, so they build their list in a lambda that is
    // called at once. One of the two folders stays absolute, which leaves the relative one as the
    // cause.
    const Case cases[] = {
        { "no arguments", {} },
        { "five arguments", five },
        { "seven arguments", seven },
        { "relative application folder", with (1, "app") },
        { "relative launcher", with (2, "OrvexEngine/launcher/launcher.exe") },
        { "relative storage", with (5, "local") },
        { "unknown mode", with (0, "repair") },
        { "mode in other letter case", with (0, "New") },
        { "check in other letter case", with (0, "CHECK") },
        { "an option switch as mode", with (0, "--help") },
        { "restore with relative workspace", [&] { auto a = with (0, "restore"); a[3] = "workspace"; a[4] = path (library); return a; }() },
        { "restore with relative Library", [&] { auto a = with (0, "restore"); a[3] = path (state); a[4] = "Library"; return a; }() },
    };
    // The connection names no launcher, so "restore" reaches its argument test.
    auto object = connection();
    object->setProperty ("launcherPath", (temp / "gone/launcher/launcher.exe").getFullPathName());
    writeConnection (object);
    // Read after the edit above, because the rows have to preserve the edited file and not the
    // original one.
    const auto written = readBytes (runtimeFile);
    for (const auto& c : cases)
    {
        const auto output = runTool (c.args);
        EXPECT_EQ (output.exitCode, exit_code::failed) << c.name;
        EXPECT_EQ (output.out, "") << c.name;
        EXPECT_EQ (output.err, "") << c.name;
        EXPECT_EQ (readBytes (runtimeFile), written) << c.name;
    }
    // Confirms that the edit reached the file; otherwise the "restore" rows would run against the
    // sound connection.
    EXPECT_NE (before, written);
    EXPECT_FALSE (storage.getChildFile (workspaceParentName).exists());
}

// A runtime file that cannot be fingerprinted safely stops every mode, unknown ones included,
// with the same line, and stays as it was.
TEST_F (RepairToolTest, RuntimeFileThatCannotBePreservedStopsEveryMode)
{
    struct Case
    {
        const char* name;
        std::function<void()> make;
    };
    // 1048577 is 1048576 + 1, so the file is one byte over the limit. The link leads to the
    // connection just written, which means its content is fine and only the link is refused.
    const Case cases[] = {
        { "a directory", [&] { runtimeFile.deleteFile(); runtimeFile.createDirectory(); } },
        { "larger than 1 MiB",
          [&] { runtimeFile.replaceWithText (juce::String::repeatedString (" ", 1048577), false, false, "\n"); } },
        { "a link to a connection file",
          [&] {
              const auto real = temp / "elsewhere.json";
              runtimeFile.moveFileTo (real);
              real.createSymbolicLink (runtimeFile, true);
          } },
    };
    for (const auto& c : cases)
    {
        // Cleans up at the start of a row, since the one before may have left a directory or a
        // link here. The link is removed without touching its target.
        runtimeFile.deleteRecursively();
        writeConnection();
        c.make();
        const auto before = readBytes (runtimeFile);
        // "other" is no mode and would end silently with a good runtime file. Getting the error
        // line here shows that the file is tested before the mode.
        for (const char* mode : { "check", "new", "restore", "other" })
        {
            const auto output = runTool (arguments (mode, path (state), path (library)));
            EXPECT_EQ (output.exitCode, exit_code::failed) << c.name << ", " << mode;
            EXPECT_EQ (output.err, errorLine (message::cannotPreserve)) << c.name << ", " << mode;
            EXPECT_EQ (output.out, "") << c.name << ", " << mode;
            EXPECT_EQ (readBytes (runtimeFile), before) << c.name << ", " << mode;
            EXPECT_FALSE (result.exists()) << c.name << ", " << mode;
        }
    }
}
} // namespace
} // namespace repairtest
