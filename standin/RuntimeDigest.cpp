/*
 * Computes one digest over an installation's three program folders. Each regular file becomes a
 * line in a map sorted by key, and the joined lines are hashed at the end. A missing folder, a
 * symbolic link, a compiled cache or an unreadable file stops the work at once with ok still false
 * and the count still 0.
 */
#include "standin/RuntimeDigest.h"

#include "core/ContentId.h"
#include "core/Sha256.h"

#include <map>

namespace marrowick::standin
{
namespace
{
bool endsWith (const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare (text.size() - tail.size(), tail.size(), tail) == 0;
}

// A key such as "runtime/lib/json/__pycache__/decoder.pyc" matches; rfind with position 0 is a
// test for the prefix.
bool isCompiledCache (const std::string& key)
{
    if (key.rfind ("runtime/lib/", 0) != 0 && key.rfind ("qc/lib/", 0) != 0)
        return false;
    return key.find ("/__pycache__/") != std::string::npos && endsWith (key, ".pyc");
}
} // namespace

bool isExcludedFromRuntimeDigest (const std::string& key)
{
    if (key == "launcher/launcher.exe" || key == "launcher/launcher.cfg")
        return true;
    // These caches are skipped, whereas the .pyc files matched by isCompiledCache make the whole
    // digest fail.
    return key.rfind ("qc/lib/site-packages/", 0) == 0 && key.find ("/__pycache__/") != std::string::npos
           && (endsWith (key, ".nbc") || endsWith (key, ".nbi"));
}

RuntimeDigest computeRuntimeDigest (const juce::File& installationFolder)
{
    RuntimeDigest result;
    std::map<std::string, std::string> lines; // std::string compares as bytes, as the client sorts
    for (const auto* folderName : { "runtime", "qc", "launcher" })
    {
        const auto folder = installationFolder.getChildFile (folderName);
        if (! folder.isDirectory())
            return result;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        {
            const auto file = entry.getFile();
            // Checked before the exclusions, so even a linked launcher program fails the digest.
            if (file.isSymbolicLink())
                return result;
            // The exclusion and cache tests compare lower-case text, so the key must be lowered
            // first.
            const auto key = file.getRelativePathFrom (installationFolder).toLowerCase().toStdString();
            if (isExcludedFromRuntimeDigest (key))
                continue;
            if (isCompiledCache (key))
                return result; // a finished installation never holds caches
            const auto digest = sha256OfFile (file).toStdString();
            if (digest.empty())
                return result;
            // A 5-byte runtime/a.txt gives "runtime/a.txt", a tab, "5", a tab, its digest and a
            // newline. Any change to this form changes the digest and breaks the match with the
            // client's.
            lines[key] = key + "\t" + std::to_string (file.getSize()) + "\t" + digest + "\n";
        }
    }
    std::string joined;
    for (const auto& [key, line] : lines)
        joined += line;
    result.fileCount = (int) lines.size();
    result.listDigest = sha256Hex (joined.data(), joined.size());
    result.ok = ! result.listDigest.empty();
    return result;
}
} // namespace marrowick::standin
