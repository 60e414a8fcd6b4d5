/*
 * Builds float WAV shapes and writes shapes to disk for the preview tests.
 */
#include "PreviewFixtures.h"

namespace qvtest
{
juce::File writeWav (const juce::File& file, const WavShape& shape)
{
    const auto bytes = makeWav (shape);
    // The folder has to exist before the data can be written, so tests may name files in new
    // subfolders.
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

WavShape floatWav (int channels, int sampleRate, juce::int64 frames, std::function<float (juce::int64, int)> value)
{
    WavShape shape;
    shape.channels = channels;
    shape.sampleRate = sampleRate;
    shape.frames = frames;
    shape.floatSamples = true;
    shape.sample = std::move (value);
    return shape;
}
} // namespace qvtest
