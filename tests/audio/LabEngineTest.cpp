/*
 * Drives a LabEngine whose device manager was never opened, so no audio callback runs behind it: a
 * snapshot is accepted, play and stopAndRewind still switch the playing state, and the position
 * stays at 0 because nothing is there to move it.
 */
#include "MixFixtures.h"

#include "audio/LabEngine.h"

#include <gtest/gtest.h>

using namespace mixtest;

TEST (LabEngineWithoutDevice, EditsGoOnAndTheStatusSaysSo)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioDeviceManager manager;
    LabEngine engine (manager);
    EXPECT_EQ (engine.deviceStatusText(), "No audio output device: LAB edits, saves and bounces, but cannot monitor.");
    engine.setSnapshot ([] { MixFixture f; f.addAsset (decoded (1, 2, 1000, 48000)); f.addTrack().clips.push_back (MixFixture::clip (1, shaOf (1), 0, 1000)); return f.build(); }());
    engine.play();
    EXPECT_TRUE (engine.isPlaying());
    ASSERT_EQ (manager.getCurrentAudioDevice(), nullptr);  // no device, so nothing can call back
    EXPECT_EQ (engine.position(), 0);
    EXPECT_EQ (engine.callbackStats().callbacks, 0);
    engine.stopAndRewind();
    EXPECT_FALSE (engine.isPlaying());
}
