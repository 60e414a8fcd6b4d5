#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::repair_tool
{
// The shared Library root named by an engine configuration, or why it could not be read. `root`
// holds the root as written once the reader got that far, even when a later line broke the rules,
// so a failure can still name the folder it concerns.
struct [[nodiscard]] LibraryRootReading
{
    juce::Result result = juce::Result::ok();
    juce::File root;

    bool wasOk() const { return result.wasOk(); }
};

// Reads "library.root" from the engine configuration "app/config.local.toml" by the tool's own,
// stricter rules: sections "library", "engine" and "engine.adapters" each at most once, no key
// outside a section or repeated, every value exactly one JSON element (no multi-line strings), and
// in "library" only "root", an absolute path. The file is at most 16384 bytes.
LibraryRootReading readLibraryRoot (const juce::File& configFile);
} // namespace marrowick::repair_tool
