// An engine artifact record of any JSON reply body.

#include "FuzzInput.h"

#include "session/SoundItem.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    marrowick::SoundItem item;
    marrowick::readArtifact (qvfuzz::strictJson (data, size), item);
    return 0;
}
