#pragma once

#include "audio/DecodedAsset.h"
#include "model/Project.h"

namespace marrowick::lab
{
// Loads one asset of a project: checks that its file still has the recorded hash and format,
// decodes it completely, refuses non-finite samples and converts it to the project rate.
DecodeResult loadProjectMedia (const juce::File& projectFolder, const Asset& asset, int projectSampleRate);
} // namespace marrowick::lab
