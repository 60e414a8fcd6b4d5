#pragma once

#include "engine/EngineFileChecks.h"

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <vector>

namespace marrowick
{
// The files of an installation's "runtime", "qc" and "launcher" folders as the integrity check sees
// them: the hashed files by key (lower-case relative path, "/" separators; ordered as UTF-8 bytes)
// and the generated Python caches with the key of their source.
struct RuntimeFileList
{
    std::map<std::string, juce::File> hashed;
    std::vector<std::pair<juce::File, std::string>> generatedCaches;
};

// The source key a compiled Python cache was made from, or empty when the key is not such a cache.
juce::String sourceForCompiledCache (const juce::String& key);

// True for the files the check neither hashes nor treats as caches (launcher program and settings,
// the numerical compiler's caches below "qc/lib/site-packages").
bool isExcludedRuntimeKey (const juce::String& key);

// Lists and sorts the runtime files; false on a listing failure, an unsafe key or two files with
// the same key.
bool collectRuntimeFiles (const juce::File& installation, const ShouldCancel& cancel, RuntimeFileList& files);

// Hashes the files on four worker threads and gives the digest of the sorted file list lines
// ("key \t size \t sha256 \n"), or empty on any failure or a cancel.
juce::String runtimeListDigest (const RuntimeFileList& files, const ShouldCancel& cancel);
} // namespace marrowick
