/*
 * Reads a folder entry by entry, telling a finished listing from a failed one by errno.
 */
#include "platform/FolderListing.h"

#include "platform/SystemErrorLinux.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace marrowick::platform
{
juce::Result listFolderEntries (const juce::File& folder, juce::StringArray& names)
{
    DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8());
    if (dir == nullptr)
        return systemFailure();
    auto result = juce::Result::ok();
    for (;;)
    {
        // readdir returns null at the end and on an error alike and changes errno only for the
        // error, so it is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir (dir);
        if (entry == nullptr)
        {
            if (errno != 0)
                result = systemFailure();
            break;
        }
        const char* n = entry->d_name;
        if (std::strcmp (n, ".") == 0 || std::strcmp (n, "..") == 0)
            continue;
        names.add (juce::String::fromUTF8 (n));
    }
    ::closedir (dir);
    return result;
}
} // namespace marrowick::platform
