// A discovery record of any bytes, read as a client reads it to reach the engine.

#include "FuzzInput.h"

#include "engine/DiscoveryRecord.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto file = qvfuzz::inputFile ("discovery.json");
    qvfuzz::writeInput (file, data, size);
    (void) marrowick::readDiscoveryRecord (file);
    marrowick::readDiscoveryObject (file);
    return 0;
}
