// Generation options, a source and a mode draft read from any JSON value, as drafts are restored.

#include "FuzzInput.h"

#include "session/OptionDrafts.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto value = qvfuzz::strictJson (data, size);
    const auto options = marrowick::readGenerationOptions (value);
    marrowick::readGenerationOptions (marrowick::writeGenerationOptions (options));
    marrowick::readGenerationSource (value);
    marrowick::readModeDraft (value, {});
    return 0;
}
