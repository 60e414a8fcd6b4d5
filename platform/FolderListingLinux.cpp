#include "platform/FolderListing.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace marrowick::platform
{
bool listFolderEntries (const juce::File& folder, juce::StringArray& names)
{
    DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8());
    if (dir == nullptr)
        return false;
    bool ok = true;
    for (;;)
    {
        errno = 0;
        const dirent* entry = ::readdir (dir);
        if (entry == nullptr)
        {
            ok = (errno == 0);
            break;
        }
        const char* n = entry->d_name;
        if (std::strcmp (n, ".") == 0 || std::strcmp (n, "..") == 0)
            continue;
        names.add (juce::String::fromUTF8 (n));
    }
    ::closedir (dir);
    return ok;
}
} // namespace marrowick::platform
