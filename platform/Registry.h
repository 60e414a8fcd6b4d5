#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::platform
{
// The read-only registry: a JSON file of keys, each an object of named values (text or number),
// {"HKEY_CURRENT_USER\\Software\\...": {"ValueName": "text"}}. The file is MW_REGISTRY_FILE when
// set, else $XDG_CONFIG_HOME/marrowick/registry.json, else ~/.config/marrowick/registry.json.
// This layer only names the file: its JSON is read with the project's strict reader, which lives
// above this layer (engine/RegistryValues).
juce::File registryFile();
} // namespace marrowick::platform
