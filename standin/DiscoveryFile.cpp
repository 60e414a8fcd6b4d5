/*
 * Writes the discovery record as one line of JSON, reads it back with checks, and removes it at
 * the end of a run. Publishing goes through toJson and an atomic replacement, while withdrawal
 * first asks publisherOf whose record is there.
 */
#include "standin/DiscoveryFile.h"

#include "standin/JsonText.h"
#include "standin/ProcessSeam.h"
#include "core/JsonValues.h"

namespace marrowick::standin
{
std::string DiscoveryRecord::toJson() const
{
    // An empty instanceId is left out altogether, and read refuses such a record.
    return "{\"schemaVersion\":1,\"port\":" + std::to_string (port) + ",\"token\":" + jsonQuoted (token)
           + (instanceId.empty() ? std::string() : ",\"instanceId\":" + jsonQuoted (instanceId)) + ",\"pid\":" + std::to_string (pid)
           + ",\"codeHash\":" + jsonQuoted (codeHash) + "}\n";
}

bool DiscoveryRecord::read (const juce::File& file, DiscoveryRecord& record)
{
    if (! file.existsAsFile() || file.getSize() < 1 || file.getSize() > 16384)
        return false;
    const auto parsed = juce::JSON::parse (file.loadFileAsString());
    if (! parsed.isObject() || ! isJsonInteger (parsed["port"]))
        return false;
    // The members are filled in before the last checks, so the record may have changed even when
    // the result is false.
    record.port = (int) parsed["port"];
    record.token = parsed["token"].toString().toStdString();
    record.instanceId = parsed["instanceId"].toString().toStdString();
    record.pid = (pid_t) (juce::int64) parsed["pid"];
    record.codeHash = parsed["codeHash"].toString().toStdString();
    return (int) parsed["schemaVersion"] == 1 && record.port > 0 && record.port < 65536 && ! record.token.empty()
           && ! record.instanceId.empty() && record.pid > 0;
}

juce::File discoveryFileIn (const juce::File& localAppData)
{
    return localAppData.getChildFile ("Marrowick/run/discovery.json");
}

bool publishDiscovery (const juce::File& file, const DiscoveryRecord& record)
{
    return file.getParentDirectory().createDirectory() && replaceFileAtomically (file, record.toJson());
}

pid_t publisherOf (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > 16384)
        return 0;
    // Only the pid has to be readable here. A record that read refuses, such as one without an
    // instanceId, can therefore still be withdrawn by its publisher.
    const auto pid = juce::JSON::parse (file.loadFileAsString())["pid"];
    return isJsonInteger (pid) ? (pid_t) (juce::int64) pid : 0;
}

void withdrawDiscovery (const juce::File& file, pid_t publisher)
{
    if (publisherOf (file) == publisher)
        file.deleteFile();
}
} // namespace marrowick::standin
