// The launcher's output of any bytes, decoded as the engine start decodes it; the first byte is
// the exit code.

#include "FuzzInput.h"

#include "engine/LauncherReply.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int exitCode = data[0] % 4;
    marrowick::parseLauncherOutput (std::string (reinterpret_cast<const char*> (data + 1), size - 1), exitCode);
    return 0;
}
