/*
 * Applies the edits of the channel controls to the project and commits them through the edit
 * cycle. A finished edit is committed with true and thereby recorded; the steps of a drag are
 * committed as live or unrecorded ones. Drags of EQ bands and effect parameters go straight to the
 * running node when the cycle's cache has one. A drag must therefore end with a final step or
 * endSliderDrag, or its changes stay unrecorded. An edit whose target is missing or whose change
 * is refused returns before any commit.
 */
#include "lab/ChannelEdits.h"

#include "audio/effects/ChannelEqDsp.h"
#include "lab/TypedValues.h"
#include "model/ClipEdits.h"
#include "model/EffectCatalogue.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <utility>

namespace marrowick::lab::commands
{
namespace
{
// A live step reaches the engine without a whole new mix when it can; the final one is recorded.
void commitChannelStep (LabEditCycle& cycle, const juce::String& channelId, bool final)
{
    if (final)
        cycle.commitEdit (true);
    else
        cycle.commitLiveChannelStep (channelId);
}

// Clamps the gain into the given range, both ends included, and commits the step. An unknown track
// id changes and commits nothing.
void setTrackGainWithin (LabEditCycle& cycle, const juce::String& trackId, double gainDb, double lowest, double highest,
                         bool final)
{
    auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr)
        return;
    track->gainDb = std::clamp (gainDb, lowest, highest);
    commitChannelStep (cycle, trackId, final);
}

// Applies a slider value now; records it unless the mouse is still dragging.
template <typename Apply>
void applySliderValue (LabEditCycle& cycle, bool dragging, Apply apply)
{
    // A false from apply means that nothing was changed, so nothing is committed.
    if (apply())
        cycle.commitEdit (! dragging);
}
} // namespace

void setChannelGain (LabEditCycle& cycle, const juce::String& channelId, double gainDb, bool final)
{
    // The master isn't a track: its gain lies in the project itself and has a lower ceiling. A
    // gain of 20 dB becomes 12 on the master but stays 20 on a track.
    if (channelId == masterChannelId)
    {
        cycle.project().masterGainDb = std::clamp (gainDb, -120.0, 12.0);
        commitChannelStep (cycle, masterChannelId, final);
        return;
    }
    setTrackGainWithin (cycle, channelId, gainDb, -120.0, 48.0, final);
}

void setTrackGain (LabEditCycle& cycle, const juce::String& trackId, double gainDb, bool final)
{
    setTrackGainWithin (cycle, trackId, gainDb, -120.0, 48.0, final);
}

void setTrackGainFromHeader (LabEditCycle& cycle, const juce::String& trackId, double gainDb, bool final)
{
    auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr)
        return;
    track->gainDb = gainDb;
    commitChannelStep (cycle, trackId, final);
}

void toggleTrack (LabEditCycle& cycle, const juce::String& trackId, bool solo)
{
    auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr)
        return;
    // The flag picks which switch is flipped: true flips solo, false flips mute. A click has no
    // drag steps, so it is recorded at once.
    if (solo)
        track->solo = ! track->solo;
    else
        track->mute = ! track->mute;
    cycle.commitEdit (true);
}

void setTrackPan (LabEditCycle& cycle, const juce::String& trackId, double pan, bool final)
{
    auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr)
        return;
    // A pan of -1.5 is stored as -1.
    track->pan = std::clamp (pan, -1.0, 1.0);
    commitChannelStep (cycle, trackId, final);
}

void setSelectedTrackPan (LabEditCycle& cycle, double pan, bool dragging)
{
    // The query hands out the clip's track as const, so the track is looked up again by its id to
    // write the pan.
    const Track* holder = nullptr;
    if (cycle.selectedClip (&holder) == nullptr)
        return;
    const auto trackId = holder->trackId;
    findTrack (cycle.project(), trackId)->pan = std::clamp (pan, -1.0, 1.0);
    // dragging is the opposite of final, hence the negation.
    commitChannelStep (cycle, trackId, ! dragging);
}

void setSelectedClipGain (LabEditCycle& cycle, double gainDb, bool dragging)
{
    applySliderValue (cycle, dragging, [&]
                      {
                          // Without a selected clip, or when setClipGain refuses, this gives false
                          // and the slider step leaves no commit.
                          const auto* clip = cycle.selectedClip();
                          return clip != nullptr && setClipGain (cycle.project(), clip->clipId, gainDb).wasOk();
                      });
}

void endSliderDrag (LabEditCycle& cycle)
{
    // The value is already in the project from the last drag step; this commit only records it.
    cycle.commitEdit (true);
}

void applyTypedPan (LabEditCycle& cycle, const juce::String& trackId, const juce::String& text)
{
    auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr)
        return;
    track->pan = typedPan (text);
    cycle.commitEdit (true);
}

void setChannelEq (LabEditCycle& cycle, const juce::String& channelId, const ChannelEq& eq, bool final)
{
    const auto* current = channelEq (cycle.project(), channelId);
    if (current == nullptr)
        return;
    // Compared before the new EQ is stored, as the project no longer holds the old switch position
    // afterwards.
    const bool switched = current->on != eq.on;
    // The lab:: prefix reaches the model's function; the plain name would find this command
    // instead.
    if (lab::setChannelEq (cycle.project(), channelId, eq).failed())
        return;
    // Switching the EQ on or off takes the commit even within a drag, since the live path below is
    // for band changes. Such a step stays unrecorded until the final one.
    if (final || switched)
    {
        cycle.commitEdit (final);
        return;
    }
    // The live path: the running processor takes the new bands without a new mix.
    if (auto node = cycle.nodeCache.findNode ("eq:" + channelId))
    {
        // The values are read back from the project, so the node plays what was stored.
        node->setParams (channelEqParameters (*channelEq (cycle.project(), channelId)));
        if (cycle.hooks.refreshInspector)
            cycle.hooks.refreshInspector();
        return;
    }
    // Without a running node for this EQ, the step needs an ordinary unrecorded commit to be
    // heard.
    cycle.commitEdit (false);
}

juce::Result setEffectParameter (LabEditCycle& cycle, const juce::String& effectId, const juce::String& parameterId,
                                 double value, bool final)
{
    // A refusal goes back to the caller before any commit or change to the running effect.
    if (const auto set = cycle.refused (setInsertParameter (cycle.project(), effectId, parameterId, value)); set.failed())
        return set;
    if (final)
    {
        cycle.commitEdit (true);
        return juce::Result::ok();
    }
    // The live path of a drag: the running effect takes the values as they play (a synced delay
    // time converted at the tempo) without a new mix; the release records the whole drag.
    auto* slot = findInsert (cycle.project(), effectId);
    auto node = slot != nullptr ? cycle.nodeCache.findNode (effectId) : nullptr;
    // A missing slot gives a null node, so the first test keeps slot->kind from being read through
    // null. The second keeps the parameters of one effect type from reaching a node of another.
    if (node == nullptr || node->kind != slot->kind)
    {
        cycle.commitEdit (false);
        return juce::Result::ok();
    }
    // The conversion works on a list of slots, so the slot goes in as a list of one and comes out
    // as its first element. The node gets the slot's whole parameter set, not just the value that
    // changed.
    node->setParams (tempoConverted ({ *slot }, cycle.project()).front().parameters);
    if (cycle.hooks.refreshEffectEditors)
        cycle.hooks.refreshEffectEditors();
    return juce::Result::ok();
}

juce::Result setEffectBypassed (LabEditCycle& cycle, const juce::String& effectId, bool bypassed)
{
    return cycle.commitOrRefuse (setInsertBypass (cycle.project(), effectId, bypassed));
}

namespace
{
// The catalogue's name of an effect type, else the fallback.
juce::String effectName (const juce::String& type, const juce::String& fallback)
{
    const auto* known = findEffectType (type);
    return known != nullptr ? known->name : fallback;
}

// "MASTER" or the track's name, as the status sentences name a channel.
juce::String channelLabel (const Project& project, const juce::String& channelId)
{
    // The master's id doubles as its label. An id that matches no track is returned unchanged, so
    // the sentence still names something.
    if (channelId == masterChannelId)
        return channelId;
    const auto* track = findTrack (project, channelId);
    return track != nullptr ? track->name : channelId;
}
} // namespace

juce::Result addEffect (LabEditCycle& cycle, const juce::String& channelId, const juce::String& effectType, juce::String* addedId)
{
    InsertSlot added;
    // On success the new slot is copied into added, which supplies the id handed back below.
    if (const auto result = cycle.refused (addInsert (cycle.project(), channelId, effectType, -1, &added)); result.failed())
        return result;
    cycle.commitEdit (true);
    cycle.setStatus ("Added " + effectName (effectType, "effect") + " to " + channelLabel (cycle.project(), channelId)
                         + ". Ctrl+Z takes it out again.",
                     StatusKind::information);
    // Written on success only; after a refusal the caller's text is as it was.
    if (addedId != nullptr)
        *addedId = added.instanceId;
    return juce::Result::ok();
}

juce::Result removeEffect (LabEditCycle& cycle, const juce::String& effectId)
{
    // The name is looked up before the removal, because the slot that tells the effect type is
    // gone afterwards. An unknown id or type leaves "Effect".
    juce::String name ("Effect");
    // as_const picks the overload that gives a location with the slot inside; the one for a
    // mutable project gives the slot itself.
    if (const auto location = findInsert (std::as_const (cycle.project()), effectId))
        name = effectName (location->slot->kind, name);
    if (const auto removed = cycle.refused (removeInsert (cycle.project(), effectId)); removed.failed())
        return removed;
    cycle.commitEdit (true);
    cycle.setStatus ("Removed " + name + ". Ctrl+Z brings it back with its settings.", StatusKind::information);
    return juce::Result::ok();
}

void renameProject (LabEditCycle& cycle, const juce::String& title)
{
    cycle.project().title = title;
    cycle.commitEdit (true);
}

void renameTrack (LabEditCycle& cycle, const juce::String& trackId, const juce::String& name)
{
    auto* track = findTrack (cycle.project(), trackId);
    if (track == nullptr)
        return;
    track->name = name;
    cycle.commitEdit (true);
}

juce::Result setFades (LabEditCycle& cycle, const juce::String& clipId, int64_t fadeInFrames, int64_t fadeOutFrames)
{
    return cycle.commitOrRefuse (setClipFades (cycle.project(), clipId, fadeInFrames, fadeOutFrames));
}
} // namespace marrowick::lab::commands
