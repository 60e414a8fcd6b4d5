// A registry file of any bytes, asked for the values the engine locator reads.

#include "FuzzInput.h"

#include "engine/EngineInstallation.h"
#include "engine/RegistryValues.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto file = []
    {
        const auto f = qvfuzz::inputFile ("registry.json");
        setenv ("MW_REGISTRY_FILE", f.getFullPathName().toRawUTF8(), 1);
        return f;
    }();
    qvfuzz::writeInput (file, data, size);
    namespace orvex = marrowick::orvex;
    marrowick::readRegistryText (orvex::registryKey, orvex::registryLauncherPath);
    marrowick::readRegistryText (orvex::registryKey, orvex::registryProtocolVersion);
    return 0;
}
