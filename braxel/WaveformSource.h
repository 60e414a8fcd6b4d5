#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace marrowick
{
// Prepares waveform thumbnails of cached sounds; `onReady` runs on the message thread.
class WaveformSource
{
public:
    virtual ~WaveformSource() = default;

    virtual void markWanted (const juce::String& soundId, const juce::File& file) = 0;
    // Asks for the thumbnail of a sound; only the first request of an id counts, until it is
    // dropped (a sound whose file appeared only after its first request is asked for again).
    virtual void request (const juce::String&) {}
    virtual void dropRequest (const juce::String&) {}
    // The thumbnail's peaks, none while they are not ready.
    virtual const std::vector<float>* peaksOf (const juce::String&) const { return nullptr; }
    std::function<void()> onReady;
};
} // namespace marrowick
