#pragma once

#include "audio/effects/EffectNode.h"
#include "lab/MeterState.h"
#include "model/Project.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace marrowick::lab
{
// The one bundle through which the channel components (inspector, Channel Settings, process shelf,
// effect editors) reach the workspace's channel and insert edits. The workspace owns it and binds
// it; each member that is empty is skipped by its caller.
struct ChannelActions
{
    std::function<const Project&()> getProject;
    std::function<std::shared_ptr<EffectNode> (const juce::String& insertId)> getEffectNode;
    // The channel's meter, or null. Read it within the call that asked: the mixer recreates its
    // strips, and their meters with them, whenever the list of tracks changes.
    std::function<const MeterState*(const juce::String& trackIdOrMaster)> getMeterState;
    std::function<void (const juce::String& trackId, const juce::String& effectType)> addInsert;
    std::function<void (const juce::String& insertId)> removeInsert;
    std::function<void (const juce::String& insertId, int index)> moveInsert;
    std::function<void (const juce::String& insertId, bool bypassed)> setInsertBypassed;
    std::function<void (const juce::String& insertId, const juce::String& param, double value, bool final)> setEffectParam;
    std::function<void (const juce::String& trackId, const ChannelEq& eq, bool final)> setChannelEq;
    std::function<void (const juce::String& trackIdOrMaster, double dB, bool final)> setGain;
    std::function<void (const juce::String& trackId, double pan, bool final)> setPan;
    std::function<void (const juce::String& trackId, bool solo)> toggleTrack;
    std::function<void (const juce::String& trackId, const juce::String& insertId)> openChannelSettings;
    std::function<void (const juce::String& trackId)> showAddEffect;
    std::function<void (const juce::String& insertId)> openEffectEditor;
    std::function<void (const juce::String& trackId)> selectTrack;
    std::function<void (const juce::String& insertId, juce::Point<int> screenPos)> showInsertMenu;
};
} // namespace marrowick::lab
