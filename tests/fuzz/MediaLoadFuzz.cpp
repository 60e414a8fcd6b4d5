// A project asset whose file holds any bytes, loaded as LAB loads a project's media. The record
// agrees with what the file's header claims, as it does for a file that a project once imported.

#include "FuzzInput.h"

#include "audio/MediaLoad.h"
#include "core/WavChecks.h"
#include "core/ContentId.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto project = qvfuzz::scratchFolder().getChildFile ("project");
    static const auto file = qvfuzz::inputFile ("project/assets/input.wav");
    qvfuzz::writeInput (file, data, size);

    marrowick::lab::Asset asset;
    asset.path = "assets/input.wav";
    asset.kind = "local";
    asset.sourceName = "input.wav";
    asset.sha256 = marrowick::sha256OfFile (file);
    if (auto reader = marrowick::openWavReader (file))
    {
        // A header may claim any rate; the record holds what fits its field.
        asset.sampleRate = (int32_t) juce::jlimit (0.0, 384000.0, reader->sampleRate);
        asset.channels = (int32_t) reader->numChannels;
        asset.frames = reader->lengthInSamples;
    }
    // Half of the inputs are converted to another rate, as in a project of that rate.
    const int projectRate = (size % 2 == 0) ? asset.sampleRate : 48000;
    marrowick::lab::loadProjectMedia (project, asset, projectRate > 0 ? projectRate : 48000);
    return 0;
}
