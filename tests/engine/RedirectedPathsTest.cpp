#include "engine/ClientFolders.h"
#include "engine/DiscoveryRecord.h"
#include "engine/EngineConfig.h"
#include "engine/EngineInstallation.h"
#include "engine/EngineStart.h"
#include "engine/EngineVerification.h"
#include "engine/RuntimeConnection.h"

#include "EngineTestSupport.h"
#include "platform/Environment.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace marrowick;
using qvtest::ConnectionWorkspace;
using qvtest::ScopedEnvironment;
namespace connection = marrowick::runtime_connection_messages;

namespace
{
enum class Link
{
    none,
    last,   // the path itself
    middle, // the folder holding it
    root    // the topmost folder of the path
};

const char* nameOf (Link link)
{
    switch (link)
    {
        case Link::none: return "no link";
        case Link::last: return "link at the last component";
        case Link::middle: return "link in the middle";
        case Link::root: return "link at the root";
    }
    return "";
}

// The checked path "top/mid/<leaf>" inside `base`. With a link, the content lies at the same
// place below "real" and the link at the given component leads there; without one the content is
// the checked path itself. The content is made afterwards, by the case.
struct LinkedPath
{
    juce::File path;
    juce::File content;

    LinkedPath (const juce::File& base, const juce::String& leaf, Link link)
    {
        const juce::StringArray parts { "top", "mid", leaf };
        const auto below = [&] (const juce::File& folder, int count) {
            return folder.getChildFile (juce::StringArray (parts.begin(), count).joinIntoString ("/"));
        };
        path = below (base, 3);
        content = link == Link::none ? path : below (base.getChildFile ("real"), 3);
        content.getParentDirectory().createDirectory();
        if (link == Link::none)
            return;
        const int count = link == Link::root ? 1 : link == Link::middle ? 2 : 3;
        const auto linkFile = below (base, count);
        linkFile.getParentDirectory().createDirectory();
        if (! below (base.getChildFile ("real"), count).createSymbolicLink (linkFile, true))
            throw std::runtime_error ("symlink failed");
    }
};

// Every entry below `root` with its size and time, links not followed: equal listings before and
// after a check show that it wrote nothing.
juce::StringArray treeListing (const juce::File& root)
{
    juce::StringArray entries;
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
        entries.add (entry.getFile().getRelativePathFrom (root) + " " + juce::String (entry.getFileSize()) + " "
                     + juce::String (entry.getModificationTime().toMilliseconds()));
    entries.sort (false);
    return entries;
}

const std::string soundDiscoveryRecord = "{\"schemaVersion\": 1, \"port\": 8080, \"token\": \"abc\", \"instanceId\": \"run-1\"}";

// The verification message of a generated installation whose engine configuration names
// `sharedLibrary` as its shared Library.
juce::String verifyWithSharedLibrary (const juce::File& sharedLibrary)
{
    qvtest::StandinInstallation e;
    const auto config = e / orvex::configPath;
    juce::StringArray lines;
    lines.addLines (config.loadFileAsString());
    for (auto& line : lines)
        if (line.startsWith ("root = "))
            line = "root = " + quoteTomlString (sharedLibrary.getFullPathName());
    if (! config.replaceWithText (lines.joinIntoString ("\n") + "\n", false, false, nullptr))
        return "configuration not written";
    return verifyEngineFolder (e.folder(), {}, false).message;
}
} // namespace

TEST (RedirectedPaths, ALinkAnywhereOnACheckedPathIsRefused)
{
    ScopedEnvironment noOverride ("MW_CLIENT_STATE_DIR", nullptr);
    struct Check
    {
        const char* name;
        const char* leaf;
        const char* refusal; // the message of every link placement
        // Makes the content the checked path leads to, and what names the path.
        std::function<void (const juce::File& content, const juce::File& path, const ConnectionWorkspace& w)> prepare;
        // Checks the path; its message, empty when accepted.
        std::function<juce::String (const juce::File& path, const ConnectionWorkspace& w)> check;
    };
    const Check checks[] = {
        { "runtime connection file", "marrowick-runtime.json", connection::invalid,
          [] (auto& content, auto&, auto& w) { qvtest::writeRuntimeConnection (content, w.launcher, w.state, w.library); },
          [] (auto& path, auto&) { return readSavedConnection (path).message; } },
        { "discovery record", "discovery.json", discovery_messages::fileInvalid,
          [] (auto& content, auto&, auto&) { content.replaceWithData (soundDiscoveryRecord.data(), soundDiscoveryRecord.size()); },
          [] (auto& path, auto&) {
              DiscoveryRecord record;
              juce::String message;
              const bool read = qvtest::succeeded (readDiscoveryRecord (path), record, message);
              // The engine start reads the same file when it decides on reusing an engine.
              EXPECT_EQ (readDiscoveryObject (path).isObject(), read);
              return message;
          } },
        { "state folder without a recorded identity", "state", connection::stateUnavailable,
          [] (auto& content, auto& path, auto& w) {
              content.createDirectory();
              qvtest::writeRuntimeConnection (w.file, w.launcher, path, w.library);
          },
          [] (auto& path, auto& w) {
              const qvtest::ExecutableFolder exe (w.file.getParentDirectory());
              const auto c = readSavedConnection (w.file);
              // Every writer of per-user state asks for the state folder; an empty one means "write nothing".
              EXPECT_EQ (clientStateDirectory(), c.stateFolderAvailable ? path : juce::File());
              return c.message;
          } },
        { "Library folder without a recorded identity", "library", connection::libraryUnavailable,
          [] (auto& content, auto& path, auto& w) {
              content.createDirectory();
              qvtest::writeRuntimeConnection (w.file, w.launcher, w.state, path);
          },
          [] (auto& path, auto& w) {
              const qvtest::ExecutableFolder exe (w.file.getParentDirectory());
              const auto c = readSavedConnection (w.file);
              EXPECT_EQ (libraryDirectory(), c.libraryAvailable ? path : juce::File());
              return c.message;
          } },
        { "shared Library of the engine configuration", "SharedLibrary", engine_verification_messages::settings,
          [] (auto& content, auto&, auto&) { content.createDirectory(); },
          [] (auto& path, auto&) { return verifyWithSharedLibrary (path); } },
    };
    for (const auto& check : checks)
        for (const auto link : { Link::none, Link::last, Link::middle, Link::root })
        {
            SCOPED_TRACE (std::string (check.name) + ", " + nameOf (link));
            const ConnectionWorkspace w;
            qvtest::TempDir tree;
            const LinkedPath linked (tree.file(), check.leaf, link);
            check.prepare (linked.content, linked.path, w);
            const auto before = treeListing (tree.file());
            EXPECT_EQ (check.check (linked.path, w), juce::String (link == Link::none ? "" : check.refusal));
            EXPECT_EQ (treeListing (tree.file()), before);
        }
}

TEST (RedirectedPaths, AHomeFolderReachedThroughALinkWorksOnceResolvedAtStart)
{
    struct Case
    {
        const char* name;
        const char* home;         // HOME, inside the test's folder
        const char* dataHome;     // XDG_DATA_HOME inside the test's folder, or nullptr
        const char* localAppData; // the real folder LOCALAPPDATA must name
    };
    // "home" is a link to "data/home" (as /home -> /data/home), "me" a link to "data/home/someone".
    const Case cases[] = {
        { "home below a link", "home/someone", nullptr, "data/home/someone/.local/share" },
        { "home itself a link", "me", nullptr, "data/home/someone/.local/share" },
        { "data folder below a link", "data/home/someone", "home/someone/data", "data/home/someone/data" },
    };
    for (const auto& c : cases)
    {
        qvtest::TempDir temp;
        const auto real = temp / "data/home/someone";
        ASSERT_TRUE (real.createDirectory());
        ASSERT_TRUE ((temp / "data/home").createSymbolicLink (temp / "home", true));
        ASSERT_TRUE (real.createSymbolicLink (temp / "me", true));
        ScopedEnvironment home ("HOME", (temp / c.home).getFullPathName().toRawUTF8());
        ScopedEnvironment data ("XDG_DATA_HOME", c.dataHome == nullptr ? nullptr : (temp / c.dataHome).getFullPathName().toRawUTF8());
        ScopedEnvironment local ("LOCALAPPDATA", nullptr), profile ("USERPROFILE", nullptr);

        platform::applyEnvironmentDefaults();
        EXPECT_EQ (platform::environmentValue ("HOME"), real.getFullPathName()) << c.name;
        EXPECT_EQ (platform::environmentValue ("USERPROFILE"), real.getFullPathName()) << c.name;
        EXPECT_EQ (platform::environmentValue ("LOCALAPPDATA"), (temp / c.localAppData).getFullPathName()) << c.name;

        // The record an engine publishes below LOCALAPPDATA (whose folders did not exist at start) is read.
        const auto discovery = engineDiscoveryFile();
        ASSERT_TRUE (discovery.getParentDirectory().createDirectory()) << c.name;
        ASSERT_TRUE (discovery.replaceWithData (soundDiscoveryRecord.data(), soundDiscoveryRecord.size())) << c.name;
        DiscoveryRecord record;
        juce::String message;
        EXPECT_TRUE (qvtest::succeeded (readDiscoveryRecord (discovery), record, message)) << c.name << ": " << message;
    }
}
