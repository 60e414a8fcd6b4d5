// An installation's "app/config.local.toml" of any bytes, read as the engine set-up reads it.

#include "FuzzInput.h"

#include "engine/EngineConfig.h"
#include "engine/EngineInstallation.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto engineFolder = qvfuzz::scratchFolder().getChildFile ("engine");
    static const auto file = qvfuzz::inputFile (juce::String ("engine/") + marrowick::orvex::configPath);
    qvfuzz::writeInput (file, data, size);
    juce::String relocated;
    juce::File sharedLibrary;
    marrowick::readEngineConfig (engineFolder, relocated, &sharedLibrary);

    // The table reads also serve texts that were never a file.
    if (const auto text = qvfuzz::utf8Text (data, size))
    {
        marrowick::EngineConfigTable table;
        if (marrowick::parseEngineConfigText (*text, table))
            for (const auto& entry : table)
                marrowick::quoteTomlString (marrowick::configValue (table, entry.first));
    }
    return 0;
}
