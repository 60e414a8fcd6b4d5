#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace marrowick::standin
{
// launcher/launcher.cfg: "key=value" lines, "#" comments. The file is not part of the verified package,
// so tests may edit it (for example to set fault switches) without breaking the verification.
struct LauncherSettings
{
    std::string codeHash;       // the engine code digest the engine publishes
    int startTimeoutMs = 45000; // the launcher's own wait for the engine, under the client's 60 s
    std::string faults;         // fault switches, the same form as ORVEX_STANDIN_FAULTS

    std::string toText() const;
    static bool read (const juce::File& file, LauncherSettings& settings);
};
} // namespace marrowick::standin
