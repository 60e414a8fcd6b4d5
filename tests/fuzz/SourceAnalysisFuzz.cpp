// A WAV file of any bytes chosen as the source of a generation.

#include "FuzzInput.h"

#include "session/GenerationSourceAnalysis.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto file = qvfuzz::inputFile ("source.wav");
    qvfuzz::writeInput (file, data, size);
    (void) marrowick::analyseSourceWav (file);
    return 0;
}
