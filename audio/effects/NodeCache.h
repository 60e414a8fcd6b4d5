#pragma once

#include "audio/effects/EffectNode.h"
#include "audio/MixStripState.h"
#include "model/Project.h"

#include <map>
#include <memory>
#include <set>

namespace marrowick::lab
{

// Keeps the effect nodes and strip gain states of a mix across snapshot rebuilds, so tails, filter
// memories and gain ramps survive edits. Used by one building thread only (the message thread for
// the live cache).
class NodeCache
{
public:
    explicit NodeCache (bool live);

    // Start of every build: a new sample rate empties the cache; the used set is always cleared.
    void beginBuild (double sampleRate);

    // One insert; the same node when the id and kind are unchanged, with the new values and bypass.
    std::shared_ptr<EffectNode> insertNode (const InsertSlot& insert);

    // A whole chain (a track id or "MASTER"). In a live cache an effect just removed from the chain
    // stays in it, bypassed, until it has faded out. An insert id that moved here from another
    // chain gets a new node, so one node never runs in two chains.
    std::vector<std::shared_ptr<EffectNode>> insertChain (const juce::String& chainKey, const std::vector<InsertSlot>& inserts);

    // The channel equaliser node under "eq:" + key, bypassed when the equaliser is off.
    std::shared_ptr<EffectNode> channelEqNode (const juce::String& key, const ChannelEq& eq);

    std::shared_ptr<EffectNode> findNode (const juce::String& key) const;
    std::shared_ptr<StripState> stripState (const juce::String& key);

    // End of every build: drops everything the build did not use.
    void prune();

    bool isLive() const { return live; }
    size_t nodeCount() const { return nodes.size(); }
    size_t stripStateCount() const { return stripStates.size(); }

private:
    std::shared_ptr<EffectNode> nodeForChain (const InsertSlot& insert, const juce::String& chainKey);

    const bool live;
    double sampleRate = 0.0;
    std::map<juce::String, std::shared_ptr<EffectNode>> nodes;
    std::map<juce::String, std::shared_ptr<StripState>> stripStates;
    std::set<juce::String> used;
    std::map<juce::String, std::vector<juce::String>> chains;
    std::map<juce::String, juce::String> nodeChain;  // insert id -> the chain its node was built for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NodeCache)
};

} // namespace marrowick::lab
