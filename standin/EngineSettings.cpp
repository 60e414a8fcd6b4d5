/*
 * Turns the engine's configuration text into typed settings: the lines are first gathered into one
 * table keyed "section.key", then the known keys are picked from it and checked. Keys that read()
 * does not look up are accepted and ignored, while a line of the wrong form ends the reading with
 * a failure.
 */
#include "standin/EngineSettings.h"

#include "standin/SettingsLines.h"

#include <map>

namespace marrowick::standin
{
namespace
{
// Values are quoted as in JSON, and juce::JSON::parse wants an array or object at the top, hence
// the brackets: "cpu" in quotes gives cpu, while a bare 4 is no string and gives an empty result,
// like a missing key.
juce::String stringValue (const std::map<juce::String, juce::String>& table, const char* key)
{
    const auto found = table.find (key);
    if (found == table.end())
        return {};
    const auto parsed = juce::JSON::parse ("[" + found->second + "]");
    return parsed.size() == 1 && parsed[0].isString() ? parsed[0].toString() : juce::String();
}
} // namespace

Outcome<EngineSettings> EngineSettings::read (const juce::File& configFile)
{
    using Read = Outcome<EngineSettings>;
    if (! configFile.existsAsFile() || configFile.getSize() < 1 || configFile.getSize() > 16384)
        return Read::failure ("configuration missing or of a wrong size");
    EngineSettings settings;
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
            return Read::failure ("configuration line outside the accepted form");
        // Split at the first '=', so a path may hold further ones; a repeated key keeps its last
        // value.
        table[section + "." + line.upToFirstOccurrenceOf ("=", false, false).trim()] =
            line.fromFirstOccurrenceOf ("=", false, false).trim();
    }

    settings.libraryRoot = juce::File (stringValue (table, "library.root"));
    settings.assetRoot = juce::File (stringValue (table, "engine.asset_root"));
    if (! juce::File::isAbsolutePath (stringValue (table, "library.root")) || ! settings.libraryRoot.isDirectory())
        return Read::failure ("the shared Library folder is missing");
    // Unlike the Library, the asset folder is not required to exist here.
    if (! juce::File::isAbsolutePath (stringValue (table, "engine.asset_root")))
        return Read::failure ("the asset root is missing");
    if (const auto device = stringValue (table, "engine.device"); device.isNotEmpty())
        settings.device = device.toStdString();
    if (const auto adapter = stringValue (table, "engine.default_adapter"); adapter.isNotEmpty())
        settings.defaultAdapter = adapter.toStdString();
    if (const auto queue = table.find ("engine.queue_max"); queue != table.end())
    {
        if (! queue->second.containsOnly ("0123456789") || queue->second.isEmpty())
            return Read::failure ("queue_max is not a number");
        settings.queueMax = queue->second.getIntValue();
    }
    return Read::success (std::move (settings));
}
} // namespace marrowick::standin
