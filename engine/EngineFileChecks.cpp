/*
 * Tells whether paths are plain files and folders reached without a link, lists the files of a
 * folder tree and hashes single files. The checks report failure as false, an empty File or an
 * empty text, without a reason. Listing asks the cancel check before each entry and hashing before
 * each block, and a cancel looks the same as an error to the caller. Hashing shares one algorithm
 * object between threads but gives each thread its own buffer, so several files can be hashed at
 * once.
 */
#include "engine/EngineFileChecks.h"

#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "platform/FolderListing.h"
#include "platform/PathAttributes.h"
#include "platform/RegularFileReader.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace marrowick
{
namespace
{
// Walks depth first and appends as it goes. After false the list holds whatever was found up to
// that point, so the caller must discard it.
bool listInto (const juce::File& base, const juce::File& folder, juce::Array<juce::File>& list,
               const ShouldCancel& cancel)
{
    juce::StringArray names;
    if (! platform::listFolderEntries (folder, names))
        return false;
    for (const auto& name : names)
    {
        if (cancelRequested (cancel))
            return false;
        const auto entry = folder.getChildFile (name);
        if (entry != base && ! entry.isAChildOf (base))
            return false;
        // Links are refused before the directory case is reached, so the recursion cannot leave
        // the tree or run in a circle through one.
        const auto info = inspectPath (entry, false);
        if (! info.exists || info.isLink)
            return false;
        if (info.isRegular)
            list.add (entry);
        else if (info.isDirectory)
        {
            if (! listInto (base, entry, list, cancel))
                return false;
        }
        else
            return false; // FIFOs, sockets and devices have no place in an installation
    }
    return true;
}

// Fetched once and kept for the life of the process, which spares each hash a provider lookup. If
// the fetch fails the pointer stays null and fileSha256 returns empty.
const EVP_MD* sha256Algorithm()
{
    static const EVP_MD* algorithm = nullptr;
    static std::once_flag once;
    std::call_once (once, [] { algorithm = EVP_MD_fetch (nullptr, "SHA256", nullptr); });
    return algorithm;
}

// Must stay a multiple of 32, the alignment that threadHashBuffer passes to aligned_alloc.
constexpr size_t hashBufferBytes = 1048576;

struct AlignedFree
{
    // Memory from aligned_alloc must go back through free; the default deleter would call delete
    // on it.
    void operator() (unsigned char* p) const { std::free (p); }
};

unsigned char* threadHashBuffer()
{
    // One buffer per thread for the thread's life: hashing many files allocates nothing per file.
    thread_local std::unique_ptr<unsigned char, AlignedFree> buffer;
    if (buffer == nullptr)
    {
        auto* p = static_cast<unsigned char*> (std::aligned_alloc (32, hashBufferBytes));
        if (p != nullptr)
            std::memset (p, 0, hashBufferBytes);
        buffer.reset (p);
    }
    return buffer.get();
}

struct DigestContextFree
{
    void operator() (EVP_MD_CTX* c) const { EVP_MD_CTX_free (c); }
};
} // namespace

// Works on the path's names alone and does not look at the disk: "/opt/x/launcher/launcher.exe"
// gives "/opt/x".
juce::File engineFolderFromLauncher (const juce::File& launcher)
{
    if (launcher.getFullPathName().isEmpty())
        return {};
    if (launcher.getFileName() != orvex::launcherFileName)
        return {};
    const auto folder = launcher.getParentDirectory();
    if (folder.getFileName() != orvex::launcherFolderName || folder == launcher)
        return {};
    const auto installation = folder.getParentDirectory();
    // The parent of a root is the root itself, so equality means there is no level above.
    if (installation == folder)
        return {};
    return installation;
}

bool isRealDirectory (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    if (path.isEmpty() || ! inspectPath (folder, true).isDirectory)
        return false;
    // Compared as text to the letter, because File's own comparison ignores case on systems whose
    // file names do.
    const auto canonical = platform::finalPath (folder);
    if (canonical == juce::File() || canonical.getFullPathName() != path)
        return false;
    return hasNoLinkOnTheWayUp (folder);
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty() || ! inspectPath (file, true).isRegular || ! file.isAChildOf (folder))
        return false;
    const auto resolved = platform::finalPath (file);
    if (resolved == juce::File())
        return false;
    // The canonical path must lie below the folder's path as given, so a folder that is itself
    // named through a link fails here.
    if (resolved != folder && ! resolved.isAChildOf (folder))
        return false;
    // Still needed after the canonical test: a link whose target lies in the same folder would
    // pass that one.
    return hasNoLinkOnTheWayUp (file, folder);
}

bool isReparsePointOrMissing (const juce::File& path)
{
    const auto info = inspectPath (path, false);
    return ! info.exists || info.isLink;
}

bool isSafeRelativePath (const juce::String& text)
{
    if (text.isEmpty() || text.startsWithChar ('/') || text.containsAnyOf ("\\:\t\r\n"))
        return false;
    juce::StringArray parts;
    // Empty parts are kept by the split, so "a//b" and "a/" are both refused.
    parts.addTokens (text, "/", {});
    for (const auto& part : parts)
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    return true;
}

juce::String relativePathWithSlashes (const juce::File& file, const juce::File& base)
{
    const auto relative = file.getRelativePathFrom (base);
    return juce::File::getSeparatorChar() == '/' ? relative : relative.replaceCharacter (juce::File::getSeparatorChar(), '/');
}

bool listRegularFiles (const juce::File& base, const juce::File& folder, juce::Array<juce::File>& list,
                       const ShouldCancel& cancel)
{
    // listInto examines only the entries it finds, so the starting folder has to be checked here.
    const auto info = inspectPath (folder, false);
    if (! info.exists || info.isLink || ! info.isDirectory)
        return false;
    return listInto (base, folder, list, cancel);
}

juce::String fileSha256 (const juce::File& file, const ShouldCancel& cancel)
{
    const EVP_MD* algorithm = sha256Algorithm();
    if (algorithm == nullptr || cancelRequested (cancel))
        return {};
    platform::RegularFileReader in (file);
    if (! in.isOpen())
        return {};
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context (EVP_MD_CTX_new());
    unsigned char* buffer = threadHashBuffer();
    if (context == nullptr || buffer == nullptr || EVP_DigestInit_ex (context.get(), algorithm, nullptr) != 1)
        return {};
    for (;;)
    {
        if (cancelRequested (cancel))
            return {};
        const int got = in.read (buffer, (int) hashBufferBytes);
        // Tested before the end of the file, since a read error taken for the end would yield a
        // valid-looking hash of only part of the content. An empty file is no error and gets its
        // proper hash.
        if (in.failed())
            return {};
        if (got == 0)
            break;
        if (EVP_DigestUpdate (context.get(), buffer, (size_t) got) != 1)
            return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE] {};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex (context.get(), digest, &length) != 1 || length != 32)
        return {};
    return juce::String::toHexString (digest, 32, 0);
}
} // namespace marrowick
