#include "engine/DiscoveryRecord.h"

#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "engine/StrictJson.h"

namespace marrowick
{
juce::var readDiscoveryObject (const juce::File& file)
{
    const auto info = inspectPath (file, false);
    if (! info.exists || info.isLink || ! info.isRegular)
        return {};
    juce::String text;
    juce::var parsed;
    if (! readSmallTextFile (file, 1, orvex::maxDiscoveryBytes, text) || ! parseStrictJson (text, parsed)
        || parsed.getDynamicObject() == nullptr)
        return {};
    return parsed;
}

bool readDiscoveryRecord (const juce::File& file, DiscoveryRecord& record, juce::String& message)
{
    namespace msg = discovery_messages;
    const auto info = inspectPath (file, false);
    juce::String text;
    if (! info.exists || info.isLink || ! info.isRegular || ! readSmallTextFile (file, 1, orvex::maxDiscoveryBytes, text))
    {
        message = msg::fileInvalid;
        return false;
    }
    juce::var parsed;
    const auto* object = parseStrictJson (text, parsed) ? parsed.getDynamicObject() : nullptr;
    if (object == nullptr)
    {
        message = msg::rejected;
        return false;
    }
    const auto& schema = object->getProperty ("schemaVersion");
    const auto& port = object->getProperty ("port");
    const auto& token = object->getProperty ("token");
    const auto& instance = object->getProperty ("instanceId");
    if (! isJsonInteger (schema) || (juce::int64) schema != orvex::discoverySchemaVersion || ! isJsonInteger (port)
        || (juce::int64) port < 1 || (juce::int64) port > 65535 || ! token.isString() || token.toString().isEmpty()
        || token.toString().containsAnyOf ("\r\n") || ! instance.isString() || instance.toString().isEmpty())
    {
        message = msg::rejected;
        return false;
    }
    record.baseUrl = "http://127.0.0.1:" + juce::String ((juce::int64) port);
    record.token = token.toString();
    record.instanceId = instance.toString();
    return true;
}
} // namespace marrowick
