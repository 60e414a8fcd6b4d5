#include "engine/ConnectionFingerprint.h"

#include "engine/ClientFolders.h"
#include "core/Sha256.h"
#include "platform/DurableFiles.h"
#include "platform/PathAttributes.h"

namespace marrowick
{
bool isKnownAbsent (const juce::File& path)
{
    return platform::readAttributes (path).missing;
}

FingerprintedBytes readFingerprinted (const juce::File& file)
{
    FingerprintedBytes read;
    if (isKnownAbsent (file))
    {
        read.fingerprint = missingFingerprint;
        return read;
    }
    // A file reached through a link could be exchanged behind the check, and a huge one is not a
    // connection file anyone could restore from a backup.
    if (! isUnredirected (file, false) || ! file.hasReadAccess()
        || platform::readWholeFile (file, read.bytes, maxFingerprintedBytes).failed())
    {
        read.bytes.reset();
        return read;
    }
    read.fingerprint = "sha256:" + juce::String (sha256Hex (read.bytes.getData(), read.bytes.getSize()));
    return read;
}

juce::String connectionFingerprint (const juce::File& file)
{
    return readFingerprinted (file).fingerprint;
}
} // namespace marrowick
