#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// What a runtime connection file looked like when the user chose a repair, so that the repair can
// refuse a file that changed since: "missing" when it is known to be absent, "sha256:" and the
// digest of its bytes when it can be read safely, else empty (which never matches).
inline constexpr const char* missingFingerprint = "missing";
inline constexpr juce::int64 maxFingerprintedBytes = 1048576;

// True only when nothing is at the path and the system says so (not found); any other failure to
// look (no access, a vanished drive) does not count as absent.
bool isKnownAbsent (const juce::File& path);

juce::String connectionFingerprint (const juce::File& file);

// The fingerprint together with the very bytes it was taken of (empty unless it is a digest), for a
// caller that must work on exactly the content it compared.
struct FingerprintedBytes
{
    juce::String fingerprint;
    juce::MemoryBlock bytes;
};

FingerprintedBytes readFingerprinted (const juce::File& file);
} // namespace marrowick
