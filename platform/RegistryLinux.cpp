/*
 * Picks the registry file's path from the environment or the home folder, without checking that
 * the file exists.
 */
#include "platform/Registry.h"

namespace marrowick::platform
{
juce::File registryFile()
{
    const auto named = juce::SystemStats::getEnvironmentVariable ("MW_REGISTRY_FILE", {});
    if (named.isNotEmpty())
        return juce::File (named);
    const auto config = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An unset, empty or relative value falls through to the home folder.
    if (config.startsWithChar ('/'))
        return juce::File (config).getChildFile ("marrowick/registry.json");
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/marrowick/registry.json");
}
} // namespace marrowick::platform
