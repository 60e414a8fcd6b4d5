/*
 * Hands out the effect nodes and strip states of a mix build and reuses those of the previous
 * build where it can. A build calls beginBuild, then the lookups in between, and finally prune.
 * Each insert, chain, equaliser and strip request marks its key in the used set, and prune drops
 * what carries no mark. Inserts are marked by their plain id, the others under "eq:", "strip:" or
 * "chain:".
 */
#include "audio/effects/NodeCache.h"

#include "audio/effects/ChannelEqDsp.h"
#include "model/EffectCatalogue.h"

#include <algorithm>

namespace marrowick::lab
{

NodeCache::NodeCache (bool isLive) : live (isLive) {}

void NodeCache::beginBuild (double rate)
{
    // A node's sample rate is const, so a new rate means new nodes rather than retuned ones.
    if (rate != sampleRate)
    {
        nodes.clear();
        stripStates.clear();
        chains.clear();
        nodeChain.clear();
        sampleRate = rate;
    }
    used.clear();
}

std::shared_ptr<EffectNode> NodeCache::insertNode (const InsertSlot& insert)
{
    return nodeForChain (insert, {});
}

std::shared_ptr<EffectNode> NodeCache::nodeForChain (const InsertSlot& insert, const juce::String& chainKey)
{
    used.insert (insert.instanceId);
    auto& entry = nodes[insert.instanceId];
    auto& owner = nodeChain[insert.instanceId];
    // insertNode passes an empty key, so it neither counts as a move nor changes the owner. A node
    // owned by "T1" and now requested by "MASTER" is replaced.
    const bool moved = chainKey.isNotEmpty() && owner.isNotEmpty() && owner != chainKey;
    if (entry != nullptr && entry->kind == insert.kind && ! moved)
    {
        entry->setParams (insert.parameters);
        entry->bypass.store (insert.bypass);
    }
    else
    {
        // Replacing the entry drops only the cache's reference; another holder of the shared
        // pointer keeps the old node alive.
        entry = std::make_shared<EffectNode> (insert.instanceId, insert.kind, insert.parameters, insert.bypass, sampleRate, live);
    }
    if (chainKey.isNotEmpty())
        owner = chainKey;
    return entry;
}

std::vector<std::shared_ptr<EffectNode>> NodeCache::insertChain (const juce::String& chainKey, const std::vector<InsertSlot>& inserts)
{
    std::vector<std::shared_ptr<EffectNode>> result;
    std::vector<juce::String> ids;
    for (const auto& insert : inserts)
    {
        result.push_back (nodeForChain (insert, chainKey));
        ids.push_back (insert.instanceId);
    }

    if (live)
        if (auto previous = chains.find (chainKey); previous != chains.end())
        {
            const auto previousIds = previous->second;
            for (size_t i = 0; i < previousIds.size(); ++i)
            {
                const auto& id = previousIds[i];
                // In use again, either in this chain or in one built earlier in this build.
                if (used.count (id) != 0)
                    continue;
                const auto node = nodes.find (id);
                // Only this chain's own node fades out here; one that moved on belongs elsewhere.
                if (node == nodes.end() || node->second->settled.load() || nodeChain[id] != chainKey)
                    continue;
                node->second->bypass.store (true);
                used.insert (id);
                // Keeps the old position: from A, B, C to A, C, the removed B goes back in at
                // index 1. Past the end it is appended.
                const size_t at = std::min (i, result.size());
                result.insert (result.begin() + (std::ptrdiff_t) at, node->second);
                ids.insert (ids.begin() + (std::ptrdiff_t) at, id);
            }
        }

    // Includes the effects still fading, so the next build considers them again.
    chains[chainKey] = std::move (ids);
    used.insert ("chain:" + chainKey);
    return result;
}

std::shared_ptr<EffectNode> NodeCache::channelEqNode (const juce::String& key, const ChannelEq& eq)
{
    const juce::String k = "eq:" + key;
    used.insert (k);
    const auto values = channelEqParameters (eq);
    auto& entry = nodes[k];
    if (entry != nullptr)
    {
        entry->setParams (values);
        entry->bypass.store (! eq.on);
    }
    else
    {
        entry = std::make_shared<EffectNode> (k, channelEqEffectId, values, ! eq.on, sampleRate, live);
    }
    return entry;
}

// Leaves the used set alone, so a lookup does not save a node from prune.
std::shared_ptr<EffectNode> NodeCache::findNode (const juce::String& key) const
{
    const auto found = nodes.find (key);
    return found != nodes.end() ? found->second : nullptr;
}

std::shared_ptr<StripState> NodeCache::stripState (const juce::String& key)
{
    used.insert ("strip:" + key);
    auto& entry = stripStates[key];
    if (entry == nullptr)
        entry = std::make_shared<StripState>();
    return entry;
}

void NodeCache::prune()
{
    std::erase_if (nodes, [this] (const auto& e) { return used.count (e.first) == 0; });
    // Runs after the nodes are erased, since it keeps the owners of those that remain.
    std::erase_if (nodeChain, [this] (const auto& e) { return nodes.count (e.first) == 0; });
    std::erase_if (stripStates, [this] (const auto& e) { return used.count ("strip:" + e.first) == 0; });
    std::erase_if (chains, [this] (const auto& e) { return used.count ("chain:" + e.first) == 0; });
}

} // namespace marrowick::lab
