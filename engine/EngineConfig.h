#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace marrowick
{
// The engine configuration "app/config.local.toml" of an installation, key ("section.key") to the
// raw value text as written.
using EngineConfigTable = std::map<juce::String, juce::String>;

// Splits a configuration text into its key table by the accepted form (sections "library",
// "engine" and "engine.adapters" only, no key outside a section, no repeated key); false on any
// broken rule. Key names are not checked against the known keys here.
bool parseEngineConfigText (const juce::String& text, EngineConfigTable& table);

// The raw value of `key` read as a JSON string, else empty.
juce::String configValue (const EngineConfigTable& table, const juce::String& key);

// Reads and checks "app/config.local.toml" of `engineFolder` and builds the relocated configuration
// text for that folder. The outputs are meaningful only on true.
bool readEngineConfig (const juce::File& engineFolder, juce::String& relocatedConfig,
                       juce::File* sharedLibraryRoot = nullptr);

// A text as a TOML basic string (which is also a JSON string literal): quotes, backslashes and
// control characters escaped, everything else kept.
juce::String quoteTomlString (const juce::String& text);
} // namespace marrowick
