/*
 * Edits insert slots and channel equalisers directly inside the project it is given. An edit first
 * looks up its target by id and answers a refusal before it writes anything, so a failed call
 * leaves the project as it was. Parameter writes go through the effect catalogue, which supplies
 * both the index and the normalised value, while equaliser writes are clamped against the stored
 * bands.
 */
#include "model/InsertEdits.h"

#include "model/EffectCatalogue.h"
#include "model/EditRefusal.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

namespace
{
constexpr const char* goneSentence = "That effect no longer exists.";

// Clamps into the range; a NaN (which has no place in a range) keeps the value already stored.
double clampedOrKept (double value, double low, double high, double current)
{
    // Comparisons with NaN are false, so std::clamp would hand the NaN straight through; it has to
    // be caught first.
    if (std::isnan (value))
        return current;
    return std::clamp (value, low, high);
}
} // namespace

juce::Result moveInsert (Project& project, const juce::String& instanceId, int newIndex)
{
    std::vector<InsertSlot>* chainHolding = nullptr;
    const auto* slot = findInsert (project, instanceId, &chainHolding);
    if (slot == nullptr)
        return refuse (goneSentence);

    auto& chain = *chainHolding;
    // The slot points into the chain's own storage, so subtracting data() gives its index. This
    // has to happen before the erase and insert below shift the elements.
    const auto current = (int) (slot - chain.data());
    const auto target = newIndex < 0 ? 0 : std::min (newIndex, (int) chain.size() - 1);
    if (target == current)
        return juce::Result::ok();

    auto moved = std::move (chain[(size_t) current]);
    // Moving A to 2 in A, B, C leaves B, C after the erase, and the insert at 2 appends it: B, C,
    // A. The target is at most the old size minus one, which is the end of the shortened chain, so
    // the position stays valid.
    chain.erase (chain.begin() + current);
    chain.insert (chain.begin() + target, std::move (moved));
    return juce::Result::ok();
}

juce::Result removeInsert (Project& project, const juce::String& instanceId)
{
    std::vector<InsertSlot>* chain = nullptr;
    const auto* slot = findInsert (project, instanceId, &chain);
    if (slot == nullptr)
        return refuse (goneSentence);
    chain->erase (chain->begin() + (slot - chain->data()));
    return juce::Result::ok();
}

juce::Result setInsertBypass (Project& project, const juce::String& instanceId, bool bypass)
{
    auto* slot = findInsert (project, instanceId);
    if (slot == nullptr)
        return refuse (goneSentence);
    slot->bypass = bypass;
    return juce::Result::ok();
}

juce::Result setInsertParameter (Project& project, const juce::String& instanceId, const juce::String& parameterId,
                                 double value)
{
    auto* found = findInsert (project, instanceId);
    if (found == nullptr)
        return refuse (goneSentence);

    auto& slot = *found;
    const auto* type = findEffectType (slot.kind);
    const auto index = type != nullptr ? type->paramIndex (parameterId) : -1;
    // An unknown effect type was folded into index -1 above, so past this test the type pointer
    // can be used.
    if (index < 0)
        return refuse ("Unknown effect parameter.");

    // A valid slot holds one value per descriptor; a short one is filled with defaults first so
    // the write never lands outside the vector.
    if (slot.parameters.size() < type->params.size())
        for (auto i = slot.parameters.size(); i < type->params.size(); ++i)
            slot.parameters.push_back (type->params[i].defaultValue);
    slot.parameters[(size_t) index] = type->params[(size_t) index].normalise (value);
    return juce::Result::ok();
}

juce::Result setChannelEq (Project& project, const juce::String& channelId, const ChannelEq& eq)
{
    auto* target = channelEq (project, channelId);
    if (target == nullptr)
        return refuse ("That track no longer exists.");

    ChannelEq stored;
    stored.on = eq.on;
    for (size_t band = 0; band < stored.bands.size(); ++band)
    {
        const auto& given = eq.bands[band];
        const auto& current = target->bands[band];
        stored.bands[band] = { clampedOrKept (given.frequencyHz, 20.0, 20000.0, current.frequencyHz),
                               clampedOrKept (given.gainDb, -24.0, 24.0, current.gainDb),
                               clampedOrKept (given.q, 0.1, 18.0, current.q) };
    }
    *target = stored;
    return juce::Result::ok();
}

} // namespace marrowick::lab
