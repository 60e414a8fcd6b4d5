/*
 * Checks that registry values kept in a JSON file come back as text, and that a value or file of
 * the wrong kind comes back as no value. Each test puts raw bytes in place through one fixture,
 * which points MW_REGISTRY_FILE at its own temporary folder, and then calls readRegistryText. A
 * change to the file shows in the next read, so one fixture serves many contents in turn.
 */
#include "engine/RegistryValues.h"

#include "platform/Registry.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace marrowick;

namespace
{
// Ends in a backslash while the key in goodRegistry does not, so lookups with it also show that a
// trailing separator makes no difference.
const juce::String key = "HKEY_CURRENT_USER\\Software\\Marrowick\\Engine\\";

struct RegistryFile
{
    qvtest::TempDir temp;
    juce::File file = temp / "registry.json";
    // Must stay below file, and file below temp: members are initialised in declaration order, and
    // each initialiser uses the one before.
    qvtest::ScopedEnvironment variable { "MW_REGISTRY_FILE", file.getFullPathName().toRawUTF8() };

    // Takes a std::string so that NUL bytes and broken UTF-8 reach the file unchanged.
    void write (const std::string& bytes) const { file.replaceWithData (bytes.data(), bytes.size()); }
};

const std::string goodRegistry = R"({"HKEY_CURRENT_USER\\Software\\Marrowick\\Engine": )"
                                 R"({"LauncherPath": "/opt/orvex/launcher/launcher.exe", "LauncherProtocolVersion": 1, )"
                                 R"("Big": 4294967296, "Half": 1.5, "Whole": 2.0, "Flag": true, "List": [1]}})";
} // namespace

TEST (RegistryValues, ValuesReadAsTextOrMissing)
{
    RegistryFile registry;
    registry.write (goodRegistry);
    EXPECT_EQ (platform::registryFile(), registry.file);

    EXPECT_EQ (readRegistryText (key, "LauncherPath").value_or ("?"), "/opt/orvex/launcher/launcher.exe");
    EXPECT_EQ (readRegistryText (key, "LauncherProtocolVersion").value_or ("?"), "1");
    // 4294967296 is one more than a 32-bit unsigned integer can hold, so this fails if numbers are
    // narrowed on the way.
    EXPECT_EQ (readRegistryText (key, "Big").value_or ("?"), "4294967296");
    EXPECT_EQ (readRegistryText (key, "Half").value_or ("?"), "1.5");
    EXPECT_EQ (readRegistryText (key, "Whole").value_or ("?"), "2");
    EXPECT_EQ (readRegistryText (key.toLowerCase(), "launcherpath").value_or ("?"), "/opt/orvex/launcher/launcher.exe");
    // Lists and booleans have no text form here and read like an absent value.
    EXPECT_FALSE (readRegistryText (key, "List"));
    EXPECT_FALSE (readRegistryText (key, "Flag"));
    EXPECT_FALSE (readRegistryText (key, "Missing"));
    EXPECT_FALSE (readRegistryText ("HKEY_CURRENT_USER\\Software\\Other", "LauncherPath"));

    registry.file.deleteFile();
    EXPECT_FALSE (readRegistryText (key, "LauncherPath"));
    registry.file.createDirectory();
    EXPECT_FALSE (readRegistryText (key, "LauncherPath"));
}

// A file that is not strict JSON text reads as missing; a deeply nested one must not exhaust the
// stack of a recursive reader.
TEST (RegistryValues, FileThatIsNotStrictJsonTextReadsAsMissing)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Several cases keep goodRegistry whole and add something after it, so a reader that stops at
    // the end of the first object would find LauncherPath and fail. The "too large" case is still
    // correct JSON, since only spaces follow; its size alone makes it unreadable.
    const Case cases[] = {
        { "empty", "" },
        { "not json", "{ not json" },
        { "not an object", "[1, 2]" },
        { "trailing text", goodRegistry + " x" },
        { "trailing NUL and garbage", goodRegistry + std::string (1, '\0') + "garbage" },
        { "stray byte", goodRegistry + "\x80" },
        { "cut-off sequence", goodRegistry + "\xc3" },
        { "nested brackets", std::string (100000, '[') + std::string (100000, ']') },
        { "nested objects", R"({"HKEY_CURRENT_USER\\Software\\Marrowick\\Engine": {"LauncherPath": )"
                                + std::string (100000, '[') + std::string (100000, ']') + "}}" },
        { "too large", goodRegistry + std::string (1024 * 1024, ' ') },
    };
    RegistryFile registry;
    for (const auto& c : cases)
    {
        registry.write (c.bytes);
        EXPECT_FALSE (readRegistryText (key, "LauncherPath")) << c.name;
    }
}
