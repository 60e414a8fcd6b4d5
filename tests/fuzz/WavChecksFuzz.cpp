// A WAV file of any bytes through the checks that LAB runs before it takes a sound.

#include "FuzzInput.h"

#include "core/WavChecks.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto file = qvfuzz::inputFile ("input.wav");
    qvfuzz::writeInput (file, data, size);
    auto reader = marrowick::openWavReader (file);
    if (marrowick::acceptWav (reader.get()).isEmpty())
        marrowick::verifyWavSamples (reader.get());
    return 0;
}
