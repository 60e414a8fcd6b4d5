#include "repair/ConnectionRepairSeam.h"

#include "core/Sha256.h"
#include "engine/PathInspection.h"
#include "platform/DurableFiles.h"
#include "platform/PathAttributes.h"

namespace marrowick
{
namespace
{
constexpr juce::int64 maxFingerprintBytes = 1048576;
}

juce::String connectionFingerprint (const juce::File& file)
{
    const auto attributes = platform::readAttributes (file);
    if (attributes.missing)
        return "missing";
    if (! attributes.isRegularFile || attributes.size > maxFingerprintBytes || ! hasNoLinkOnTheWayUp (file)
        || ! file.hasReadAccess())
        return {};
    juce::MemoryBlock bytes;
    if (platform::readWholeFile (file, bytes, maxFingerprintBytes).failed())
        return {};
    return "sha256:" + juce::String (sha256Hex (bytes.getData(), bytes.getSize()));
}

RepairOutcome repairRuntimeConnection (const juce::File&, const RepairRequest&, const EngineVerification&)
{
    return { false, "Connection repair is not available in this build. No connection was replaced." };
}

bool connectionRepairAvailable()
{
    return false;
}
} // namespace marrowick
