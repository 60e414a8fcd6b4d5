// An installation's "app/config.local.toml" of any bytes, read as the repair tool reads its shared
// Library root.

#include "FuzzInput.h"

#include "repair/LibraryRootReader.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto file = qvfuzz::inputFile ("repair/config.local.toml");
    qvfuzz::writeInput (file, data, size);
    const auto reading = marrowick::repair_tool::readLibraryRoot (file);
    // A root is only ever an absolute path as written.
    if (reading.root != juce::File() && ! reading.root.getFullPathName().startsWithChar ('/'))
        __builtin_trap();
    return 0;
}
