#include "platform/Environment.h"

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
} // namespace

void applyEnvironmentDefaults()
{
    if (! isSet ("LOCALAPPDATA"))
    {
        const auto value = isSet ("XDG_DATA_HOME") && ::getenv ("XDG_DATA_HOME")[0] == '/'
                               ? juce::String::fromUTF8 (::getenv ("XDG_DATA_HOME"))
                               : homeFolder() + "/.local/share";
        ::setenv ("LOCALAPPDATA", value.toRawUTF8(), 1);
    }
    if (! isSet ("USERPROFILE"))
        ::setenv ("USERPROFILE", homeFolder().toRawUTF8(), 1);
}

juce::String environmentValue (const char* name)
{
    const char* value = ::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}
} // namespace marrowick::platform
