// A runtime connection file ("marrowick-runtime.json") of any bytes.

#include "FuzzInput.h"

#include "engine/RuntimeConnection.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto file = qvfuzz::inputFile ("marrowick-runtime.json");
    qvfuzz::writeInput (file, data, size);
    marrowick::readSavedConnection (file);
    return 0;
}
