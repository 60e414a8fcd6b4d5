// The generated installation, checked from outside against the layout clients require.
#include "StandinFixture.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <filesystem>
#include <map>
#include <set>

namespace
{
using qvtest::makeInstallation;

// Group size 0 makes toHexString write no spaces, so the 32 digest bytes become 64 lower-case
// characters that compare directly with the strings in the manifest and the values file.
std::string sha256 (const juce::MemoryBlock& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256 ((const unsigned char*) bytes.getData(), bytes.getSize(), digest);
    return juce::String::toHexString (digest, SHA256_DIGEST_LENGTH, 0).toStdString();
}

std::string sha256 (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return sha256 (bytes);
}

// Goes by content, because the programs keep their .exe names while holding native Linux code.
bool isElfX64 (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto* b = (const unsigned char*) bytes.getData();
    // The size test stands first so that no index below can pass the end of a short or unreadable
    // file. In the ELF header, byte 4 is 2 for a 64-bit program, and bytes 18 and 19 hold the
    // machine number, low byte first: 62, 0 is x86-64.
    return bytes.getSize() > 64 && b[0] == 0x7f && b[1] == 'E' && b[2] == 'L' && b[3] == 'F' && b[4] == 2
           && b[18] == 62 && b[19] == 0;
}

struct Generated
{
    // Must stay the first member: folder and library are initialised from it, in the order of
    // declaration.
    qvtest::TempDir temp;
    juce::File folder = temp / "OrvexEngine";
    // A sibling of the installation, not a child, because the generator refuses a Library inside
    // the folder it writes.
    juce::File library = temp / "SharedLibrary";
    juce::var values;

    Generated()
    {
        std::string output;
        // The values file also goes outside the installation, so it can't turn up in the file
        // listings that the tests compare.
        const auto code = makeInstallation ({ "--library-root", library.getFullPathName().toStdString(),
                                               "--values", (temp / "values.json").getFullPathName().toStdString(),
                                               folder.getFullPathName().toStdString() }, &output);
        // ASSERT_EQ can't be used in a constructor, so a failed generator is only recorded here.
        // The test body still runs, and its own checks then fail on missing files and values.
        EXPECT_EQ (code, 0) << output;
        values = juce::JSON::parse ((temp / "values.json").loadFileAsString());
    }
};

TEST (InstallationGenerator, WritesTheRequiredLayoutWithNativeX64Programs)
{
    Generated g;
    for (const auto* program : { "launcher/launcher.exe", "runtime/python.exe", "qc/python.exe" })
    {
        const auto file = g.folder.getChildFile (program);
        EXPECT_TRUE (isElfX64 (file)) << program;
        EXPECT_NE (std::filesystem::status (file.getFullPathName().toStdString()).permissions() & std::filesystem::perms::owner_exec,
                   std::filesystem::perms::none) << program;
    }
    for (const auto* file : { "launcher/launcher.cfg", "app/config.local.toml", "assets/manifest.json",
                              "assets/adapters/full-v1.safetensors", "assets/adapters/reviewed-v1.safetensors" })
        EXPECT_TRUE (g.folder.getChildFile (file).existsAsFile()) << file;
    EXPECT_TRUE (g.library.isDirectory());
}

TEST (InstallationGenerator, ManifestListsExactlyTheAssetFilesWithSizeAndDigest)
{
    Generated g;
    const auto manifestFile = g.folder.getChildFile ("assets/manifest.json");
    // Taken over the raw bytes of the file, so even a change of white space in the manifest after
    // the digest was written fails here.
    EXPECT_EQ (sha256 (manifestFile), g.values["manifestSha256"].toString().toStdString());
    const auto manifest = juce::JSON::parse (manifestFile);
    // getArray gives null when "files" is absent or not an array, hence the fatal check before the
    // pointer is used.
    const auto* files = manifest["files"].getArray();
    ASSERT_NE (files, nullptr);
    EXPECT_EQ (files->size(), (int) g.values["manifestEntries"]);

    // The manifest doesn't list itself but lies in the same folder, so its name is put in
    // beforehand to let the two sets match.
    std::set<juce::String> listed { "manifest.json" };
    for (const auto& entry : *files)
    {
        const auto path = entry["path"].toString();
        // Each path is joined to the assets folder, so it has to be relative, use forward slashes
        // and never climb out: "adapters/full-v1.safetensors" passes, "../x" and "C:/x" do not.
        EXPECT_FALSE (path.startsWith ("/") || path.contains ("\\") || path.contains ("..") || path.contains (":"));
        const auto file = g.folder.getChildFile ("assets").getChildFile (path);
        EXPECT_EQ (file.getSize(), (juce::int64) entry["size"]) << path;
        EXPECT_EQ (sha256 (file), entry["sha256"].toString().toStdString()) << path;
        listed.insert (path);
    }
    // The loop above finds listed files that are missing or altered. This reverse pass finds files
    // that lie on disk without being listed.
    std::set<juce::String> onDisk;
    for (const auto& entry : juce::RangedDirectoryIterator (g.folder.getChildFile ("assets"), true, "*", juce::File::findFiles))
        onDisk.insert (entry.getFile().getRelativePathFrom (g.folder.getChildFile ("assets")));
    EXPECT_EQ (listed, onDisk);
}

// The client's digest: "key \t size \t sha256 \n" lines over runtime, qc and launcher, sorted, with the
// launcher program and its settings left out.
TEST (InstallationGenerator, RuntimeDigestFollowsTheClientRuleAndIgnoresTheLauncherFiles)
{
    Generated g;
    // The map supplies the sorting: std::string keys compare byte by byte, whatever order the
    // directory iterator returns.
    std::map<std::string, std::string> lines;
    for (const auto* folder : { "runtime", "qc", "launcher" })
        for (const auto& entry : juce::RangedDirectoryIterator (g.folder.getChildFile (folder), true, "*", juce::File::findFiles))
        {
            // The key is relative to the installation, not to the folder being walked, so it keeps
            // its first part, as in "runtime/lib/standin_probe.py". It is lowered before the
            // comparison and the sorting, since case would change both.
            const auto key = entry.getFile().getRelativePathFrom (g.folder).toLowerCase().toStdString();
            // Just these two files are skipped; anything else placed in the launcher folder still
            // counts towards the digest and the file count.
            if (key != "launcher/launcher.exe" && key != "launcher/launcher.cfg")
                lines[key] = key + "\t" + std::to_string (entry.getFile().getSize()) + "\t" + sha256 (entry.getFile()) + "\n";
        }
    std::string joined;
    // Every line carries its own newline, the last one too, so nothing is added between or after
    // them.
    for (const auto& [key, line] : lines)
        joined += line;
    EXPECT_EQ ((int) lines.size(), (int) g.values["runtimeFileCount"]);
    EXPECT_EQ (sha256 (juce::MemoryBlock (joined.data(), joined.size())), g.values["runtimeListDigest"].toString().toStdString());
    EXPECT_TRUE (lines.count ("runtime/lib/standin_probe.py"));

    const auto cfg = g.folder.getChildFile ("launcher/launcher.cfg").loadFileAsString();
    // The launcher settings and the values file have to name the same codeHash; the launcher tests
    // expect it again in the engine's record.
    EXPECT_TRUE (cfg.contains ("codeHash=" + g.values["codeHash"].toString()));
}

TEST (InstallationGenerator, ConfigurationUsesOnlyTheStrictFormWithPathsOfThisInstallation)
{
    Generated g;
    // A small reader for the permitted form: each line is blank, a # comment, a [section] or key =
    // value. Keys are stored with their section in front, so root under [library] becomes
    // "library.root".
    juce::StringArray lines;
    lines.addLines (g.folder.getChildFile ("app/config.local.toml").loadFileAsString());
    std::map<juce::String, juce::String> keys;
    std::set<juce::String> sections;
    juce::String section;
    for (auto line : lines)
    {
        line = line.trim();
        if (line.isEmpty() || line.startsWith ("#"))
            continue;
        if (line.startsWith ("[") && line.endsWith ("]"))
        {
            // The end index is exclusive: "[library]" has 9 characters, and substring (1, 8) gives
            // "library".
            section = line.substring (1, line.length() - 1);
            EXPECT_TRUE (sections.insert (section).second) << "section repeated: " << section;
            continue;
        }
        // A key above the first section header would be stored as ".key", so the test stops there.
        ASSERT_FALSE (section.isEmpty());
        // Only the first "=" splits the line, so a value may contain more of them.
        const auto key = section + "." + line.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = line.fromFirstOccurrenceOf ("=", false, false).trim();
        EXPECT_TRUE (keys.emplace (key, value).second) << key;
        // The brackets are there because JSON::parse accepts only an object or an array at the top
        // level. They also make a comment behind a value fail, as it would stand inside the array.
        EXPECT_FALSE (juce::JSON::parse ("[" + value + "]").isVoid()) << key << " is not one JSON value";
    }
    EXPECT_EQ (sections, (std::set<juce::String> { "library", "engine", "engine.adapters" }));
    // Wraps the value in the same way and takes the first element, which removes the quotes and
    // resolves escapes before the comparison.
    const auto str = [&] (const char* key) { return juce::JSON::parse ("[" + keys[key] + "]")[0].toString(); };
    EXPECT_EQ (str ("library.root"), g.library.getFullPathName());
    EXPECT_EQ (str ("engine.host"), "127.0.0.1");
    EXPECT_EQ (str ("engine.asset_root"), g.folder.getChildFile ("assets").getFullPathName());
    EXPECT_EQ (str ("engine.pemmick_python"), g.folder.getChildFile ("qc/python.exe").getFullPathName());
    EXPECT_EQ (str ("engine.adapters.full-v1"), g.folder.getChildFile ("assets/adapters/full-v1.safetensors").getFullPathName());
    EXPECT_EQ (str ("engine.adapters.reviewed-v1"), g.folder.getChildFile ("assets/adapters/reviewed-v1.safetensors").getFullPathName());
    EXPECT_EQ (str ("engine.default_adapter"), "full-v1");
    // Compared as raw text, so the space after the comma matters too.
    EXPECT_EQ (keys["engine.models"], "[\"small-sfx\", \"small-music\"]");
    EXPECT_TRUE (juce::File::isAbsolutePath (str ("engine.hf_home")));
    // Nine of the twelve keys are checked by name above and the other three are only counted. A
    // setting added to the generator has to be counted here.
    EXPECT_EQ (keys.size(), 12u);
}

TEST (InstallationGenerator, GivesTheSameValuesForTheSamePrograms)
{
    // The two installations lie in different temporary folders, so a value that depended on the
    // path, the time or chance would differ between them.
    Generated a, b;
    EXPECT_EQ (juce::JSON::toString (a.values), juce::JSON::toString (b.values));
}

TEST (InstallationGenerator, RefusesFoldersItMustNotOverwrite)
{
    qvtest::TempDir temp;
    const auto folder = temp / "E";
    const auto library = (temp / "L").getFullPathName().toStdString();
    // create also makes the parent folder, so the target now exists and holds a file the generator
    // didn't write. Even --replace must not clear such a folder.
    ASSERT_TRUE (folder.getChildFile ("user-file.txt").create());
    EXPECT_NE (makeInstallation ({ "--replace", "--library-root", library, folder.getFullPathName().toStdString() }), 0);
    EXPECT_TRUE (folder.getChildFile ("user-file.txt").existsAsFile());

    const auto fresh = (temp / "F").getFullPathName().toStdString();
    // This refusal must leave no installation behind: the next call uses the same folder without
    // --replace and has to succeed.
    EXPECT_NE (makeInstallation ({ "--library-root", fresh + "/library", fresh }), 0) << "library inside the installation";
    ASSERT_EQ (makeInstallation ({ "--library-root", library, fresh }), 0);
    EXPECT_NE (makeInstallation ({ "--library-root", library, fresh }), 0) << "existing installation without --replace";
    EXPECT_EQ (makeInstallation ({ "--replace", "--library-root", library, fresh }), 0);
}
} // namespace
