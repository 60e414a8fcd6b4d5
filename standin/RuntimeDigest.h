#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace marrowick::standin
{
// The digest a client computes over the hashed files of "runtime", "qc" and "launcher": one line
// "key \t size \t sha256 \n" per file, sorted by key, then SHA-256 of the joined lines. The launcher
// program and its settings file are left out (they change without changing the engine), and so are
// compiler caches. The stand-in uses this digest as its engine code digest too.
struct RuntimeDigest
{
    bool ok = false;
    int fileCount = 0;
    std::string listDigest;
};

RuntimeDigest computeRuntimeDigest (const juce::File& installationFolder);

// Whether a key (lower-case path relative to the installation, "/" separators) is left out of the digest.
bool isExcludedFromRuntimeDigest (const std::string& key);
} // namespace marrowick::standin
