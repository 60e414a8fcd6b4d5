/*
 * Lists the runtime files of an installation and reduces them to one digest. collectRuntimeFiles()
 * sorts each listed file into one of three groups: excluded, compiled cache paired with its
 * source's key, or to be hashed. runtimeListDigest() then hashes the last group on several threads
 * and digests the joined lines. Keys are lower-case relative paths with forward slashes, and the
 * prefix and suffix tests rely on that form. A cancel or failure gives false or an empty string,
 * without saying which it was.
 */
#include "engine/RuntimeFileList.h"

#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "core/ContentId.h"
#include "core/Sha256.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace marrowick
{
namespace
{
constexpr int hashingWorkers = 4;
const char* const cacheSuffixes[] = { ".cpython-310.pyc", ".cpython-310.opt-1.pyc", ".cpython-310.opt-2.pyc" };
} // namespace

// Maps runtime/lib/json/__pycache__/decoder.cpython-310.opt-1.pyc to runtime/lib/json/decoder.py.
// An empty result means "not a recognised cache", and collectRuntimeFiles() then hashes the file
// like any other. The source is only named here, not looked up.
juce::String sourceForCompiledCache (const juce::String& key)
{
    if (! (key.startsWith ("runtime/lib/") || key.startsWith ("qc/lib/")))
        return {};
    const juce::String marker ("/__pycache__/");
    const int at = key.indexOf (marker);
    if (at < 0)
        return {};
    const auto name = key.substring (at + marker.length());
    if (name.isEmpty() || name.containsChar ('/'))
        return {};
    for (const char* suffix : cacheSuffixes)
    {
        if (! name.endsWith (suffix))
            continue;
        const auto stem = name.dropLastCharacters ((int) std::strlen (suffix));
        // A further dot, as in a.b.cpython-310.pyc, is not accepted as a module name, so such a
        // file stays among the hashed ones.
        if (stem.isEmpty() || stem.containsChar ('.'))
            return {};
        return key.substring (0, at) + "/" + stem + ".py";
    }
    return {};
}

bool isExcludedRuntimeKey (const juce::String& key)
{
    if (key == orvex::launcherPath || key == orvex::launcherConfigPath)
        return true;
    // Files matched here are left out altogether: they enter neither the digest nor
    // generatedCaches.
    return key.startsWith ("qc/lib/site-packages/") && key.contains ("/__pycache__/")
           && (key.endsWith (".nbc") || key.endsWith (".nbi"));
}

bool collectRuntimeFiles (const juce::File& installation, const ShouldCancel& cancel, RuntimeFileList& files)
{
    // Cleared first, but a later `return false` can leave the list partly filled, so use it only
    // after true.
    files = {};
    juce::Array<juce::File> listed;
    for (const char* folder : orvex::runtimeFolders)
        if (! listRegularFiles (installation, installation.getChildFile (folder), listed, cancel))
            return false;
    for (const auto& file : listed)
    {
        const auto key = relativePathWithSlashes (file, installation).toLowerCase();
        if (isExcludedRuntimeKey (key))
            continue;
        if (! isSafeRelativePath (key))
            return false;
        const auto source = sourceForCompiledCache (key);
        if (source.isNotEmpty())
        {
            // Kept out of `hashed`, so the digest does not cover these files; the source key is
            // stored for whoever checks them.
            files.generatedCaches.emplace_back (file, source.toStdString());
            continue;
        }
        if (! files.hashed.emplace (key.toStdString(), file).second)
            return false; // two files whose names differ only in letter case
    }
    return true;
}

juce::String runtimeListDigest (const RuntimeFileList& files, const ShouldCancel& cancel)
{
    // Gives the entries of `hashed` an index the workers can claim. The pointers lead into
    // `files`, which must stay unchanged until the workers are joined.
    std::vector<std::pair<const std::string*, const juce::File*>> table;
    table.reserve (files.hashed.size());
    for (const auto& [key, file] : files.hashed)
        table.emplace_back (&key, &file);

    // One slot per file: each worker writes only the slots it claimed, so no lock is needed, and
    // the joined order does not depend on which thread finishes first.
    std::vector<std::string> lines (table.size());
    std::atomic<bool> failed { false };
    std::atomic<size_t> next { 0 };
    const auto work = [&] {
        for (;;)
        {
            if (failed.load() || cancelRequested (cancel))
                return;
            // Each call hands out a different index. The counter may run past the table's size,
            // which just ends that worker.
            const size_t index = next.fetch_add (1);
            if (index >= table.size())
                return;
            const auto& file = *table[index].second;
            const auto digest = fileSha256 (file, cancel);
            const auto info = inspectPath (file, false);
            if (! isContentId (digest) || ! info.isRegular)
            {
                failed = true;
                return;
            }
            // A 12-byte file gives its key, a tab, 12, a tab, its digest and a newline. A finished
            // line is therefore never empty.
            lines[index] = *table[index].first + "\t" + std::to_string (info.size) + "\t" + digest.toStdString() + "\n";
        }
    };

    std::vector<std::thread> workers;
    try
    {
        for (int i = 0; i < hashingWorkers; ++i)
            workers.emplace_back (work);
    }
    catch (const std::system_error&)
    {
        failed = true; // the started workers see the flag and stop
    }
    // Needed after a failed thread start too: destroying a joinable std::thread ends the program,
    // and the workers use this function's locals.
    for (auto& worker : workers)
        worker.join();
    if (failed.load() || cancelRequested (cancel))
        return {};

    std::string joined;
    joined.reserve (256);
    for (const auto& line : lines)
    {
        // An empty slot means a worker stopped before finishing it; a digest over part of the list
        // must not be returned.
        if (line.empty())
            return {};
        joined += line;
    }
    return juce::String (sha256Hex (joined.data(), joined.size()));
}
} // namespace marrowick
