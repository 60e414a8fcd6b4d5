#include "standin/EngineSettings.h"

#include "standin/SettingsLines.h"

#include <map>

namespace marrowick::standin
{
namespace
{
juce::String stringValue (const std::map<juce::String, juce::String>& table, const char* key)
{
    const auto found = table.find (key);
    if (found == table.end())
        return {};
    const auto parsed = juce::JSON::parse ("[" + found->second + "]");
    return parsed.size() == 1 && parsed[0].isString() ? parsed[0].toString() : juce::String();
}
} // namespace

bool EngineSettings::read (const juce::File& configFile, EngineSettings& settings, std::string& error)
{
    if (! configFile.existsAsFile() || configFile.getSize() < 1 || configFile.getSize() > 16384)
    {
        error = "configuration missing or of a wrong size";
        return false;
    }
    std::map<juce::String, juce::String> table;
    juce::String section;
    for (const auto& line : settingsLines (configFile.loadFileAsString()))
    {
        if (line.startsWithChar ('[') && line.endsWithChar (']'))
        {
            section = line.substring (1, line.length() - 1);
            continue;
        }
        if (section.isEmpty() || line.indexOfChar ('=') < 1)
        {
            error = "configuration line outside the accepted form";
            return false;
        }
        table[section + "." + line.upToFirstOccurrenceOf ("=", false, false).trim()] =
            line.fromFirstOccurrenceOf ("=", false, false).trim();
    }

    settings.libraryRoot = juce::File (stringValue (table, "library.root"));
    settings.assetRoot = juce::File (stringValue (table, "engine.asset_root"));
    if (! juce::File::isAbsolutePath (stringValue (table, "library.root")) || ! settings.libraryRoot.isDirectory())
    {
        error = "the shared Library folder is missing";
        return false;
    }
    if (! juce::File::isAbsolutePath (stringValue (table, "engine.asset_root")))
    {
        error = "the asset root is missing";
        return false;
    }
    if (const auto device = stringValue (table, "engine.device"); device.isNotEmpty())
        settings.device = device.toStdString();
    if (const auto adapter = stringValue (table, "engine.default_adapter"); adapter.isNotEmpty())
        settings.defaultAdapter = adapter.toStdString();
    if (const auto queue = table.find ("engine.queue_max"); queue != table.end())
    {
        if (! queue->second.containsOnly ("0123456789") || queue->second.isEmpty())
        {
            error = "queue_max is not a number";
            return false;
        }
        settings.queueMax = queue->second.getIntValue();
    }
    return true;
}
} // namespace marrowick::standin
