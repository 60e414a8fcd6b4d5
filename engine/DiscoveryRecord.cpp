#include "engine/DiscoveryRecord.h"

#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "engine/StrictJson.h"

namespace marrowick
{
namespace
{
// A plain file of an allowed size whose path has no link anywhere on it: a link there could
// hand the session another record than the one the engine published.
bool isPlainDiscoveryFile (const juce::File& file)
{
    const auto info = inspectPath (file, false);
    return info.isRegular && info.size >= 1 && info.size <= orvex::maxDiscoveryBytes && hasNoLinkOnTheWayUp (file);
}

// The record's JSON object, or null when its bytes are not strict JSON text.
const juce::DynamicObject* readObject (const juce::File& file, juce::var& parsed)
{
    juce::String text;
    if (! readSmallTextFile (file, 1, orvex::maxDiscoveryBytes, text) || ! parseStrictJson (text, parsed))
        return nullptr;
    return parsed.getDynamicObject();
}
} // namespace

juce::var readDiscoveryObject (const juce::File& file)
{
    juce::var parsed;
    if (! isPlainDiscoveryFile (file) || readObject (file, parsed) == nullptr)
        return {};
    return parsed;
}

Outcome<DiscoveryRecord> readDiscoveryRecord (const juce::File& file)
{
    namespace msg = discovery_messages;
    if (! isPlainDiscoveryFile (file))
        return Outcome<DiscoveryRecord>::failure (msg::fileInvalid);
    // From here on the file is there with a sound size: bytes that are not UTF-8 text (or hold a
    // NUL) do not parse, like any other malformed record.
    juce::var parsed;
    const auto* object = readObject (file, parsed);
    if (object == nullptr)
        return Outcome<DiscoveryRecord>::failure (msg::rejected);
    const auto& schema = object->getProperty ("schemaVersion");
    const auto& port = object->getProperty ("port");
    const auto& token = object->getProperty ("token");
    const auto& instance = object->getProperty ("instanceId");
    if (! isJsonInteger (schema) || (juce::int64) schema != orvex::discoverySchemaVersion || ! isJsonInteger (port)
        || (juce::int64) port < 1 || (juce::int64) port > 65535 || ! token.isString() || token.toString().isEmpty()
        || token.toString().containsAnyOf ("\r\n") || ! instance.isString() || instance.toString().isEmpty())
        return Outcome<DiscoveryRecord>::failure (msg::rejected);
    DiscoveryRecord record;
    record.baseUrl = "http://127.0.0.1:" + juce::String ((juce::int64) port);
    record.token = token.toString();
    record.instanceId = instance.toString();
    return Outcome<DiscoveryRecord>::success (std::move (record));
}
} // namespace marrowick
