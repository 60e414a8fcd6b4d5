/*
 * Gives the pitch/time tests a temporary folder where a package and its source WAVs sit side by
 * side. A sound is synthesised, written to disk, imported into the package and handed back as the
 * asset record that jobs and projects take.
 */
#pragma once

#include "audio/MediaImport.h"
#include "model/Project.h"
#include "support/TempDir.h"
#include "support/WavFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qvtest
{
// A package folder with one imported sound (32-bit float samples), for the pitch/time renders.
class PitchTimePackage : public ::testing::Test
{
protected:
    juce::File package() const { return temp / "Song.kestrap"; }

    marrowick::lab::Asset importSound (int channels, int rate, juce::int64 frames, int variant = 0)
    {
        WavShape shape;
        shape.channels = channels;
        shape.sampleRate = rate;
        shape.frames = frames;
        shape.floatSamples = true;
        // Channels differ by one radian of phase and variants by 110 Hz, so variant 1 is a 550 Hz
        // tone whose content differs from variant 0.
        shape.sample = [rate, variant] (juce::int64 frame, int channel) {
            return 0.5f * (float) std::sin (2.0 * M_PI * (440.0 + 110.0 * variant) * (double) frame / rate + channel)
                   + 0.001f * (float) (frame % 7);
        };
        const auto bytes = makeWav (shape);
        const auto source = temp.file().getChildFile ("sound" + juce::String (variant) + ".wav");
        source.replaceWithData (bytes.getData(), bytes.getSize());
        package().createDirectory();
        const auto imported = marrowick::lab::importWav (source, package());
        // A fatal ASSERT cannot stand in a function that returns a value, so a failed import is
        // recorded and the caller carries on.
        EXPECT_TRUE (imported.ok) << imported.error;
        return marrowick::lab::assetRecordOf (imported);
    }

    // Every file below the folder (staged renders, temporary files, set-aside files).
    static juce::Array<juce::File> filesBelow (const juce::File& folder)
    {
        return folder.findChildFiles (juce::File::findFiles, true, "*");
    }

    TempDir temp;
};
} // namespace qvtest
