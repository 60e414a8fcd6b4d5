// A WAV file of any bytes added to a project.

#include "FuzzInput.h"

#include "audio/MediaImport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto source = qvfuzz::inputFile ("source/input.wav");
    static const auto project = qvfuzz::scratchFolder().getChildFile ("project");
    qvfuzz::writeInput (source, data, size);
    marrowick::lab::importWav (source, project);
    // Every input starts from an empty project: a stored copy would only be reused.
    project.deleteRecursively();
    return 0;
}
