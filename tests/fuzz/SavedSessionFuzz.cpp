// A "session.json" of any bytes in the client state folder. It is read as unsafe to move aside,
// so every input is read from the same place.

#include "FuzzInput.h"

#include "session/SavedSession.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto folder = qvfuzz::scratchFolder().getChildFile ("state");
    static const auto file = qvfuzz::inputFile ("state/session.json");
    qvfuzz::writeInput (file, data, size);
    (void) marrowick::readSavedSession (folder, true);
    return 0;
}
