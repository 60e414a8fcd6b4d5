/*
 * Converts the launcher's settings to key=value text and back; both directions spell out the same
 * three keys, so a new field has to be added to each.
 */
#include "standin/LauncherSettings.h"

#include "standin/SettingsLines.h"

namespace marrowick::standin
{
std::string LauncherSettings::toText() const
{
    return "# Stand-in ORVEX launcher settings (not part of the verified package)\n"
           "codeHash=" + codeHash + "\n"
           "startTimeoutMs=" + std::to_string (startTimeoutMs) + "\n"
           "faults=" + faults + "\n";
}

bool LauncherSettings::read (const juce::File& file, LauncherSettings& settings)
{
    if (! file.existsAsFile() || file.getSize() > 16384)
        return false;
    for (const auto& line : settingsLines (file.loadFileAsString()))
    {
        // Splitting at the first "=" keeps later ones in the value: "faults=launcherProtocol=2"
        // gives the value "launcherProtocol=2".
        const auto key = line.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = line.fromFirstOccurrenceOf ("=", false, false).trim();
        // An absent key leaves its field as the caller passed it, and an unknown key is ignored.
        if (key == "codeHash")
            settings.codeHash = value.toStdString();
        else if (key == "startTimeoutMs")
            settings.startTimeoutMs = value.getIntValue();
        else if (key == "faults")
            settings.faults = value.toStdString();
    }
    return ! settings.codeHash.empty();
}
} // namespace marrowick::standin
