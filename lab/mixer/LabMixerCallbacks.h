#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace marrowick::lab
{
// What the MIX view reports, each with the track id of its strip; the workspace binds them all.
struct LabMixerCallbacks
{
    std::function<void (const juce::String& trackId, double dB, bool final)> onTrackGain;
    std::function<void (const juce::String& trackId, double pan, bool final)> onTrackPan;
    std::function<void (const juce::String& trackId, bool solo)> onTrackToggle;
    std::function<void (const juce::String& trackId)> onTrackSelected;
    std::function<void (const juce::String& trackId, juce::Rectangle<int> screenArea)> onTrackMenu;
    std::function<void (const juce::String& trackId)> onPanEntry;
    std::function<void (double dB, bool final)> onMasterGain;
    std::function<void (bool narrow)> onDensityChanged;
    std::function<void (const juce::String& channelId)> onOpenChannelSettings;   // a track id or "MASTER"
    std::function<void (const juce::String& trackId)> onStemDragOut;
};
} // namespace marrowick::lab
