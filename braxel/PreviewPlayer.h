#pragma once

#include "braxel/AudioView.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace juce
{
class AudioDeviceManager;
}

namespace marrowick
{
// Plays the sound of one key (a sound id, "source:" + a source id or "lab:" + a path).
class PreviewPlayer
{
public:
    virtual ~PreviewPlayer() = default;

    // Loads the file under `key` (the length is known from the sound's record) and, when asked,
    // starts it from the beginning.
    virtual void load (const juce::String& key, const juce::File& file, double lengthSec, bool autoplay) = 0;
    // Loads the file under `key` and, once it is prepared, plays it from `startSec` (from the
    // beginning when that lies at or past its end).
    virtual void playFrom (const juce::String& key, const juce::File& file, double startSec) = 0;
    // Stops, rewinds and forgets the sound.
    virtual void unload() = 0;
    virtual void stop() = 0;
    virtual void togglePlayback() = 0;
    virtual void seek (double fraction) = 0;

    virtual juce::String key() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool failed() const = 0;
    virtual double positionSec() const = 0;
    virtual double lengthSec() const = 0;

    // False without an audio output: nothing is started then, since it would not move.
    virtual bool canPlay() const { return true; }
    // Starts the loaded sound (from the beginning when it had ended).
    virtual void resume() {}
    virtual void stopAndRewind() { stop(); }
    virtual void seekToSeconds (double) {}
    virtual void setGain (float) {}
    // The latest report of the loaded sound; empty until it is prepared.
    virtual const AudioView& state() const
    {
        static const AudioView none;
        return none;
    }
    // The audio device the sound plays through, which the LAB shares; none for a player without one.
    virtual juce::AudioDeviceManager* deviceManager() { return nullptr; }
    // Runs on the message thread once the sound of the latest load is prepared (or refused).
    std::function<void()> onReport;
};
} // namespace marrowick
