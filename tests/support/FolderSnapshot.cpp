/*
 * Walks a folder tree into a map from relative path to a short text for each entry, then compares
 * two such maps key by key. Paths are relative to the root, so snapshots of two different folders
 * can be compared too. Nothing is kept between calls.
 */
#include "support/FolderSnapshot.h"

#include <juce_cryptography/juce_cryptography.h>

#include <filesystem>

namespace qvtest
{
FolderSnapshot snapshotFolder (const juce::File& root, bool hashContents)
{
    namespace fs = std::filesystem;
    FolderSnapshot snapshot;
    const fs::path base (root.getFullPathName().toStdString());
    std::error_code error;
    // With the error code passed in, a root that can't be opened gives an empty snapshot instead
    // of an exception.
    for (auto it = fs::recursive_directory_iterator (base, fs::directory_options::none, error);
         ! error && it != fs::recursive_directory_iterator(); it.increment (error))
    {
        const auto& entry = *it;
        const auto relative = fs::relative (entry.path(), base).generic_string();
        // Asks about the entry itself, so a link to a folder is recorded as a link, not as "dir".
        const auto status = entry.symlink_status();
        if (fs::is_symlink (status))
            snapshot[relative] = "link:" + fs::read_symlink (entry.path()).string();
        else if (fs::is_directory (status))
            snapshot[relative] = "dir";
        else
        {
            const juce::File file (entry.path().string());
            // Unhashed, a 12-byte file reads like "12@1700000000000", so a rewrite keeping size
            // and time goes unnoticed.
            snapshot[relative] = hashContents ? juce::SHA256 (file).toHexString().toStdString()
                                              : std::to_string (file.getSize()) + "@"
                                                    + std::to_string (file.getLastModificationTime().toMilliseconds());
        }
    }
    return snapshot;
}

std::set<std::string> snapshotChanges (const FolderSnapshot& before, const FolderSnapshot& after)
{
    std::set<std::string> changes;
    for (const auto& [path, value] : before)
    {
        const auto found = after.find (path);
        if (found == after.end())
            changes.insert ("-" + path);
        else if (found->second != value)
            changes.insert ("~" + path);
    }
    for (const auto& [path, value] : after)
        if (before.count (path) == 0)
            changes.insert ("+" + path);
    return changes;
}
} // namespace qvtest
