#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace marrowick::platform
{
// The read-only registry: a JSON file of keys, each an object of named values (text or number),
// {"HKEY_CURRENT_USER\\Software\\...": {"ValueName": "text"}}. The file is MW_REGISTRY_FILE when
// set, else $XDG_CONFIG_HOME/marrowick/registry.json, else ~/.config/marrowick/registry.json.
juce::File registryFile();

// The value as the registry holds it (a string or a number), or nothing when the file, the key or
// the value is missing or the file is not a JSON object. A trailing backslash of the key is ignored.
std::optional<juce::var> readRegistryValue (const juce::String& key, const juce::String& valueName);

// The value read as text: a number gives its decimal text; anything else missing reads as nothing.
std::optional<juce::String> readRegistryText (const juce::String& key, const juce::String& valueName);
} // namespace marrowick::platform
