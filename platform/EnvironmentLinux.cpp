#include "platform/Environment.h"

#include "platform/PathAttributes.h"

#include <cstdlib>

namespace marrowick::platform
{
namespace
{
bool isSet (const char* name)
{
    const char* value = ::getenv (name);
    return value != nullptr && value[0] != 0;
}

juce::String homeFolder()
{
    if (isSet ("HOME"))
        return juce::String::fromUTF8 (::getenv ("HOME"));
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
}

// The path with every link in its existing part resolved; the part below that does not exist yet
// is kept as written, so a folder the program creates later lands in the real place too.
juce::String realFolderPath (const juce::String& path)
{
    juce::StringArray missing;
    for (auto existing = juce::File (path);; existing = existing.getParentDirectory())
    {
        const auto real = finalPath (existing);
        if (real != juce::File())
        {
            auto result = real;
            for (int i = missing.size(); --i >= 0;)
                result = result.getChildFile (missing[i]);
            return result.getFullPathName();
        }
        if (existing.getParentDirectory() == existing)
            return path;
        missing.add (existing.getFileName());
    }
}

// An absolute folder variable taken to its real path; other values are left alone. Set only when it
// changes, so a second call writes nothing.
void resolveFolderVariable (const char* name)
{
    const auto value = environmentValue (name);
    if (! value.startsWithChar ('/'))
        return;
    const auto real = realFolderPath (value);
    if (real != value)
        ::setenv (name, real.toRawUTF8(), 1);
}
} // namespace

void applyEnvironmentDefaults()
{
    // Engine setup refuses any path that passes through a link, so a home folder that is a link (or
    // lies below one) must be named by its real path before anything derives a folder from it.
    for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "LOCALAPPDATA", "USERPROFILE" })
        resolveFolderVariable (name);
    // HOME is resolved above when set; the account's home folder stands in when it is not.
    const auto home = homeFolder().startsWithChar ('/') ? realFolderPath (homeFolder()) : homeFolder();
    if (! isSet ("LOCALAPPDATA"))
    {
        const auto value = isSet ("XDG_DATA_HOME") && ::getenv ("XDG_DATA_HOME")[0] == '/'
                               ? juce::String::fromUTF8 (::getenv ("XDG_DATA_HOME"))
                               : home + "/.local/share";
        ::setenv ("LOCALAPPDATA", value.toRawUTF8(), 1);
    }
    if (! isSet ("USERPROFILE"))
        ::setenv ("USERPROFILE", home.toRawUTF8(), 1);
}

juce::String environmentValue (const char* name)
{
    const char* value = ::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}
} // namespace marrowick::platform
